// The two catalogue tables as one criterion walks them: the disk table in
// area 3 and the file-line table in area 2, each in its index order, the
// fields the finding screens show, and the way from a file line's COUNT
// to its disk record.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalog_records.h"
#include "xbase/expression.h"
#include "xbase/work_area.h"

namespace core {
struct State;
}

namespace find {

struct CatalogView {
  // Over the tables open in areas 2 and 3 (the layouts are theirs until
  // they are opened again).
  explicit CatalogView(core::State& st);

  core::State& st;
  xbase::WorkArea &disks, &lines;
  const core::DiskLayout disk_layout;
  const core::LineLayout line_layout;

  // The current records (valid until their area moves).
  core::DiskRecord disk() const { return {disk_layout, disks.record()}; }
  core::FileLine line() const { return {line_layout, lines.record()}; }
  long disk_count() const { return disk().count(); }
  long line_count() const { return line().count(); }

  // Puts the disk table on the first disk in record order whose COUNT is
  // `count`, on the phantom record when there is none (COUNT is unique to
  // a disk, so it is the disk a scan from the first disk finds). The
  // first kReadFromStart disks are read from the table's first record: the
  // disks a page shows first lie there, and are found before a list of
  // every disk could be made. A disk not found there (or any disk, while
  // the disks have a filter, which the list heeds) is searched for in the
  // list of the disks by COUNT, made by the engine's scan of the table the
  // first time it is needed (the visible disks: those the filter and SET
  // DELETED let through).
  void find_disk(long count);
  static constexpr uint32_t kReadFromStart = 4096;

 private:
  // The disks as (COUNT, record), in that order.
  std::vector<std::pair<long, uint32_t>> by_count_;
  bool mapped_ = false;
  void map_disks();
};

}  // namespace find
