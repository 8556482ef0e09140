#include "catalog/description_file.h"

#include "catalog/columns.h"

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

std::string description_file(std::span<const StagedRecord> records, DescriptionLines which) {
  std::string out = std::string(kCrLf) + kCrLf + "Vellix Description File";
  for (const StagedRecord& r : records) {
    if (r.deleted || r.DIT != RecordKind::FileLine) continue;
    std::string description = description_of(r.L1);
    std::string name = described_name(r.L1);
    if (which == DescriptionLines::DescribedLower) {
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
