#include "catalog/description_file.h"

#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "catalog/columns.h"
#include "core/folder_lines.h"
#include "platform/descript_ion.h"

namespace catalog {

namespace {
constexpr char kCrLf[] = "\r\n";
constexpr char kEndOfFile = '\x1a';
constexpr size_t kDescriptionColumn = 33;
constexpr size_t kDescriptionWidth = 40;
}  // namespace

std::string described_name(std::string_view line) {
  bool subdirectory = line.size() >= 9 && line[8] == '<';
  return std::string(trim(columns(line, 1, subdirectory ? 8 : 13)));
}

std::string description_of(std::string_view line) {
  return columns(line, kDescriptionColumn, kDescriptionWidth);
}

namespace {

// The name an entry is written under: quoted when it holds a blank.
std::string entry_name(std::string_view name) {
  return name.find(' ') == std::string_view::npos ? std::string(name) : "\"" + std::string(name) + "\"";
}

}  // namespace

std::string description_file(std::span<const StagedRecord> records, DescriptionLines which,
                             std::string_view existing) {
  constexpr std::string_view kHeading = "Vellix Description File";
  const bool described_only = which == DescriptionLines::DescribedLower;
  // The file lies in the top folder: the lines of the folders below it
  // (from the first folder line on) are not its entries.
  std::vector<const StagedRecord*> lines;
  for (const StagedRecord& r : records) {
    if (r.deleted || r.kind != core::RecordKind::FileLine) continue;
    if (core::is_folder_line(r.text)) break;
    lines.push_back(&r);
  }
  const std::vector<platform::DescriptionEntry> entries = platform::description_entries(existing);

  // The staged line of each name, found as the shell finds names (any case).
  std::unordered_map<std::string, size_t> line_named;
  for (size_t n = 0; n < lines.size(); ++n) line_named.try_emplace(base::upper(described_name(lines[n]->text)), n);

  std::string out = std::string(kCrLf) + kCrLf + std::string(kHeading);
  std::vector<bool> written(lines.size(), false);
  for (const platform::DescriptionEntry& e : entries) {
    if (e.line == kHeading) continue;  // a file this program wrote: its heading is the one above
    const StagedRecord* edited = nullptr;
    auto found = line_named.find(base::upper(e.name));
    if (found != line_named.end() && !written[found->second]) {
      written[found->second] = true;  // a later entry of the same name stays as it is, unseen
      if (lines[found->second]->description_edited) edited = lines[found->second];
    }
    if (!edited) {
      out += kCrLf + std::string(e.line);
      continue;
    }
    const std::string description = description_of(edited->text);
    if (described_only && trim(description).empty()) {
      if (!e.extended.empty()) out += kCrLf + entry_name(e.name) + ' ' + std::string(e.extended);
      continue;
    }
    out += kCrLf + entry_name(e.name) + ' ' + description + std::string(e.extended);
  }
  for (size_t n = 0; n < lines.size(); ++n) {
    if (written[n]) continue;
    std::string description = description_of(lines[n]->text);
    std::string name = described_name(lines[n]->text);
    if (described_only) {
      if (trim(description).empty()) continue;
      name = lower(name);
    }
    out += kCrLf + name + ' ' + description;
  }
  out += kCrLf;
  out += kEndOfFile;
  return out;
}

}  // namespace catalog
