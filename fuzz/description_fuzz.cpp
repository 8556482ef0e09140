// Reading DESCRIPT.ION: any bytes give a map of names to descriptions.
// Those entries a disk's file lines can carry (a DOS name, a description
// the listing shows in 40 columns) are then written as the description
// editor writes them for a disk without the file, and read back the same;
// written over the input as the disk's own file, every entry of it reads
// back as it was (the merge keeps them byte for byte).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "catalog/description_file.h"
#include "catalog/staged_record.h"
#include "core/folder_lines.h"
#include "fuzz_support.h"
#include "platform/descript_ion.h"

namespace {

// A name a file line holds in its columns 1-12 and that DIR lists alone.
bool file_line_name(const std::string& name) {
  if (name.empty() || name.size() > 12 || name.front() == '"') return false;
  // The file's heading line, "Vellix Description File", reads as an entry
  // for VELLIX, and the shell keeps the first entry of a name.
  if (name == "VELLIX") return false;
  if (name.size() > 8 && name[8] == '<') return false;  // the mark of a subdirectory's line
  if (core::is_folder_line(name)) return false;         // no DOS name holds a backslash: a folder's line
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == ' ' || c == ',' || c == '\x7f') return false;
  return true;
}

std::string padded(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::map<std::string, std::string> read =
      platform::read_descriptions({reinterpret_cast<const char*>(data), size});
  std::vector<catalog::StagedRecord> records;
  std::map<std::string, std::string> expected;
  for (const auto& [name, description] : read) {
    if (!file_line_name(name) || description.empty()) continue;
    catalog::StagedRecord r;
    r.kind = core::RecordKind::FileLine;
    r.text = padded(padded(name, 32) + description, core::kStagingLineWidth);
    records.push_back(r);
    expected[name] = std::string(base::trim(padded(description, 40), base::kBlankOrTab));
  }
  const std::map<std::string, std::string> back =
      platform::read_descriptions(catalog::description_file(records, catalog::DescriptionLines::AllUpper));
  for (const auto& [name, description] : expected) {
    auto it = back.find(name);
    fuzz::expect(it != back.end(), "a written description is not read back");
    fuzz::expect(it->second == description, "a written description reads back otherwise");
  }
  const std::string_view own(reinterpret_cast<const char*>(data), size);
  const std::map<std::string, std::string> merged = platform::read_descriptions(
      catalog::description_file(records, catalog::DescriptionLines::AllUpper, own));
  for (const auto& [name, description] : read) {
    if (name == "VELLIX") continue;  // the heading line comes first
    auto it = merged.find(name);
    fuzz::expect(it != merged.end() && it->second == description, "the merge changed an entry of the disk's file");
  }
  return 0;
}
