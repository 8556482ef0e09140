// The two catalogue tables as the printing runs walk them: the disk table
// in area 3 (filtered to the chosen disks, in its index order) and the
// file-line table in area 2 (in its index on COUNT), with the fields the
// outputs print, read in place from the current records.
#pragma once
#include <string>
#include <string_view>

#include "xbase/work_area.h"

namespace core {
struct State;
}

namespace print {

// The field of the table open in `area`; Error(UndefinedName) when it has
// none (a table that is not the program's).
const xbase::FieldInfo& required_field(xbase::WorkArea& area, const char* name);

class ChosenDisks {
 public:
  // Over the tables open in areas 2 and 3; valid until they are opened
  // again. Error(UndefinedName) when a field the outputs print is missing.
  explicit ChosenDisks(core::State& st);

  xbase::WorkArea &disks, &lines;

  std::string_view TNUM() const { return disk(*TNUM_); }
  std::string_view TITLE() const { return disk(*TITLE_); }
  std::string_view CODE() const { return disk(*CODE_); }
  std::string_view RMK() const { return disk(*RMK_); }
  std::string_view RMK2() const { return disk(*RMK2_); }
  std::string_view FREE() const { return disk(*FREE_); }
  std::string_view FLAG() const { return disk(*FLAG_); }
  std::string_view L1() const { return xbase::field_bytes(lines.record(), *L1_); }
  // COUNT of the current disk.
  long disk_count() const;

  // SEEK: the file-line table on the first line of the current disk (EOF
  // when it has none). Returns the disk's COUNT.
  long seek_lines();
  // The file-line table stands on a line of the disk last sought.
  bool on_line_of_disk() const;

 private:
  std::string_view disk(const xbase::FieldInfo& f) const { return xbase::field_bytes(disks.record(), f); }

  const xbase::FieldInfo *TNUM_, *TITLE_, *CODE_, *RMK_, *RMK2_, *FREE_, *FLAG_, *disk_COUNT_;
  const xbase::FieldInfo *L1_, *line_COUNT_;
  // The disk last sought: its COUNT, and the bytes a line's COUNT holds for
  // it when both tables give COUNT the same width (compared as they stand,
  // which is much cheaper than reading a number from every line).
  long sought_ = 0;
  std::string sought_bytes_;
  bool same_width_ = false;
};

}  // namespace print
