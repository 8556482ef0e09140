// Some disks' lines and entries paired without reading an index (File
// Find!'s way back from an entry found to its line, and the entries of the
// lines `vellix find` found): one scan of each table, which keeps for
// each disk asked for only where its records lie (stretches of record
// numbers with their places among the disk's lines), where its folder
// lines' entries and its long names are, and a digest of what pairs an
// entry with its line.
//
// In step (core/catalog_entries.h): the disk's first entry record is its
// Top record, it has as many entries beside a line as it has lines, and
// the k-th of those stands beside the k-th line (SHORT the line's columns
// 1-12, a folder line's entry a FolderLine or Unreadable one). That last
// check is made on a digest of each side (SHORT or the columns, and
// whether it is a folder's, in order), folded together from the scan's
// chunks: 61 bits, so that two disks out of step pass for in step about
// once in 2^61. A disk not in step has no entries here, as pair_entries
// would give it none.
//
// A disk's records in record order are its records in index order (the
// indexes keep equal COUNTs in record order), whatever else lies between.
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/catalog_entries.h"

namespace xbase {
class WorkArea;
}

namespace core {

class PairedDisks {
 public:
  // Scans the entry table, then the lines (the areas' visible records).
  // The areas must stay open on the same tables while this lives.
  PairedDisks(xbase::WorkArea& lines, xbase::WorkArea& entries, const std::unordered_set<long>& disks);

  // Whether the disk was asked for (its entries in step or not).
  bool holds(long count) const { return disks_.count(count) > 0; }
  // Whether the disk was asked for and its entries are in step.
  bool in_step(long count) const;
  // The line beside entry record `entry` of disk `count`; 0 when there is
  // none (a record beside no line, a disk not in step).
  uint32_t line_of(long count, uint32_t entry) const;
  // The entries of some of a disk's lines (their record numbers,
  // ascending), one each, in that order, read from the entry table; empty
  // when the disk is not in step or a record is none of its lines.
  std::vector<LineEntry> entries_of(long count, std::span<const uint32_t> line_records) const;

  // Records that follow each other in record number and in their disk's
  // order: `length` of them from `record` on, the first the `place`-th.
  struct Stretch {
    uint32_t record, place, length;
  };
  struct Marked {  // a record of the entry table, with its place among the disk's lines
    uint32_t place, record;
  };
  struct LongName {  // a record whose name goes on in the More records after it
    uint32_t record, more;
  };
  // What the scan keeps of one disk.
  struct Disk {
    bool top_first = false;
    uint32_t top = 0, top_more = 0;  // the Top record, and the More records after it
    uint32_t entries = 0, lines = 0;
    uint64_t entry_digest = 0, line_digest = 0;
    std::vector<Stretch> entry_stretches, line_stretches;
    std::vector<Marked> folders;         // the folder lines' entries, by place
    std::vector<LongName> long_names;    // by record
  };

 private:
  const Disk* disk(long count) const;  // nullptr when not in step

  xbase::WorkArea& lines_;
  xbase::WorkArea& entries_;
  std::unordered_map<long, Disk> disks_;
};

}  // namespace core
