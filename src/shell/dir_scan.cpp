/*
 * Reads directories from disk and turns their contents into sorted DIR entries. scan_folder does
 * the work for one folder: it reads the names, derives the DOS names, filters, looks each entry up
 * and sorts. scan_directory first resolves what the user typed into a folder and a pattern, then
 * adds the volume's label and free space. walk_tree calls scan_folder for one folder after another
 * and hands each result to the visitor before going deeper. Both pass the drive's root along, as
 * it decides which links may be followed and where ".." is left out.
 */
#include "shell/dir_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>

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
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (star != std::string_view::npos) {
      // Goes back to just after the latest "*", which now covers one more character. "*B.C" on
      // "ABB.C" first tries the B at index 1, fails on the next character, and succeeds from index
      // 2.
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
  // struct tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// An open directory, read through its descriptor so that each entry is
// looked at without walking its path again.
class OpenFolder {
 public:
  explicit OpenFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error_ = errno;
      return;
    }
    // Once this succeeds the stream owns the descriptor, and closedir closes both. If it fails the
    // descriptor is still ours to close, with errno saved first because close may change it.
    dir_ = ::fdopendir(fd);
    if (!dir_) {
      error_ = errno;
      ::close(fd);
    }
  }
  ~OpenFolder() {
    if (dir_) ::closedir(dir_);
  }
  // A copy would close the same stream twice.
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int error() const { return error_; }
  // Like names(), uses `dir_` unchecked, so error() must have been found to be 0 after
  // construction.
  int fd() const { return ::dirfd(dir_); }

  // Every name but "." and ".."; sets error() when the reading failed.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (;;) {
      // readdir returns null both at the end and on failure; only an errno cleared beforehand
      // tells the two apart.
      errno = 0;
      const dirent* entry = ::readdir(dir_);
      if (!entry) {
        error_ = errno;
        return out;
      }
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") out.emplace_back(name);
    }
  }

 private:
  DIR* dir_ = nullptr;
  int error_ = 0;
};

// What an entry is listed as; false when it is left out.
bool stat_entry(const OpenFolder& folder, const fs::path& dir, const std::string& name, const fs::path& root,
                Links links, struct stat* st, DirEntry* entry) {
  if (::fstatat(folder.fd(), name.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(st->st_mode)) return true;
  // The second fstatat follows the link and writes over *st, so the link's own data is kept for
  // the case where the target cannot be used.
  const struct stat link = *st;
  const bool inside = platform::leads_inside(dir / name, root) && ::fstatat(folder.fd(), name.c_str(), st, 0) == 0;
  if (links == Links::FollowInside) return inside;
  entry->is_link = true;
  std::error_code ec;
  // With an error code passed, a link that cannot be read gives an empty target instead of an
  // exception.
  entry->link_target = fs::read_symlink(dir / name, ec).string();
  if (!inside) *st = link;
  return true;
}

}  // namespace

bool matches_pattern(std::string_view pattern, std::string_view name) {
  std::string upper_pattern = base::upper(pattern), upper_name = base::upper(name);
  if (glob_matches(upper_pattern, upper_name)) return true;
  // "README" fails "*.*" as it stands but matches as "README."; "*.TXT" still refuses it.
  return upper_name.find('.') == std::string::npos && glob_matches(upper_pattern, upper_name + ".");
}

FolderListing scan_folder(const fs::path& dir, const fs::path& root, std::string_view pattern, bool with_dots,
                          std::uint64_t cluster, Links links, const SortOrder& order, std::error_code& ec) {
  ec.clear();
  FolderListing listing;
  OpenFolder folder(dir);
  std::vector<std::string> names;
  // Reading can fail after the folder was opened, hence the second look at error().
  if (!folder.error()) names = folder.names();
  if (folder.error()) {
    ec.assign(folder.error(), std::generic_category());
    return listing;
  }
  // Made from the complete list, before any filtering, so that short_names[i] belongs to names[i]
  // throughout the loop below.
  std::vector<std::string> short_names = platform::dos_names(names);

  std::map<std::string, std::string> descriptions;
  for (const auto& n : names)
    if (base::iequals(n, platform::kDescriptionFile))
      descriptions = platform::read_descriptions(base::read_whole_file(dir / n).value_or(""));

  const bool fat = platform::is_fat_medium(dir);
  struct stat st;
  if (with_dots) {
    auto dot_entry = [&](const char* name) {
      DirEntry e;
      e.name = name;
      e.is_dir = true;
      e.time = dos_time(st.st_mtime);
      listing.entries.push_back(std::move(e));
    };
    if (::stat(dir.c_str(), &st) == 0) dot_entry(".");
    if (::stat(dir.parent_path().c_str(), &st) == 0) dot_entry("..");
  }
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.empty() || name.front() == '.' || base::iequals(name, platform::kDescriptionFile)) continue;
    // Tested on the DOS name, and before the entry is looked up, so names that do not match cost
    // no system call.
    if (!matches_pattern(pattern, short_names[i])) continue;
    DirEntry e;
    if (!stat_entry(folder, dir, name, root, links, &st, &e)) continue;
    if (platform::is_hidden(dir / name, st.st_mode, fat)) continue;
    e.name = short_names[i];
    e.real_name = name;
    e.is_dir = S_ISDIR(st.st_mode);
    e.size = e.is_dir ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.time = dos_time(st.st_mtime);
    // The DOS name is tried first, then the Linux name in upper case, as the map's keys are. With
    // neither described, the Linux name itself is shown, but only where it differs from the DOS
    // name by more than case.
    auto description = descriptions.find(e.name);
    if (description == descriptions.end()) description = descriptions.find(base::upper(name));
    if (description != descriptions.end())
      e.description = description->second;
    else if (e.name != base::upper(name))
      e.description = platform::dos_text(name);
    // Rounded up to whole clusters: 1234 bytes with clusters of 512 take 3, or 1536 bytes, and an
    // empty file takes none. `cluster` must not be 0.
    if (!e.is_dir) listing.allocated += (e.size + cluster - 1) / cluster * cluster;
    listing.entries.push_back(std::move(e));
  }
  sort_entries(listing.entries, order);
  return listing;
}

