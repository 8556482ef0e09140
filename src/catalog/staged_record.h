// One record of the staging table RED.STS, held in memory while a disk's
// listing is turned into the records that reach the catalogue. The same
// model serves the first read of a disk and its re-read.
#pragma once
#include <string>

namespace catalog {

inline constexpr size_t kStagedLineWidth = 80;  // L1 of the staging table
inline constexpr size_t kFileLineWidth = 72;    // L1 of a stored file line
inline constexpr char kOmitMark = '\x11';       // column 73: leave the line out
inline constexpr size_t kOmitColumn = 73;

struct StagedRecord {
  std::string L1 = std::string(kStagedLineWidth, ' ');  // always 80 columns
  char DIT = ' ';                                       // record kind
  std::string TNUM = "    ";
  long COUNT = 0;
  bool deleted = false;

  bool omitted() const { return L1.size() >= kOmitColumn && L1[kOmitColumn - 1] == kOmitMark; }
};

}  // namespace catalog
