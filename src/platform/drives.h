// Drive letters: DOS names ("C:DISKS.DAT", "A:\GAMES\X.TXT", "z.z") turned
// into Linux paths under the directories platform.cfg maps to the letters.
//
// - Each drive has a current directory, the root at first. It is kept in the
//   file drives.cur of the program directory, so that vellix and every ndos
//   it starts see the same one; nothing is cached between calls.
// - Names are matched case-insensitively, one component at a time (DISKS.dat
//   finds disks.DAT); a long or non-DOS Linux name is also found by the short
//   alias `dos_names` gives it. A name that matches nothing keeps the spelling
//   it was given (a new file is created under that name).
// - A path never leaves its drive's directory: ".." stops at the root, and a
//   symbolic link that leads outside is refused.
// - Names without a drive letter are looked up in the "bare directory" (the
//   program directory unless told otherwise) or on a drive the caller names.
//
// Failures throw DriveError with a one-line text fit to show a user.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DriveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A DOS name after resolution.
struct DosPath {
  std::filesystem::path path;  // the Linux path
  char drive = 0;              // 'A'..'Z'; 0 for the bare directory
  std::string dos;             // as a DOS user sees it: "A:\GAMES\README.TXT"
  bool exists = false;
};

// The names in a directory; `ec` says when it could not be read (whole).
std::vector<std::string> directory_names(const std::filesystem::path& dir, std::error_code& ec);

// A Linux name (UTF-8) as text for a DOS listing: CP437, with "?" for what
// CP437 cannot show and for control characters, so that it stays one line.
std::string dos_text(std::string_view linux_name);

// True when the name fits 8.3 and holds only characters a DOS name can
// (either case; bytes above 127 do not count, Linux names are UTF-8).
bool is_dos_name(std::string_view name);

// The names a DOS program sees for the entries of one directory, in the
// order given: the upper-case name when it fits 8.3 and no earlier entry
// (in byte order) has it already; otherwise a short alias made of the first
// letters, "~N" and the extension. Aliases depend only on the set of names,
// so the same directory always shows the same ones.
std::vector<std::string> dos_names(const std::vector<std::string>& names);

// The mount point of the most recently mounted file system under /media or
// /run/media, from the text of /proc/self/mountinfo.
std::optional<std::filesystem::path> newest_removable_mount(std::string_view mountinfo);

// True when `path`, with its symbolic links followed, lies under `root`.
bool leads_inside(const std::filesystem::path& path, const std::filesystem::path& root);

// The DOS hidden attribute: the FAT attribute on a FAT medium; elsewhere
// the sticky bit of a regular file (Linux ignores it on files, and it
// survives renames, archives and copies that keep permissions). A directory
// can be hidden on FAT only: its sticky bit has a meaning of its own.
bool is_fat_medium(const std::filesystem::path& dir);
// `mode` is the entry's st_mode; `fat` what is_fat_medium said of its directory.
bool is_hidden(const std::filesystem::path& path, unsigned mode, bool fat);
bool is_hidden(const std::filesystem::path& path);
// Throws DriveError "Access denied" when the medium refuses.
void set_hidden(const std::filesystem::path& path, bool hidden);

// What DIR reports about the medium under a directory.
struct Medium {
  std::string label;            // upper case, at most 11; empty = unlabeled
  std::uint64_t free_bytes = 0;
  std::uint64_t cluster = 512;  // allocation unit
};

class Drives {
 public:
  // `program_dir` holds platform.cfg and drives.cur; `bare_dir` is where
  // names without a drive letter lie (default: the program directory).
  explicit Drives(std::filesystem::path program_dir, std::filesystem::path bare_dir = {},
                  std::filesystem::path mount_table = "/proc/self/mountinfo");

  const std::filesystem::path& program_dir() const { return program_dir_; }
  const std::filesystem::path& bare_dir() const { return bare_dir_; }

  // Letters that platform.cfg maps, upper case, in order.
  std::vector<char> letters() const;
  // True when platform.cfg has a line for the letter (either case).
  bool exists(char letter) const;
  // The Linux directory behind a letter, "auto" followed to the medium.
  // Throws "Invalid drive X:" for a letter without a line and "Drive X: is
  // not ready" when the directory is missing.
  std::filesystem::path root(char letter) const;
  // The value platform.cfg gives the letter ("auto", "~/vellix"), or empty.
  std::string setting(char letter) const;

  // The name the user knows a Linux path by, resolve() backwards: a file
  // in a drive's root as "C:VOSKS.dat", one deeper as "C:\GAMES\X.DAT"
  // (the drive whose directory holds it most closely; one that is not
  // ready is passed over), a file of the bare directory by its name alone;
  // empty for a path on no drive (or a relative one).
  std::string dos_name_of(const std::filesystem::path& path) const;

  // Resolves a DOS name; one without a letter is taken on `bare_drive`
  // (0 = the bare directory). Throws for an unmapped or missing drive, a
  // missing directory on the way ("Path not found"), a name with control
  // characters ("Invalid name") and a way out of the drive ("Access denied").
  DosPath resolve(std::string_view name, char bare_drive = 0) const;

  // The drive's current directory as DOS shows it: "\" or "\GAMES\SUB"
  // (the root when the stored one has gone). Throws as root() does.
  std::string current_dir(char letter) const;
  // CD: the directory named (which may carry its own letter) becomes the
  // current directory of its drive; returns that drive (0 = bare). Throws
  // what resolve() throws, "Invalid directory" for a name that is not an
  // existing directory, and when drives.cur cannot be written.
  char change_dir(std::string_view name, char bare_drive = 0);

  // Maps a letter to "auto" or an existing directory (~ and relative paths
  // allowed; blanks and tabs around it dropped) and writes platform.cfg; the
  // drive starts again at its root. Throws "Invalid drive letter", "Invalid
  // name" (control characters), "Directory not found: X", or the reason
  // platform.cfg or drives.cur could not be written (a file that could not
  // be written is as it was).
  void mount(char letter, std::string_view value);

  // Label, free space and cluster size of the medium a drive's directory is
  // on (0 = the bare directory). Throws as root() does.
  Medium medium(char letter) const;

 private:
  struct Walk {
    char drive = 0;
    std::filesystem::path root;
    std::vector<std::string> components;  // Linux names below the root
    bool exists = false;                  // false: the last component is new
  };
  Walk walk(std::string_view name, char bare_drive) const;
  std::filesystem::path root_or_bare(char drive) const;
  // The Linux names from the root down to the drive's current directory.
  std::vector<std::string> current_components(char drive) const;
  void store_current_components(char drive, const std::vector<std::string>& components);
  // A platform.cfg directory value as a path: ~ the home directory,
  // relative to the program directory.
  std::filesystem::path expand_setting(std::string_view value) const;

  std::filesystem::path program_dir_;
  std::filesystem::path bare_dir_;
  std::filesystem::path mount_table_;
  std::vector<std::string> bare_current_;  // the bare directory's CD, in memory only
};

}  // namespace platform
