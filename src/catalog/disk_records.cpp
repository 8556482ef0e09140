/*
 * Finds, marks and appends the records tied together by one COUNT: the disk table is scanned
 * record by record, while the file-line table is reached by an index seek.
 */
#include "catalog/disk_records.h"

#include "xbase/work_area.h"

namespace catalog {

bool go_to_disk(const core::DiskArea& disks, long count) {
  xbase::WorkArea& area = disks.area();
  for (area.go_top(); !area.eof(); area.skip())
    if (disks.current().count() == count) return true;
  return false;
}

uint32_t first_line_of(xbase::WorkArea& lines, long count) {
  lines.seek(xbase::Value::number(static_cast<double>(count)));
  return lines.recno();
}

uint32_t delete_lines(const core::LineArea& lines, long count) {
  xbase::WorkArea& area = lines.area();
  uint32_t n = 0;
  // The index keeps equal COUNTs together, so the walk can stop at the first other one; a COUNT
  // without lines gives 0.
  for (area.go_to(first_line_of(area, count)); !area.eof() && lines.current().count() == count; area.skip()) {
    area.delete_record();
    ++n;
  }
  return n;
}

void append_lines(xbase::WorkArea& lines, const std::vector<std::string>& texts, long count,
                  const std::function<void()>& after_each) {
  const core::LineLayout layout(lines);
  core::RecordBuilder<core::LineLayout> line(lines.table(), layout);
  lines.hold_index_pages();
  core::AppendBatch batch(lines);
  for (const std::string& text : texts) {
    batch.add(line.set(core::LineField::Text, text).set(core::LineField::Count, int64_t{count}).bytes());
    if (after_each) after_each();
  }
  // The batch is finished first, so the last records are in before the held index pages are
  // written.
  batch.finish();
  lines.write_held_index_pages();
}

}  // namespace catalog
