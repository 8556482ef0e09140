#include "catalog/description_file.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "catalog/columns.h"
#include "core/catalog_schema.h"
#include "core/folder_lines.h"
#include "platform/descript_ion.h"
#include "platform/drives.h"

namespace catalog {

namespace {
constexpr char kCrLf[] = "\r\n";
constexpr char kEndOfFile = '\x1a';
constexpr size_t kDescriptionColumn = 33;
constexpr size_t kDescriptionWidth = 40;
}  // namespace

std::string described_name(std::string_view line) {
  bool subdirectory = line.size() >= 9 && line[8] == '<';
  return std::string(trim(columns(line, 1, subdirectory ? core::kFolderNameWidth : 13)));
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

std::vector<DescribedFolder> described_folders(std::span<const StagedRecord> records) {
  std::vector<DescribedFolder> folders(1);
  for (const StagedRecord& r : records) {
    if (r.deleted || r.kind != core::RecordKind::FileLine) continue;
    if (core::is_folder_line(r.text))
      folders.push_back({&r, {}});
    else
      folders.back().lines.push_back(&r);
  }
  return folders;
}

std::string description_file(std::span<const StagedRecord> records, DescriptionLines which,
                             std::string_view existing) {
  // The file lies in the top folder: the lines of the folders below it
  // (from the first folder line on) are not its entries.
  return folder_description_file(described_folders(records).front().lines, which, existing, nullptr);
}

std::string empty_description_file() { return folder_description_file({}, DescriptionLines::AllUpper, {}, nullptr); }

std::string folder_description_file(std::span<const StagedRecord* const> lines, DescriptionLines which,
                                    std::string_view existing, const platform::CapturedEntries* entries) {
  constexpr std::string_view kHeading = "Vellix Description File";
  const bool described_only = which == DescriptionLines::DescribedLower;
  const std::vector<platform::DescriptionEntry> file_entries = platform::description_entries(existing);
  // The real name of a line, when the read knows it.
  auto real_name = [&](const StagedRecord& r) -> std::optional<std::string_view> {
    if (!entries || r.entry < 0 || static_cast<size_t>(r.entry) >= entries->size()) return std::nullopt;
    return entries->name((*entries)[static_cast<size_t>(r.entry)]);
  };
  // The description to write: a long name the shell showed for want of
  // one is none.
  auto description_to_write = [&](const StagedRecord& r) {
    const std::string description = description_of(r.text);
    const std::optional<std::string_view> name = real_name(r);
    if (name && !r.description_edited &&
        trim(description) == trim(std::string_view(platform::dos_text(*name)).substr(0, description.size())))
      return std::string(description.size(), ' ');
    return description;
  };

  // The staged line of each name, found as the shell finds names (any
  // case): by its 8.3 name, and by its real name when known.
  std::unordered_map<std::string, size_t> line_named;
  for (size_t n = 0; n < lines.size(); ++n) {
    line_named.try_emplace(base::upper(described_name(lines[n]->text)), n);
    if (const std::optional<std::string_view> name = real_name(*lines[n])) line_named.try_emplace(base::upper(*name), n);
  }

  std::string out = std::string(kCrLf) + kCrLf + std::string(kHeading);
  std::vector<bool> written(lines.size(), false);
  for (const platform::DescriptionEntry& e : file_entries) {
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
    const std::string description = description_to_write(*lines[n]);
    const std::optional<std::string_view> real = real_name(*lines[n]);
    std::string name = real ? entry_name(*real) : described_name(lines[n]->text);
    if (described_only) {
      if (trim(description).empty()) continue;
      if (!real) name = lower(name);
    }
    out += kCrLf + name + ' ' + description;
  }
  out += kCrLf;
  out += kEndOfFile;
  return out;
}

}  // namespace catalog
