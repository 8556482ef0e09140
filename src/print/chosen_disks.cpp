/*
 * Looks the printed fields up once, at construction, and reads both tables through those pointers
 * afterwards. A printing run calls seek_lines() for the current disk, then tests on_line_of_disk()
 * before each line while it skips through the file-line table itself; that test relies on the
 * COUNT kept by the last seek.
 */
#include "print/chosen_disks.h"

#include <cmath>

#include "core/state.h"
#include "xbase/errors.h"

namespace print {

const xbase::FieldInfo& required_field(xbase::WorkArea& area, const char* name) {
  const xbase::FieldInfo* f = area.table().field(name);
  if (!f) throw xbase::Error(xbase::ErrorKind::UndefinedName, "Field not found:", name);
  return *f;
}

namespace {
const xbase::FieldInfo* needed(xbase::WorkArea& area, const char* name) { return &required_field(area, name); }
}  // namespace

ChosenDisks::ChosenDisks(core::State& st)
    : disks(st.ws.area(core::Area::Disks)), lines(st.ws.area(core::Area::FileLines)) {
  TNUM_ = needed(disks, "TNUM");
  TITLE_ = needed(disks, "TITLE");
  CODE_ = needed(disks, "CODE");
  RMK_ = needed(disks, "RMK");
  RMK2_ = needed(disks, "RMK2");
  FREE_ = needed(disks, "FREE");
  FLAG_ = needed(disks, "FLAG");
  disk_COUNT_ = needed(disks, "COUNT");
  L1_ = needed(lines, "L1");
  line_COUNT_ = needed(lines, "COUNT");
  same_width_ = disk_COUNT_->def.length == line_COUNT_->def.length && disk_COUNT_->def.decimals == line_COUNT_->def.decimals;
}

long ChosenDisks::disk_count() const {
  return std::lround(xbase::parse_number(xbase::field_bytes(disks.record(), *disk_COUNT_)));
}

long ChosenDisks::seek_lines() {
  sought_ = disk_count();
  // A copy, because field_bytes looks into the current record, which changes when the disk table
  // moves on.
  sought_bytes_ = xbase::field_bytes(disks.record(), *disk_COUNT_);
  lines.seek(xbase::Value::number(static_cast<double>(sought_)));
  return sought_;
}

bool ChosenDisks::on_line_of_disk() const {
  if (lines.eof()) return false;
  const std::string_view count = xbase::field_bytes(lines.record(), *line_COUNT_);
  // Equal bytes settle it without parsing. Unequal bytes do not prove another disk, so the numbers
  // are compared as well.
  if (same_width_ && count == sought_bytes_) return true;
  return std::lround(xbase::parse_number(count)) == sought_;
}

}  // namespace print