DirListing scan_directory(const platform::Drives& drives, std::string_view target, char drive,
                          const SortOrder& order) {
  platform::DosPath where = drives.resolve(target, drive);
  fs::path root = where.drive ? drives.root(where.drive) : drives.bare_dir();
  std::string last = where.path.filename().string();
  // A path that exists is taken literally, even with "*" or "?" in its name.
  bool wildcard = !where.exists && last.find_first_of("*?") != std::string::npos;
  std::error_code ec;
  bool is_dir = where.exists && fs::is_directory(where.path, ec);
  if (!wildcard && !is_dir && !where.exists) throw platform::DriveError("File not found \"" + where.dos + "\"");

  DirListing listing;
  listing.drive = where.drive ? std::string(1, where.drive) : root.string();
  fs::path dir = is_dir ? where.path : where.path.parent_path();
  // Stays empty for a single file until its DOS name is found below; an empty pattern lists
  // nothing.
  std::string pattern = is_dir ? "*.*" : base::upper(wildcard ? last : std::string{});
  if (is_dir) {
    // "A:\" already ends in a backslash and gives "A:\*.*"; "A:\GAMES" needs one added.
    listing.pattern = where.dos + (where.dos.ends_with('\\') ? "" : "\\") + "*.*";
  } else {
    listing.pattern = where.dos;
    if (!wildcard) {  // the file's own DOS name is the pattern
      std::vector<std::string> names = platform::directory_names(dir, ec);
      std::vector<std::string> short_names = platform::dos_names(names);
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == last) pattern = short_names[i];
    }
  }

  platform::Medium medium = drives.medium(where.drive);
  // The dot entries appear only when everything is listed, and not in the drive's root, which has
  // no parent to show.
  const bool with_dots = pattern == "*.*" && !fs::equivalent(dir, root, ec);
  std::error_code unread;
  FolderListing folder =
      scan_folder(dir, root, pattern, with_dots, medium.cluster, Links::FollowInside, order, unread);
  if (unread) throw platform::DriveError("Path not found");
  listing.entries = std::move(folder.entries);
  listing.allocated = folder.allocated;
  listing.label = medium.label;
  listing.free_bytes = medium.free_bytes;
  return listing;
}

void walk_tree(const TreeStart& start, const SortOrder& order, TreeVisitor& visitor,
               const volatile std::sig_atomic_t* stop) {
  // Folders still to visit wait on a stack of their own, so deep nesting does not use up the call
  // stack.
  struct Pending {
    fs::path dir;
    std::string dos_path, real_path;
  };
  std::error_code ec;
  std::string top_real = "/";
  // Worked out from the spelling of the two paths. For the root itself the only part is ".", which
  // is skipped and leaves "/"; two levels down it gives "/Photos/2019/".
  for (const fs::path& part : start.dir.lexically_relative(start.root))
    if (part != ".") top_real += part.string() + "/";
  std::vector<Pending> pending = {{start.dir, start.dos_path, top_real}};
  bool top = true;
  while (!pending.empty()) {
    if (stop && *stop) throw WalkStopped{};
    // Moved out rather than referenced, as pop_back destroys the element.
    Pending here = std::move(pending.back());
    pending.pop_back();
    TreeFolder folder;
    folder.top = top;
    folder.dos_path = std::move(here.dos_path);
    folder.real_path = std::move(here.real_path);
    const bool with_dots = !top || !fs::equivalent(here.dir, start.root, ec);
    std::error_code unread;
    folder.listing = scan_folder(here.dir, start.root, "*.*", with_dots, start.cluster, Links::ListAll, order, unread);
    if (unread && top) throw platform::DriveError("Path not found");
    if (unread) folder.unreadable = base::reason(unread.value());
    top = false;
    visitor.folder(folder);
    // Pushed last first, so that they come off in the listing's order.
    const std::vector<DirEntry>& entries = folder.listing.entries;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
      // An empty `real_name` marks "." and ".."; descending into those, or into links, could send
      // the walk round in circles.
      if (!e->is_dir || e->is_link || e->real_name.empty()) continue;
      const std::string& parent = folder.dos_path;
      pending.push_back({here.dir / e->real_name, parent + (parent.ends_with('\\') ? "" : "\\") + base::upper(e->name),
                         folder.real_path + e->real_name + "/"});
    }
  }
}

}  // namespace shell
