/*
 * Finds a disk's lines by seeking on its COUNT and noting that disk, so that later line tests
 * compare against it.
 */
#include "print/chosen_disks.h"

#include "core/state.h"
#include "xbase/value.h"

namespace print {

DiskLinesWalk::DiskLinesWalk(xbase::WorkArea& lines, const core::DiskLayout& disk_layout)
    : lines_(lines), line_layout_(lines), same_disk_(disk_layout, line_layout_) {}

long DiskLinesWalk::seek(const core::DiskRecord& disk) {
  const long count = same_disk_.set(disk);
  lines_.seek(xbase::Value::number(static_cast<double>(count)));
  return count;
}

void DiskLinesWalk::go_on_at(const core::DiskRecord& disk, uint32_t recno) {
  // No seek happens here, so the disk must be noted separately; otherwise on_line() would still
  // test against the one sought before.
  same_disk_.set(disk);
  lines_.go_to(recno);
}

ChosenDisks::ChosenDisks(core::State& st)
    : disks(st.ws.area(core::Area::Disks)),
      lines(st.ws.area(core::Area::FileLines)),
      disk_layout_(disks),
      walk_(lines, disk_layout_) {}

}  // namespace print
