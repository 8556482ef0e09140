// The entries of some disks' lines as the engine's scans find them, for
// the readers that read no index and want whole disks (the command line's
// show and export; find has core/paired_disks.h).
//
// A disk's records in each table, in record order, are its records in the
// order of the table's index (COUNT, then record number); so its lines and
// entries pair up as core/catalog_entries.h says, whatever else lies
// between them.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/catalog_entries.h"

namespace xbase {
class WorkArea;
}

namespace core {

class ScannedDisks {
 public:
  // The visible records of those of `disks` that have entry records, in
  // both tables, found by one scan of each (of the entry table alone when
  // none has). The areas must stay open on the same tables while this
  // lives.
  ScannedDisks(xbase::WorkArea& lines, xbase::WorkArea& entries, const std::unordered_set<long>& disks);

  // A disk's records in record order (empty for a disk not asked for, or
  // one without entries).
  const std::vector<uint32_t>& lines_of(long count) const;
  const std::vector<uint32_t>& entries_of(long count) const;  // its More records too

  // The entries of the disk's lines, one a line in record order, as
  // pair_entries gives them (none when out of step).
  std::vector<LineEntry> paired(long count) const;

 private:
  xbase::WorkArea& lines_;
  xbase::WorkArea& entries_;
  std::unordered_map<long, std::vector<uint32_t>> line_records_, entry_records_;
};

}  // namespace core
