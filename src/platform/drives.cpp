/*
 * Turns DOS names into Linux paths and back, keeps a current directory for each drive, and reads
 * and sets the hidden mark. The central step is walk: it picks the drive, starts at the root or
 * the current directory and matches the name one component at a time; resolve and change_dir build
 * on its result. The configuration is loaded anew when a letter is looked up, and the current
 * directories of lettered drives live in a file, so the object itself holds just its paths and the
 * bare directory's current directory. Failures of the file layer are passed on as DriveError.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <pwd.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "base/utf8.h"
#include "platform/cp437.h"
#include "platform/platform_config.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr const char* kCurrentDirsFile = "drives.cur";

// A character a DOS name may hold besides letters and digits.
bool is_dos_name_char(unsigned char c) {
  if (base::is_ascii_letter(static_cast<char>(c)) || base::is_ascii_digit(static_cast<char>(c))) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

// A missing file reads as empty: no current directories stored yet, no
// mounts to look at. One that cannot be read whole is the drive's failure.
std::string read_text(const fs::path& file) {
  try {
    return base::read_whole_file(file).value_or("");
  } catch (const base::FileError& e) {
    throw DriveError(e.what());
  }
}

PlatformConfig config_of(const fs::path& program_dir) {
  try {
    return PlatformConfig::load(platform_config_path(program_dir));
  } catch (const base::FileError& e) {
    throw DriveError(e.what());
  }
}

void write_replacing(const fs::path& file, const std::string& text) {
  try {
    base::replace_file(file, text);
  } catch (const base::FileError& e) {
    throw DriveError(e.what());
  }
}

// The DOS letters of a Linux name part: blanks and dots dropped, other
// characters a DOS name cannot hold become "_" (one for a whole UTF-8
// sequence).
std::string dos_letters(std::string_view part, size_t max) {
  std::string out;
  for (unsigned char c : part) {
    // The limit counts letters put out, not bytes read, so dropped blanks and dots use up no room.
    if (out.size() == max) break;
    if (c == ' ' || c == '.' || base::is_utf8_continuation(c)) continue;
    out += is_dos_name_char(c) ? base::upper_char(static_cast<char>(c)) : '_';
  }
  return out;
}

// The first six DOS letters of a name's stem (the part a short alias keeps
// before "~N"), with the first three of its extension in `*extension`.
std::string alias_basis(std::string_view name, std::string* extension) {
  // Without this, ".bashrc" would split into an empty stem and the extension "bashrc"; with it the
  // basis is "BASHRC" and there is no extension.
  name = base::trim_left(name, ".");
  size_t dot = name.rfind('.');
  // The last dot divides the name: "my.long name.text" has the stem "my.long name", which gives
  // the basis "MYLONG", and the extension "TEX".
  std::string_view stem = name.substr(0, dot);
  *extension = dot == std::string_view::npos ? std::string{} : dos_letters(name.substr(dot + 1), 3);
  std::string basis = dos_letters(stem, 6);
  return basis.empty() ? "_" : basis;
}

// Octal escapes (\040) of /proc/self/mountinfo.
std::string unescape_mountinfo(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The bound makes sure that all three digits are there; "\040" is then read in base 8 as 32, a
    // blank, and a backslash without three digits is copied as it is.
    if (s[i] == '\\' && i + 3 < s.size() && base::is_ascii_digit(s[i + 1]) && base::is_ascii_digit(s[i + 2]) &&
        base::is_ascii_digit(s[i + 3])) {
      out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 3)), nullptr, 8));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

struct MountEntry {
  std::string point;   // where it is mounted
  std::string source;  // the device (or whatever the file system names)
};

std::vector<MountEntry> mount_entries(std::string_view mountinfo) {
  std::vector<MountEntry> entries;
  std::istringstream in{std::string(mountinfo)};
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    std::string word;
    while (fields >> word) words.push_back(word);
    // The number of optional fields before the "-" varies, so the source is counted from the dash
    // (type, then source), while the mount point is the fifth word of the line. Lines too short
    // for either are passed over.
    auto dash = std::find(words.begin(), words.end(), "-");
    if (words.size() < 5 || dash == words.end() || words.end() - dash < 3) continue;
    // Unescaping has to come after the split into words, or a mount point that holds a blank would
    // fall into two.
    entries.push_back({unescape_mountinfo(words[4]), unescape_mountinfo(*(dash + 2))});
  }
  return entries;
}

// The entries of by-label are links named after the labels, so the label is the name of the link
// that ends at the same device. A source that does not resolve to a path has no label.
std::string label_of_device(const std::string& source) {
  std::error_code ec;
  fs::path device = fs::canonical(source, ec);
  if (ec) return {};
  for (const std::string& name : directory_names("/dev/disk/by-label", ec)) {
    std::error_code ec2;
    if (fs::canonical(fs::path("/dev/disk/by-label") / name, ec2) == device && !ec2) return base::unescape_bytes(name, "\\x");
  }
  return {};
}

// True when `path`, its links followed, lies under `canonical_root`.
bool leads_inside_canonical(const fs::path& path, const fs::path& canonical_root) {
  std::error_code ec;
  // The weak form accepts a path whose last parts do not exist yet, which walk needs for a file
  // about to be created.
  fs::path real = fs::weakly_canonical(path, ec);
  if (ec) return false;
  // Compares whole path parts, not text, so /mnt/ab does not count as lying under /mnt/a. The root
  // itself counts as inside.
  auto root_part = canonical_root.begin();
  auto path_part = real.begin();
  for (; root_part != canonical_root.end(); ++root_part, ++path_part)
    if (path_part == real.end() || *path_part != *root_part) return false;
  return true;
}

// A Linux name as drives.cur keeps it: blanks, controls, "%" and "=" as %XX.
std::string escape_component(const std::string& c) { return base::escape_bytes(c, " ="); }

// A name that stays one step down: not empty, ".", ".." or holding "/".
bool is_plain_component(const std::string& c) {
  return !c.empty() && c != "." && c != ".." && c.find('/') == std::string::npos &&
         c.find('\0') == std::string::npos;
}

fs::path join(fs::path root, const std::vector<std::string>& components) {
  // An absolute component would replace the whole path here instead of adding to it. walk
  // therefore splits names at "/", and current_components passes stored ones through
  // is_plain_component.
  for (const auto& c : components) root /= c;
  return root;
}

std::vector<std::string> entry_names(const fs::path& dir) {
  std::error_code ec;
  return directory_names(dir, ec);
}

// The Linux name in `dir` that a DOS name component means, if any.
std::optional<std::string> find_entry(const fs::path& dir, const std::string& name) {
  struct stat st;
  if (::lstat((dir / name).c_str(), &st) == 0) return name;
  // The exact spelling has been tried; now case is ignored, and the short aliases come last.
  // Sorting makes the choice independent of directory order: with "README" and "Readme" both
  // present, "readme" finds "README", the first in byte order.
  std::vector<std::string> names = entry_names(dir);
  std::sort(names.begin(), names.end());
  for (const auto& n : names)
    if (base::iequals(n, name)) return n;
  std::string wanted = base::upper(name);
  std::vector<std::string> short_names = dos_names(names);
  for (size_t i = 0; i < names.size(); ++i)
    if (short_names[i] == wanted) return names[i];
  return std::nullopt;
}

std::string dos_name_in(const fs::path& dir, const std::string& name) {
  // A name that fits 8.3 is answered without reading the directory.
  if (is_dos_name(name)) return base::upper(name);
  std::vector<std::string> names = entry_names(dir);
  std::vector<std::string> short_names = dos_names(names);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return short_names[i];
  // Reached when the listing lacks the name, for instance because the directory could not be read.
  return base::upper(name);
}

std::string dos_dir_text(const fs::path& root, const std::vector<std::string>& components) {
  std::string out;
  fs::path dir = root;
  // An alias depends on the other names in the same directory, so dir goes down by the Linux name
  // while out collects the DOS name found at each level.
  for (const auto& c : components) {
    out += '\\';
    out += dos_name_in(dir, c);
    dir /= c;
  }
  return out.empty() ? "\\" : out;
}

char drive_letter(char c) { return base::upper_char(c); }

}  // namespace

std::vector<std::string> directory_names(const fs::path& dir, std::error_code& ec) {
  std::vector<std::string> names;
  fs::directory_iterator it(dir, ec), end;
  // The increment that takes ec reports a failure there instead of throwing. The names read up to
  // that point are still returned, so a caller that needs the whole list has to look at ec.
  while (!ec && it != end) {
    names.push_back(it->path().filename().string());
    it.increment(ec);
  }
  return names;
}

std::string dos_text(std::string_view linux_name) {
  std::string out;
  for (size_t at = 0; at < linux_name.size();) {
    char32_t cp = 0;
    size_t length = base::decode_utf8(linux_name, at, &cp);
    std::optional<uint8_t> byte = length == 0 ? std::nullopt
                                  : cp < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(cp))
                                              : unicode_to_cp437(cp);
    out += byte && *byte >= 32 && *byte != 127 ? static_cast<char>(*byte) : '?';
    // A byte that does not decode has length 0; it gives one "?" and counts as one byte, so the
    // loop always moves on.
    at += length == 0 ? 1 : length;
  }
  return out;
}

bool is_dos_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // Splitting at the first dot also rules out a second one: "A.B.C" leaves "B.C" as the extension,
  // and a dot is not a DOS name character.
  size_t dot = name.find('.');
  std::string_view stem = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
  // A name that ends in its dot, such as "NAME.", is refused and gets an alias.
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (unsigned char c : stem)
    if (!is_dos_name_char(c)) return false;
  for (unsigned char c : extension)
    if (!is_dos_name_char(c)) return false;
  return true;
}

std::vector<std::string> dos_names(const std::vector<std::string>& names) {
  std::vector<size_t> order(names.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Works on indexes, so names are handled in byte order while each result goes back to the place
  // its name had in the input.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });

  std::vector<std::string> out(names.size());
  std::set<std::string> taken;
  std::vector<size_t> need_alias;
  // Names that fit claim their own form before any alias is made. A file really called
  // "LONGNA~1.TXT" thus keeps that name, and the aliases have to go around it.
  for (size_t i : order) {
    if (is_dos_name(names[i]) && taken.insert(base::upper(names[i])).second)
      out[i] = base::upper(names[i]);
    else
      need_alias.push_back(i);
  }
  // Where the search for a free ~N goes on for each basis, so that a
  // directory of thousands of like names does not start again at ~1.
  std::map<std::string, unsigned> next_number;
  for (size_t i : need_alias) {
    std::string extension;
    std::string basis = alias_basis(names[i], &extension);
    unsigned& next = next_number[basis + "." + extension];
    // For "long name.text" the basis is "LONGNA" and the first try "LONGNA~1.TEX". The basis
    // shrinks as the number grows, so that both fit in eight: number 10 gives "LONGN~10.TEX",
    // number 100 "LONG~100.TEX". Shortened bases can meet those of other names, so each candidate
    // is still checked against taken.
    for (unsigned n = next + 1;; ++n) {
      std::string tail = "~" + std::to_string(n);
      std::string candidate = basis.substr(0, 8 - tail.size()) + tail;
      if (!extension.empty()) candidate += "." + extension;
      if (taken.insert(candidate).second) {
        out[i] = candidate;
        next = n;
        break;
      }
    }
  }
  return out;
}

std::optional<fs::path> newest_removable_mount(std::string_view mountinfo) {
  std::optional<fs::path> newest;
  // Later matches replace earlier ones, so the newest is the last listed. The lengths 7 and 11 are
  // those of the two prefixes, so something must follow the slash.
  for (const auto& entry : mount_entries(mountinfo)) {
    const std::string& p = entry.point;
    if ((p.starts_with("/media/") && p.size() > 7) || (p.starts_with("/run/media/") && p.size() > 11))
      newest = p;
  }
  return newest;
}

bool leads_inside(const fs::path& path, const fs::path& root) {
  std::error_code ec;
  fs::path canonical_root = fs::canonical(root, ec);
  return !ec && leads_inside_canonical(path, canonical_root);
}

bool is_fat_medium(const fs::path& dir) {
  struct statfs sfs;
  // The vfat driver reports this same number, so FAT media with long names are included.
  return ::statfs(dir.c_str(), &sfs) == 0 && sfs.f_type == MSDOS_SUPER_MAGIC;
}

namespace {

// Reads (or with `write`, sets) the FAT attributes through the vfat
// driver; false when the file is not on one.
bool fat_attributes(const fs::path& path, std::uint32_t* attributes, bool write) {
  // Opened for reading even when the attributes are to be set, because a directory cannot be
  // opened for writing.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::ioctl(fd, write ? FAT_IOCTL_SET_ATTRIBUTES : FAT_IOCTL_GET_ATTRIBUTES, attributes) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool is_hidden(const fs::path& path, unsigned mode, bool fat) {
  // The type is checked first because a directory such as /tmp may carry the sticky bit without
  // being hidden.
  if (S_ISREG(mode) && (mode & S_ISVTX)) return true;
  std::uint32_t attributes = 0;
  return fat && fat_attributes(path, &attributes, false) && (attributes & ATTR_HIDDEN);
}

bool is_hidden(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return is_hidden(path, st.st_mode, is_fat_medium(path.parent_path()));
}

void set_hidden(const fs::path& path, bool hidden) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) throw DriveError("File not found");
  std::uint32_t attributes = 0;
  // The attributes are read before they are set, so that the other bits, such as read-only or
  // system, are written back unchanged. If they cannot be read, the sticky bit is used instead.
  if (is_fat_medium(path.parent_path()) && fat_attributes(path, &attributes, false)) {
    attributes = hidden ? (attributes | ATTR_HIDDEN) : (attributes & ~std::uint32_t{ATTR_HIDDEN});
    if (!fat_attributes(path, &attributes, true)) throw DriveError("Access denied");
    return;
  }
  if (!S_ISREG(st.st_mode)) throw DriveError("Access denied");
  mode_t mode = hidden ? (st.st_mode | S_ISVTX) : (st.st_mode & ~S_ISVTX);
  // The mask removes the file type from st_mode and keeps the permission bits: 0100644 with the
  // sticky bit is 0101644, and 01644 is passed on.
  if (::chmod(path.c_str(), mode & 07777) != 0) throw DriveError("Access denied");
}

// bare_dir_ falls back on the member program_dir_, as the parameter has been moved from by then.
// program_dir_ must therefore stay declared before bare_dir_ in the class.
Drives::Drives(fs::path program_dir, fs::path bare_dir, fs::path mount_table)
    : program_dir_(std::move(program_dir)),
      bare_dir_(bare_dir.empty() ? program_dir_ : std::move(bare_dir)),
      mount_table_(std::move(mount_table)) {}

std::vector<char> Drives::letters() const {
  return config_of(program_dir_).drive_letters();
}

bool Drives::exists(char letter) const {
  return config_of(program_dir_).drive(letter).has_value();
}

std::string Drives::setting(char letter) const {
  return config_of(program_dir_).drive(letter).value_or("");
}

std::string Drives::dos_name_of(const fs::path& path) const {
  if (!path.is_absolute()) return {};
  std::error_code ec;
  const fs::path where = fs::weakly_canonical(path, ec);
  if (ec) return {};
  // The relative path when `dir` holds `where`, with fewer parts the closer.
  auto inside = [&](const fs::path& dir) -> std::optional<fs::path> {
    std::error_code dir_ec;
    // A path outside dir comes out with ".." in front, which the next line rejects. For dir itself
    // the result is ".".
    fs::path relative = where.lexically_relative(fs::weakly_canonical(dir, dir_ec));
    if (dir_ec || relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative;
  };
  // "NAME" for one part, "\\DIR\\NAME" for more, as DOS writes a path.
  auto dos_form = [](const fs::path& relative) {
    std::string parts;
    for (const fs::path& part : relative) parts += "\\" + part.string();
    return std::distance(relative.begin(), relative.end()) > 1 ? parts : relative.string();
  };
  std::string best;
  size_t best_depth = 0;
  for (char letter : letters()) {
    std::optional<fs::path> relative;
    try {
      relative = inside(root(letter));
    } catch (const DriveError&) {
      continue;
    }
    if (!relative) continue;
    const size_t depth = static_cast<size_t>(std::distance(relative->begin(), relative->end()));
    // Fewer parts below the root means a closer drive. If C is /dos and D is /dos/games, then
    // /dos/games/x.dat has depth 2 on C and 1 on D, so it becomes "D:x.dat". At equal depth the
    // earlier letter stays.
    if (!best.empty() && depth >= best_depth) continue;
    best = std::string(1, letter) + ":" + dos_form(*relative);
    best_depth = depth;
  }
  if (!best.empty()) return best;
  // The bare directory is asked last, so a file that also lies on a drive is named with its
  // letter.
  std::optional<fs::path> bare = inside(bare_dir_);
  return bare ? dos_form(*bare) : std::string();
}

fs::path Drives::expand_setting(std::string_view value) const {
  if (value == "~" || value.starts_with("~/")) {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back on the user's entry in the password database, and without
    // one on "/".
    if (!home || !*home) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : "/";
    }
    // "~/dos" leaves "dos" and "~" leaves nothing. The slash has to go as well: an absolute right
    // side would replace the home directory.
    return fs::path(home) / std::string(value.substr(value.size() > 1 ? 2 : 1));
  }
  fs::path path{std::string(value)};
  return path.is_absolute() ? path : program_dir_ / path;
}

fs::path Drives::root(char letter) const {
  char drive = drive_letter(letter);
  std::optional<std::string> value =
      base::is_ascii_letter(letter) ? config_of(program_dir_).drive(drive) : std::nullopt;
  // A character that is not a letter is shown as "?", so a control character cannot get into the
  // message.
  if (!value) throw DriveError(std::string("Invalid drive ") + (base::is_ascii_letter(letter) ? drive : '?') + ":");
  fs::path dir;
  if (base::iequals(*value, "AUTO")) {
    // The mount table is read on each call, so a medium put in or taken out shows at once. With
    // none mounted, the drive falls back to its own directory under "drives".
    std::optional<fs::path> medium = newest_removable_mount(read_text(mount_table_));
    dir = medium ? *medium : program_dir_ / "drives" / std::string(1, drive);
  } else {
    dir = expand_setting(*value);
  }
  std::error_code ec;
  // The test for an empty value is needed: expand_setting would turn it into the program
  // directory, which exists and would then pass as the drive.
  if (value->empty() || !fs::is_directory(dir, ec)) throw DriveError(std::string("Drive ") + drive + ": is not ready");
  return dir;
}

fs::path Drives::root_or_bare(char drive) const { return drive == 0 ? bare_dir_ : root(drive); }

std::vector<std::string> Drives::current_components(char drive) const {
  if (drive == 0) return bare_current_;
  std::istringstream in(read_text(program_dir_ / kCurrentDirsFile));
  std::string line;
  std::vector<std::string> components;
  while (std::getline(in, line)) {
    if (line.size() < 2 || base::upper_char(line[0]) != drive || line[1] != '=') continue;
    // When a letter has several lines, the last one counts.
    components.clear();
    std::istringstream parts(line.substr(2));
    std::string part;
    while (std::getline(parts, part, '/')) {
      std::string c = base::unescape_bytes(part);
      // Checked after unescaping, since an escaped "/" shows up only then. One bad component drops
      // the whole stored directory, and the drive is at its root.
      if (!is_plain_component(c)) return {};
      components.push_back(c);
    }
  }
  return components;
}

void Drives::store_current_components(char drive, const std::vector<std::string>& components) {
  if (drive == 0) {
    bare_current_ = components;
    return;
  }
  std::istringstream in(read_text(program_dir_ / kCurrentDirsFile));
  std::string line, out;
  // The file is rewritten whole: lines of other drives are kept, this drive's old line is left
  // out, and lines of fewer than two characters go as well.
  while (std::getline(in, line))
    if (line.size() >= 2 && !(base::upper_char(line[0]) == drive && line[1] == '=')) out += line + "\n";
  // The root needs no line, because current_components gives an empty list when it finds none.
  // {"GAMES", "MY DIR"} on C is stored as "C=GAMES/MY%20DIR".
  if (!components.empty()) {
    out += std::string(1, drive) + "=";
    for (size_t i = 0; i < components.size(); ++i) out += (i ? "/" : "") + escape_component(components[i]);
    out += "\n";
  }
  write_replacing(program_dir_ / kCurrentDirsFile, out);
}

Drives::Walk Drives::walk(std::string_view name, char bare_drive) const {
  Walk walked;
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (!base::is_ascii_letter(rest[0])) throw DriveError("Invalid drive " + std::string(rest.substr(0, 2)));
    walked.drive = drive_letter(rest[0]);
    rest.remove_prefix(2);
  } else {
    walked.drive = bare_drive ? drive_letter(bare_drive) : 0;
  }
  walked.root = root_or_bare(walked.drive);
  std::error_code ec;
  // The canonical form serves only to compare where links lead; the paths handed out are built on
  // walked.root as configured.
  fs::path canonical_root = fs::canonical(walked.root, ec);
  if (ec) throw DriveError("Path not found");

  if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
    rest.remove_prefix(1);
  } else {
    walked.components = current_components(walked.drive);
    fs::path current = join(walked.root, walked.components);
    // A stored directory that has gone, or that now leads off the drive, counts as the root for
    // this call; the stored line is not changed here.
    if (!fs::is_directory(current, ec) || !leads_inside_canonical(current, canonical_root)) walked.components.clear();
  }

  // Starts with one empty part so that back() is valid. An empty name, or "A:" alone, keeps that
  // single part, which is skipped below, and so means the current directory.
  std::vector<std::string> parts(1);
  for (char c : rest) {
    if (c == '\\' || c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }

  walked.exists = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Takes back the last component by name, without asking the file system: after a link, ".."
      // returns to the directory that holds the link, not to the parent of its target.
      if (!walked.components.empty()) walked.components.pop_back();
      continue;
    }
    // "." and ".." are dealt with above, so this catches longer runs of dots such as "...".
    bool invalid = part.find_first_not_of('.') == std::string::npos;
    for (unsigned char c : part) invalid = invalid || c < 32 || c == 127;
    if (invalid) throw DriveError("Invalid name");
    bool is_last = true;
    // Empty parts and "." after this one do not count, so in "GAMES\" and "GAMES\." the last
    // component is still GAMES.
    for (size_t j = i + 1; j < parts.size(); ++j) is_last = is_last && (parts[j].empty() || parts[j] == ".");
    fs::path dir = join(walked.root, walked.components);
    std::optional<std::string> found = find_entry(dir, part);
    if (!found) {
      // Just the last component may be new; a missing directory on the way is an error.
      if (!is_last) throw DriveError("Path not found");
      walked.components.push_back(part);
      walked.exists = false;
      break;
    }
    walked.components.push_back(*found);
    // A link that leads off the drive is refused before anything behind it is read.
    if (fs::is_symlink(dir / *found, ec) && !leads_inside_canonical(dir / *found, canonical_root)) throw DriveError("Access denied");
    if (!is_last && !fs::is_directory(dir / *found, ec)) throw DriveError("Path not found");
  }
  // Checks the finished path as a whole, which also covers names without a component of their own
  // to check, such as "" or "..".
  if (!leads_inside_canonical(join(walked.root, walked.components), canonical_root)) throw DriveError("Access denied");
  return walked;
}

DosPath Drives::resolve(std::string_view name, char bare_drive) const {
  Walk walked = walk(name, bare_drive);
  DosPath out;
  out.path = join(walked.root, walked.components);
  out.drive = walked.drive;
  out.exists = walked.exists;
  std::vector<std::string> known = walked.components;
  std::string tail;
  // A new name is in no listing and so has no alias; it is shown in upper case. known is not empty
  // here, because walk pushes the new component before it sets exists to false.
  if (!walked.exists) {
    tail = "\\" + base::upper(known.back());
    known.pop_back();
  }
  std::string dir = dos_dir_text(walked.root, known);
  // For the root dos_dir_text gives "\" and tail brings its own, so without this a new file would
  // read "A:\\NEW.TXT".
  if (!tail.empty() && dir == "\\") dir.clear();
  out.dos = (walked.drive ? std::string(1, walked.drive) + ":" : walked.root.string()) + dir + tail;
  return out;
}

std::string Drives::current_dir(char letter) const {
  char drive = letter ? drive_letter(letter) : 0;
  fs::path root = root_or_bare(drive);
  std::vector<std::string> components = current_components(drive);
  std::error_code ec;
  // A stored directory that has gone is shown as the root, the same place from which walk would
  // then start.
  if (!fs::is_directory(join(root, components), ec)) components.clear();
  return dos_dir_text(root, components);
}

char Drives::change_dir(std::string_view name, char bare_drive) {
  Walk walked = walk(name, bare_drive);
  std::error_code ec;
  // Nothing is stored until the name is known to be an existing directory, so a failed change
  // leaves the drive where it was.
  if (!walked.exists || !fs::is_directory(join(walked.root, walked.components), ec))
    throw DriveError("Invalid directory");
  store_current_components(walked.drive, walked.components);
  return walked.drive;
}

void Drives::mount(char letter, std::string_view value) {
  if (!base::is_ascii_letter(letter)) throw DriveError("Invalid drive letter");
  char drive = drive_letter(letter);
  // Refuses line ends among other control characters, so the value stays one line of text.
  for (unsigned char c : value)
    if (c < 32 || c == 127) throw DriveError("Invalid name");
  std::string text(base::trim(value, base::kBlankOrTab));
  std::error_code ec;
  // "AUTO" is accepted without looking for a medium, since one may be put in later; root finds it
  // when the drive is used.
  if (text.empty() || (!base::iequals(text, "AUTO") && !fs::is_directory(expand_setting(text), ec)))
    throw DriveError("Directory not found: " + text);
  PlatformConfig config = config_of(program_dir_);
  // The text is stored as typed, not expanded, so "~" and relative paths are worked out anew at
  // each use.
  config.set_drive(drive, text);
  try {
    config.save(platform_config_path(program_dir_));
  } catch (const std::exception& e) {
    throw DriveError(e.what());
  }
  // Comes after the save, so a failed save leaves the current directory alone. The old one named a
  // place below the previous root and may not exist under the new one.
  store_current_components(drive, {});
}

Medium Drives::medium(char letter) const {
  fs::path dir = root_or_bare(letter ? drive_letter(letter) : 0);
  Medium medium;
  struct statvfs vfs;
  if (::statvfs(dir.c_str(), &vfs) == 0) {
    // Counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096 bytes
    // are 4096000. The cast comes first so that the product is formed in 64 bits.
    medium.free_bytes = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    if (vfs.f_frsize > 0) medium.cluster = vfs.f_frsize;
  }
  std::error_code ec;
  fs::path canonical_dir = fs::canonical(dir, ec);
  std::string label;
  // The device's label is used when the directory is itself a mount point. Where several are
  // mounted on it, the last listed decides.
  for (const auto& entry : mount_entries(read_text(mount_table_)))
    if (!ec && fs::path(entry.point) == canonical_dir) label = label_of_device(entry.source);
  // Without a device label the directory's own name stands in, as for a drive mapped to a plain
  // folder.
  if (label.empty()) label = (ec ? dir : canonical_dir).filename().string();
  // Converting to one byte per character before the cut makes 11 count characters and keeps a
  // UTF-8 sequence from being split.
  medium.label = base::upper(dos_text(label)).substr(0, 11);
  return medium;
}

}  // namespace platform
