// A realistic catalogue for benchmarks and trials: disks as a user of
// floppies would have read them (volume labels, codes, remarks, DOS names
// listed directories first, sizes that fill the disk, dates, descriptions),
// drawn from a fixed pseudo-random sequence so that the same arguments
// always give the same bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_fixtures.h"

namespace bench {

// One disk as it is stored: its disk-table record and its file lines.
struct GeneratedDisk {
  std::string record;              // disk-table record, flag byte first
  std::vector<std::string> lines;  // L1 of each file line, in listing order
};

class DiskGenerator {
 public:
  explicit DiskGenerator(uint64_t seed = 0x5EED'CA7A'10605ULL) : state_(seed) {}

  // The disk with sequence number `count` and `lines` file lines.
  GeneratedDisk next(uint32_t count, uint32_t lines);

  uint64_t random();
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(random() % n); }

 private:
  uint64_t state_;
};

// The catalogue written: its four files and how many file lines it holds.
struct GeneratedCatalog : testing_support::CatalogFiles {
  uint64_t line_count = 0;
};

// Writes the disk table `base`.dat with its index on TNUM, and the file-line
// table and its index on COUNT under the names the base name gives, into
// `dir`. Disks get COUNT 1..disks; their line counts vary around
// `lines_per_disk` and add up to disks x lines_per_disk. Error(Other) for a
// base name the program refuses (empty, over 8 characters, a character no
// DOS name holds, F..., BLICK, TEMP).
GeneratedCatalog generate_catalog(const std::filesystem::path& dir, std::string_view base, uint32_t disks,
                                  uint32_t lines_per_disk);

}  // namespace bench
