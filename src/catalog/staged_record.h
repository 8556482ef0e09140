// One record of the staging table RED.STS, held in memory while a disk's
// listing is turned into the records that reach the catalogue. The same
// model serves the first read of a disk and its re-read.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/catalog_records.h"
#include "core/catalog_schema.h"

namespace catalog {

inline constexpr char kOmitMark = '\x11';  // column 73: leave the line out
inline constexpr size_t kOmitColumn = 73;

struct StagedRecord {
  std::string text = std::string(core::kStagingLineWidth, ' ');  // L1: always 80 columns
  core::RecordKind kind = core::RecordKind::None;                  // DIT
  std::string number = std::string(core::kDiskNumberWidth, ' ');  // TNUM
  long count = 0;                                                  // COUNT
  bool deleted = false;
  // A file line whose description the user set in the description editor:
  // only those replace what the disk's description file says.
  bool description_edited = false;
  // A file line of a read with every folder: its entry in the listing's
  // entry capture (DiskListing::entries); -1 for none.
  int32_t entry = -1;

  bool omitted() const { return text.size() >= kOmitColumn && text[kOmitColumn - 1] == kOmitMark; }
};

// The first record of `kind` that is not deleted; nullptr when there is none.
inline const StagedRecord* first_of(std::span<const StagedRecord> staged, core::RecordKind kind) {
  for (const StagedRecord& r : staged)
    if (!r.deleted && r.kind == kind) return &r;
  return nullptr;
}

}  // namespace catalog
