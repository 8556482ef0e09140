/*
 * Carries labels and sleeves from the disk tables to the print job. for_each_chosen_disk gathers a
 * disk's fields and file lines and hands both to a callback, whose false ends the walk;
 * print_lines returns such a false when Esc stops it. end_run prints the closing line before it
 * finishes the job, as that line still has to go out through it.
 */
#include "print/label_run.h"

#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/print_job.h"

namespace print {

void for_each_chosen_disk(core::State& st,
                          const std::function<bool(const DiskText&, const std::vector<std::string>&)>& print_disk) {
  ChosenDisks chosen(st);
  std::vector<std::string> lines;
  for (chosen.disks.go_top(); !chosen.disks.eof(); chosen.disks.skip()) {
    st.FILME = chosen.seek_lines();
    const core::DiskRecord record = chosen.disk();
    const DiskText disk{.disk_number = std::string(record.number()),
                        .title = std::string(record.title()),
                        .space_summary = std::string(record.space_summary()),
                        .remark = std::string(record.remark()),
                        .second_remark = std::string(record.second_remark())};
    // One vector is refilled for each disk, so print_disk may refer to its lines only during the
    // call.
    lines.clear();
    for (; chosen.on_line_of_disk(); chosen.lines.skip())
      lines.emplace_back(chosen.line().text());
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
