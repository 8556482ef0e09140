// The two catalogue tables as the printing runs walk them: the disk table
// in area 3 (filtered to the chosen disks, in its index order) and the
// file-line table in area 2 (in its index on COUNT), each record read in
// place through core's typed views.
#pragma once
#include <cstdint>

#include "core/catalog_records.h"
#include "xbase/work_area.h"

namespace core {
struct State;
}

namespace print {

// A disk's lines in the file-line table (open on its COUNT index), found
// the way every report finds them: SEEK on the disk's COUNT, then each
// line while it is the disk's.
class DiskLinesWalk {
 public:
  DiskLinesWalk(xbase::WorkArea& lines, const core::DiskLayout& disk_layout);
  // SEEK: the area on the disk's first line (EOF when it has none).
  // Returns the disk's COUNT.
  long seek(const core::DiskRecord& disk);
  // The area on record `recno`, a line of `disk` found before, to walk on
  // from there.
  void go_on_at(const core::DiskRecord& disk, uint32_t recno);
  // The area stands on a line of the disk last sought.
  bool on_line() const { return !lines_.eof() && same_disk_.holds(line()); }
  core::FileLine line() const { return {line_layout_, lines_.record()}; }
  xbase::WorkArea& area() { return lines_; }

 private:
  xbase::WorkArea& lines_;
  const core::LineLayout line_layout_;
  core::SameDisk same_disk_;
};

class ChosenDisks {
 public:
  // Over the tables open in areas 2 and 3; valid until they are opened
  // again. Error(UndefinedName) when a table lacks one of its fields.
  explicit ChosenDisks(core::State& st);

  xbase::WorkArea &disks, &lines;

  // The current records (valid until their area moves or is written).
  core::DiskRecord disk() const { return {disk_layout_, disks.record()}; }
  core::FileLine line() const { return walk_.line(); }
  const core::DiskLayout& disk_layout() const { return disk_layout_; }

  // SEEK: the file-line table on the first line of the current disk (EOF
  // when it has none). Returns the disk's COUNT.
  long seek_lines() { return walk_.seek(disk()); }
  // The same for `disk`, a record of the disk table read before.
  long seek_lines(const core::DiskRecord& disk) { return walk_.seek(disk); }
  // The file-line table on record `recno`, a line of `disk`.
  void go_on_at(const core::DiskRecord& disk, uint32_t recno) { walk_.go_on_at(disk, recno); }
  // The file-line table stands on a line of the disk last sought.
  bool on_line_of_disk() const { return walk_.on_line(); }

 private:
  const core::DiskLayout disk_layout_;
  DiskLinesWalk walk_;
};

}  // namespace print
