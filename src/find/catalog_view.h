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

  // An expression over the file line's fields and the program's variables.
  xbase::Expression compile_on_lines(std::string_view text);

  // Puts the disk table on the first disk in record order whose COUNT is
  // `count`, on the phantom record when there is none (COUNT is unique to
  // a disk, so it is the disk a scan from the first disk finds). Disks
  // near the start of the table are found by reading it from its first
  // record, while that stays cheap; beyond that a list of the disks by
  // COUNT is made once, by the engine's scan of the table, and searched.
  void find_disk(long count);

 private:
  // The disks as (COUNT, record), in that order: COUNT in 32 bits when
  // every disk's fits (seven digits always do), else in full.
  std::vector<std::pair<int32_t, uint32_t>> narrow_;
  std::vector<std::pair<long, uint32_t>> wide_;
  bool mapped_ = false;
  uint32_t read_from_start_ = 0;  // disk records read by find_disk before the list was made
  void map_disks();
};

}  // namespace find
