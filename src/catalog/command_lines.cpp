#include "catalog/command_lines.h"

#include "base/text.h"
#include "core/folder_lines.h"
#include "platform/descript_ion.h"

namespace catalog {

namespace {

// The alias defined and removed around the listing: its name and value are
// character 17, which no user alias uses.
constexpr char kMark = '\x11';

std::string mark() { return std::string(1, kMark); }

}  // namespace

std::optional<char> read_drive_letter(std::string_view read_drive) {
  if (read_drive.size() != 1) return std::nullopt;
  const char c = base::upper_char(read_drive[0]);
  if (c < 'A' || c > 'Z') return std::nullopt;
  return c;
}

std::string sort_letters(std::string_view sort_by) {
  constexpr std::string_view kLetters = "nesdgruiaNESDGRUIA-";
  std::string out;
  for (char c : sort_by)
    if (kLetters.find(c) != std::string_view::npos) out += c;
  return out;
}

namespace {

// The first read and the re-read send the same commands in two spellings;
// both are kept as the shell has always been sent them.
std::optional<std::string> listing_line(std::string_view read_drive, std::string_view sort_by, std::string_view define,
                                        std::string_view save, std::string_view dir, bool every_folder) {
  auto drive = read_drive_letter(read_drive);
  if (!drive) return std::nullopt;
  const std::string tree = every_folder ? std::string(" /S /R:") + kEntryCapture : "";
  return "alias " + mark() + std::string(define) + mark() + "^ alias >" + std::string(save) +
         "bink.ali^ unalias *^ dir " + std::string(dir) + sort_letters(sort_by) + tree + " " + *drive +
         ": >&blick.txt^ alias /r bink.ali^ unalias " + mark();
}

}  // namespace

std::optional<std::string> listing_command(std::string_view read_drive, std::string_view sort_by, bool every_folder) {
  return listing_line(read_drive, sort_by, " ", " ", "/O", every_folder);
}

std::optional<std::string> relisting_command(std::string_view read_drive, std::string_view sort_by,
                                             bool every_folder) {
  return listing_line(read_drive, sort_by, "=", "  ", "/o", every_folder);
}

std::optional<std::string> description_path(std::string_view read_drive) {
  auto drive = read_drive_letter(read_drive);
  if (!drive) return std::nullopt;
  return std::string(1, *drive) + ":DESCRIPT.ION";
}

std::optional<std::string> folder_description_path(std::string_view read_drive, std::string_view folder_line) {
  auto drive = read_drive_letter(read_drive);
  const std::string_view path = base::trim_right(folder_line);
  // A whole path ends with its backslash; one cut short, or a folder that
  // could not be read (its reason after the path), does not.
  if (!drive || path.size() < 2 || !core::is_folder_line(path) || path.back() != core::kFolderMark) return std::nullopt;
  return std::string(1, *drive) + ":" + std::string(path) + std::string(platform::kDescriptionFile);
}

std::optional<std::string> copy_description_command(std::string_view read_drive) {
  auto rd = description_path(read_drive);
  if (!rd) return std::nullopt;
  return "attrib -h " + *rd + ">&nul^ copy /q z.z " + *rd + ">&nul^ del /q z.z^ attrib +h " + *rd + ">&nul";
}

}  // namespace catalog
