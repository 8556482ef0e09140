// platform.cfg: which Linux directory stands behind each drive letter, and
// where printer output goes. Plain text, one setting a line:
//
//   # comment
//   A = auto          # newest removable medium, else drives/A
//   C = ~/vellix      # ~ is the home directory; relative = program directory
//   printer = printer.out
//
// A letter without a line is a drive that does not exist. Keys are not case
// sensitive; when a key appears twice the later line counts. "#" starts a
// comment at the start of a line or after a blank, so "C = ~/a#b" keeps its
// "#". A value may be written in double quotes, inside which "#" is no
// comment and \" and \\ stand for a quote and a backslash:
//
//   A = "/media/disk #2"
//
// The file is kept line by line so that `mount` can change one drive and
// write everything else back exactly as the user wrote it; a value `mount`
// writes is quoted when reading it back would need that.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The file's name; it lies in the program directory.
inline constexpr std::string_view kPlatformConfigName = "platform.cfg";
// Its path for a program directory.
std::filesystem::path platform_config_path(const std::filesystem::path& program_dir);

// What a newly created program directory gets.
std::string_view default_platform_config();

// A line of platform.cfg that cannot be used as it stands: where it is,
// what it says, and why, with what is done instead ("not letter, a4 or
// WIDTHxLENGTH in inches: letter is used").
struct ConfigProblem {
  int line = 0;      // from 1
  std::string text;  // the line as written
  std::string why;
  bool operator==(const ConfigProblem&) const = default;
};

// One setting as the file gives it: the value, and the line it stands on.
struct ConfigSetting {
  std::string value;
  int line = 0;      // from 1
  std::string text;  // the line as written
  // A problem of this setting's line.
  ConfigProblem problem(std::string why) const { return {line, text, std::move(why)}; }
};

class PlatformConfig {
 public:
  // Any text parses: a line that is not "key = value" is kept as it is.
  static PlatformConfig parse(std::string_view text);
  // A missing file is an empty configuration (no drives, no printer); one
  // that cannot be read whole is base::FileError.
  static PlatformConfig load(const std::filesystem::path& file);

  // The file's text again, with changed settings in place.
  std::string text() const;
  // Written beside the old file and renamed over it; throws
  // std::runtime_error when that fails.
  void save(const std::filesystem::path& file) const;

  // The value written for a drive letter ("auto", "~/vellix", "drives/C"),
  // or nothing when the drive does not exist. `letter` in either case.
  std::optional<std::string> drive(char letter) const;
  // Upper-case letters that have a line, in alphabetical order.
  std::vector<char> drive_letters() const;
  // The `printer =` value; empty when there is none.
  std::string printer() const;
  // The value of any other setting (`key` in either case); empty when absent.
  std::string value(std::string_view key) const;
  // The line that counts for `key` (either case), when there is one.
  std::optional<ConfigSetting> setting(std::string_view key) const;

  // The lines that are no setting the program knows: not "KEY = value", a
  // key that is neither a drive letter nor folders, printer, paper, form or
  // offset,
  // a quote left open, or text after a closing quote. They are left out
  // (an open quote's value runs to the end of its line). What each value
  // means is checked by whoever reads it (platform_config_problems).
  std::vector<ConfigProblem> line_problems() const;

  // Sets a drive's value: its last line is rewritten (its comment kept), or a
  // line is added at the end. The value is quoted when it needs it.
  void set_drive(char letter, std::string_view value);

 private:
  struct Line {
    std::string text;     // as read, without the line end
    std::string key;      // upper case; empty for comments, blanks, junk
    std::string value;    // without its quotes
    std::string comment;  // from the blanks before "#" to the end
    std::string problem;  // why the line is no setting; empty when it is one
  };
  const Line* find(std::string_view key) const;

  std::vector<Line> lines_;
};

}  // namespace platform
