/*
 * Turns a DIR target into a DirListing. A directory, a wildcard and a single file are all reduced
 * to a directory to read and one pattern over DOS names. One loop then drops the hidden and
 * unmatched names, fills in the rest from stat and the description file, and adds up the allocated
 * space; sorting comes after it. A target that names nothing and a directory that cannot be read
 * throw DriveError.
 */
#include "shell/dir_scan.h"

#include <sys/stat.h>

#include <ctime>

#include "base/files.h"
#include "base/text.h"
#include "platform/descript_ion.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// "*" and "?" over the whole name, case as given; a "*" that fails to
// match takes one more character and the rest is tried again.
bool glob_matches(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, star_name = 0;
  // star remembers the last "*" and star_name how far it has reached. For "*.TXT" and "A.B.TXT"
  // the first dot matches, "T" against "B" fails, and the "*" then grows until it holds "A.B".
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

DosTime dos_time(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// A symbolic link is listed with what it leads to, unless that lies off
// the drive (it could not be opened from here either).
bool stat_entry(const fs::path& path, const fs::path& root, struct stat* st) {
  if (::lstat(path.c_str(), st) != 0) return false;
  if (!S_ISLNK(st->st_mode)) return true;
  return platform::leads_inside(path, root) && ::stat(path.c_str(), st) == 0;
}

}  // namespace

bool matches_pattern(std::string_view pattern, std::string_view name) {
  std::string upper_pattern = base::upper(pattern), upper_name = base::upper(name);
  if (glob_matches(upper_pattern, upper_name)) return true;
  // "README" is tried again as "README.", which "*.*" matches; "*." finds names without an
  // extension in the same way.
  return upper_name.find('.') == std::string::npos && glob_matches(upper_pattern, upper_name + ".");
}

DirListing scan_directory(const platform::Drives& drives, std::string_view target, char drive,
                          const SortOrder& order) {
  platform::DosPath where = drives.resolve(target, drive);
  fs::path root = where.drive ? drives.root(where.drive) : drives.bare_dir();
  std::string last = where.path.filename().string();
  // A file that exists under a name with "*" or "?" in it is taken as that file, not as a
  // wildcard.
  bool wildcard = !where.exists && last.find_first_of("*?") != std::string::npos;
  std::error_code ec;
  bool is_dir = where.exists && fs::is_directory(where.path, ec);
  if (!wildcard && !is_dir && !where.exists) throw platform::DriveError("File not found \"" + where.dos + "\"");

  DirListing listing;
  listing.drive = where.drive ? std::string(1, where.drive) : root.string();
  fs::path dir = is_dir ? where.path : where.path.parent_path();
  std::string pattern = is_dir ? "*.*" : base::upper(wildcard ? last : std::string{});
  if (is_dir) {
    listing.pattern = where.dos + (where.dos.ends_with('\\') ? "" : "\\") + "*.*";
  } else {
    listing.pattern = where.dos;
    if (!wildcard) pattern.clear();  // filled below from the file's DOS name
  }

  std::vector<std::string> names = platform::directory_names(dir, ec);
  if (ec) throw platform::DriveError("Path not found");
  // short_names[i] belongs to names[i] from here on, so neither list may be filtered or reordered
  // alone.
  std::vector<std::string> short_names = platform::dos_names(names);
  if (!is_dir && !wildcard) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == last) pattern = short_names[i];
  }

  std::map<std::string, std::string> descriptions;
  for (const auto& n : names)
    if (base::iequals(n, platform::kDescriptionFile))
      descriptions = platform::read_descriptions(base::read_whole_file(dir / n).value_or(""));

  platform::Medium medium = drives.medium(where.drive);
  bool fat = platform::is_fat_medium(dir);
  struct stat st;
  // Only a full listing below the root shows "." and "..". They are added here because the loop
  // below skips names that start with a dot.
  if (pattern == "*.*" && !fs::equivalent(dir, root, ec)) {
    if (::stat(dir.c_str(), &st) == 0) listing.entries.push_back({".", true, 0, dos_time(st.st_mtime), {}});
    if (::stat(dir.parent_path().c_str(), &st) == 0) listing.entries.push_back({"..", true, 0, dos_time(st.st_mtime), {}});
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty() || name.front() == '.' || base::iequals(name, platform::kDescriptionFile)) continue;
    if (!matches_pattern(pattern, short_names[i])) continue;
    fs::path path = dir / name;
    // stat_entry must come first, as it fills the st that is_hidden and the lines below read. An
    // entry it cannot take is left out without an error.
    if (!stat_entry(path, root, &st) || platform::is_hidden(path, st.st_mode, fat)) continue;
    DirEntry e;
    e.name = short_names[i];
    e.is_dir = S_ISDIR(st.st_mode);
    e.size = e.is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.time = dos_time(st.st_mtime);
    // A description under the DOS name wins over one under the name on disk. With neither, a name
    // that differs from its DOS name by more than case is itself shown as the description.
    auto description = descriptions.find(e.name);
    if (description == descriptions.end()) description = descriptions.find(base::upper(name));
    if (description != descriptions.end())
      e.description = description->second;
    else if (e.name != base::upper(name))
      e.description = platform::dos_text(name);
    // Rounds up to whole clusters: with clusters of 1024, 1234 bytes count as 2048 and an empty
    // file as 0. The cluster size must not be zero.
    if (!e.is_dir) listing.allocated += (e.size + medium.cluster - 1) / medium.cluster * medium.cluster;
    listing.entries.push_back(std::move(e));
  }
  sort_entries(listing.entries, order);
  listing.label = medium.label;
  listing.free_bytes = medium.free_bytes;
  return listing;
}

}  // namespace shell
