#include "print/chosen_disks.h"

#include "core/state.h"

namespace print {

ChosenDisks::ChosenDisks(core::State& st)
    : disks(st.ws.area(core::Area::Disks)),
      lines(st.ws.area(core::Area::FileLines)),
      disk_layout_(disks),
      line_layout_(lines),
      same_disk_(disk_layout_, line_layout_) {}

long ChosenDisks::seek_lines() {
  const long count = same_disk_.set(disk());
  lines.seek(xbase::Value::number(static_cast<double>(count)));
  return count;
}

}  // namespace print
