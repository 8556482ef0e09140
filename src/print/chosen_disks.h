// The two catalogue tables as the printing runs walk them: the disk table
// in area 3 (filtered to the chosen disks, in its index order) and the
// file-line table in area 2 (in its index on COUNT), each record read in
// place through core's typed views.
#pragma once
#include "core/catalog_records.h"
#include "xbase/work_area.h"

namespace core {
struct State;
}

namespace print {

class ChosenDisks {
 public:
  // Over the tables open in areas 2 and 3; valid until they are opened
  // again. Error(UndefinedName) when a table lacks one of its fields.
  explicit ChosenDisks(core::State& st);

  xbase::WorkArea &disks, &lines;

  // The current records (valid until their area moves or is written).
  core::DiskRecord disk() const { return {disk_layout_, disks.record()}; }
  core::FileLine line() const { return {line_layout_, lines.record()}; }

  // SEEK: the file-line table on the first line of the current disk (EOF
  // when it has none). Returns the disk's COUNT.
  long seek_lines();
  // The file-line table stands on a line of the disk last sought.
  bool on_line_of_disk() const { return !lines.eof() && same_disk_.holds(line()); }

 private:
  const core::DiskLayout disk_layout_;
  const core::LineLayout line_layout_;
  core::SameDisk same_disk_;
};

}  // namespace print
