#include "catalog/disk_records.h"

#include "xbase/work_area.h"

namespace catalog {

std::string text_of(xbase::WorkArea& area, std::string_view field) { return area.value(field).text(); }

long count_of(xbase::WorkArea& area) { return static_cast<long>(area.value("COUNT").number()); }

bool go_to_disk(xbase::WorkArea& disks, long COUNT) {
  for (disks.go_top(); !disks.eof(); disks.skip())
    if (count_of(disks) == COUNT) return true;
  return false;
}

uint32_t first_line_of(xbase::WorkArea& lines, long COUNT) {
  lines.seek(xbase::Value::number(static_cast<double>(COUNT)));
  return lines.recno();
}

uint32_t delete_lines(xbase::WorkArea& lines, long COUNT) {
  uint32_t n = 0;
  for (lines.go_to(first_line_of(lines, COUNT)); !lines.eof() && count_of(lines) == COUNT; lines.skip()) {
    lines.delete_record();
    ++n;
  }
  return n;
}

}  // namespace catalog
