/*
 * Reads the description file's bytes into entries and puts a new version of the file in place.
 * description_entries finds the line ends and hands each raw line to read_entry; read_descriptions
 * builds its map from those same entries, so both share one reading of the format. Writing stands
 * apart: the new content is committed first and the file hidden afterwards.
 */
#include "platform/descript_ion.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "platform/drives.h"

namespace platform {

namespace {

constexpr char kEndOfFile = '\x1A';
constexpr char kExtendedInformation = '\x04';

std::string without_end_of_file_bytes(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line)
    if (c != kEndOfFile) out += c;
  return out;
}

// One line's entry; false for a line without a name.
bool read_entry(std::string_view raw, DescriptionEntry& entry) {
  // Name and text are copied out of this cleaned string, which dies with the call; line and
  // extended are cut from raw, so they stay valid and keep any Ctrl-Z.
  const std::string cleaned = without_end_of_file_bytes(raw);
  std::string_view line = base::trim_left(cleaned, base::kBlankOrTab);
  size_t i = 0;
  if (!line.empty() && line.front() == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return false;
    entry.name = std::string(line.substr(1, close - 1));
    i = close + 1;
  } else {
    while (i < line.size() && !base::is_blank_or_tab(line[i]) && line[i] != ',' && line[i] != kExtendedInformation) ++i;
    entry.name = std::string(line.substr(0, i));
  }
  if (entry.name.empty()) return false;
  // A Ctrl-D straight after the name is not skipped, so the text below comes out empty instead of
  // taking in the extended information.
  if (i < line.size() && line[i] != kExtendedInformation) ++i;  // the one separator
  std::string_view text = line.substr(i);
  text = text.substr(0, text.find(kExtendedInformation));
  entry.text = std::string(base::trim(text, base::kBlankOrTab));
  entry.line = raw;
  if (size_t mark = raw.find(kExtendedInformation); mark != std::string_view::npos) entry.extended = raw.substr(mark);
  return true;
}

}  // namespace

std::vector<DescriptionEntry> description_entries(std::string_view bytes) {
  std::vector<DescriptionEntry> entries;
  size_t start = 0;
  // Goes one step past the last byte, so a last line without a line end is read too.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    DescriptionEntry entry;
    if (read_entry(bytes.substr(start, i - start), entry)) entries.push_back(std::move(entry));
    if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return entries;
}

std::map<std::string, std::string> read_descriptions(std::string_view bytes) {
  std::map<std::string, std::string> out;
  for (DescriptionEntry& entry : description_entries(bytes)) out.emplace(base::upper(entry.name), std::move(entry.text));
  return out;
}

bool can_write_in(const std::filesystem::path& dir) {
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return false;
  return ::access(dir.c_str(), W_OK) == 0;
}

bool replace_description_file(const std::filesystem::path& file, std::string_view bytes) {
  try {
    base::FileReplacement out(file);
    out.write(bytes);
    out.commit();
  } catch (const base::FileError&) {
    return false;
  }
  try {
    // Comes after the commit because set_hidden needs the file to exist.
    set_hidden(file, true);
  } catch (const DriveError&) {
    // Written, not hidden: as the shell's attrib +h, whose failure goes to nul.
  }
  return true;
}

}  // namespace platform
