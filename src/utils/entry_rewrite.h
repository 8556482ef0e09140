// The entry table rewritten in step with a rewrite of the file-line table
// (File Sorting, Build For Speed, Chase Ghosts): each disk's entries in the
// new order of its lines, those of lines left out left out with them.
//
// The plan is made from the file lines as they stand, before their own
// rewrite: each line, in record order (which is, disk by disk, the order
// its index gives), is kept under a sort key or left out. Within a disk the
// kept lines take the order of their keys, equal keys in the order they
// stood, as the lines' own stable sort gives them. A disk whose entries
// are out of step with its lines (core/catalog_entries.h), and entries
// whose disk has no lines, are left out of the new table.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/catalog_records.h"

namespace core {
struct State;
class CatalogChange;
}  // namespace core
namespace xbase {
class WorkArea;
}

namespace utils {

// The entry table's new file on the data drive (no base name begins with TEMP).
inline constexpr const char* kSortedEntries = "TEMPE.DBF";

// A line's sort key within its disk (`key_length` bytes), or nothing for
// a line left out; the line and its record number.
using LinePlan = std::function<std::optional<std::string>(const core::FileLine& line, uint32_t record)>;

// Whether the entry table is open and holds any record: without one no
// rewrite of the lines need plan anything for it.
bool entries_stored(core::State& st);

class EntryRewrite {
 public:
  // Every line of the file-line table (deleted ones too) of a disk that
  // has entries; the plan is asked of those lines only, so that a
  // catalogue without entries costs neither time nor memory here.
  EntryRewrite(core::State& st, size_t key_length, const LinePlan& plan);

  // The new entry table written beside the old one and noted in `change`
  // (it takes the old one's place at the commit); nothing when the entry
  // table is not open.
  void write(core::State& st, core::CatalogChange& change) const;

 private:
  struct DiskLines {
    std::string starts;        // columns 1-12 of each line, in order
    std::string keys;          // key_length_ bytes a line
    std::vector<bool> kept;
    size_t size() const { return kept.size(); }
  };
  // The old ordinals of the disk's kept lines in their new order.
  std::vector<uint32_t> new_order(const DiskLines& disk) const;

  size_t key_length_;
  std::unordered_map<long, DiskLines> disks_;
};

// Which folder a line of a disk lies in, counted as the lines come in
// record order: the top folder is 0, each folder line starts the next. The
// key part that keeps each folder's lines under its folder line: the
// number (4 bytes, most significant first), then 0 for the folder line
// itself and 1 for the others. A disk without folder lines gives every
// line the same part.
class FolderGroups {
 public:
  static constexpr size_t kKeyLength = 5;
  std::string key(long count, std::string_view line);

 private:
  std::unordered_map<long, uint32_t> folders_;
};

}  // namespace utils
