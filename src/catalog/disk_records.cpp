/*
 * Reads fields and finds records by COUNT in whichever area is passed in; the searches move that
 * area's current record, so callers must not count on its old position.
 */
#include "catalog/disk_records.h"

#include "xbase/work_area.h"

namespace catalog {

std::string text_of(xbase::WorkArea& area, std::string_view field) { return area.value(field).text(); }

long count_of(xbase::WorkArea& area) { return xbase::whole_number(area.value("COUNT").number()); }

bool go_to_disk(xbase::WorkArea& disks, long count) {
  for (disks.go_top(); !disks.eof(); disks.skip())
    if (count_of(disks) == count) return true;
  return false;
}

uint32_t first_line_of(xbase::WorkArea& lines, long count) {
  lines.seek(xbase::Value::number(static_cast<double>(count)));
  return lines.recno();
}

uint32_t delete_lines(xbase::WorkArea& lines, long count) {
  uint32_t n = 0;
  // The index keeps lines of equal COUNT together, so the walk can stop at the first different
  // one.
  for (lines.go_to(first_line_of(lines, count)); !lines.eof() && count_of(lines) == count; lines.skip()) {
    lines.delete_record();
    ++n;
  }
  return n;
}

}  // namespace catalog
