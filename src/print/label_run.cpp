#include "print/label_run.h"

#include "core/state.h"
#include "core/work_areas.h"
#include "print/print_job.h"
#include "xbase/work_area.h"

namespace print {

namespace {

long count_of(const xbase::WorkArea& area) { return static_cast<long>(area.value("COUNT").number()); }

}  // namespace

void for_each_chosen_disk(core::State& st,
                          const std::function<bool(const DiskText&, const std::vector<std::string>&)>& print_disk) {
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  xbase::WorkArea& file_lines = st.ws.area(core::Area::FileLines);
  std::vector<std::string> lines;
  for (disks.go_top(); !disks.eof(); disks.skip()) {
    st.FILME = count_of(disks);
    const DiskText disk{disks.value("TNUM").text(), disks.value("TITLE").text(), disks.value("FREE").text(),
                        disks.value("RMK").text(), disks.value("RMK2").text()};
    lines.clear();
    file_lines.seek(xbase::Value::number(static_cast<double>(st.FILME)));
    for (; !file_lines.eof() && count_of(file_lines) == st.FILME; file_lines.skip())
      lines.push_back(file_lines.value("L1").text());
    if (!print_disk(disk, lines)) return;
  }
}

bool print_lines(PrintJob& job, const PrintedLines& lines) {
  for (const PrintedLine& l : lines) {
    if (l.checks.esc_before && job.stop_pending()) return false;
    if (l.form_feed)
      job.form_feed();
    else
      job.line(l.text);
    if (l.checks.pause_after) job.pause_check();
    if (l.checks.esc_after && job.stop_pending()) return false;
  }
  return true;
}

void end_run(PrintJob& job) {
  job.line(end_of_run());
  job.finish();
}

}  // namespace print
