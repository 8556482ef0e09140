// The Catalog: for each chosen disk a header, every stored file line and
// the space summary, in pages broken only after file lines.
#include "core/settings.h"
#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/print_job.h"
#include "print/printer_sequences.h"
#include "print/report_layout.h"
#include "print/reports.h"

namespace print {

namespace {

constexpr int kFirstLine = 5;  // the line counter after a page heading
constexpr int kFooterBlanks = 9;

}  // namespace

void write_catalog(core::State& st, PrintJob& job, ChosenDisks& disks) {
  const bool printer = job.to_printer();
  // A page is full once the counter reaches its limit.
  const int limit = printer ? 60 : 59;
  const std::string as_of = layout::as_of_line(core::today_text(st));
  const std::string footer = layout::footer_line(kFooterBlanks);
  const std::string code = printer ? enlarged(st) : std::string();
  auto end_page = [&](int& line) {
    for (; line <= limit; ++line) job.new_line();
    job.line(footer);
  };
  int page = 1, line = kFirstLine;
  job.new_line();
  if (printer) {
    job.line(elite(st));
  } else {
    job.new_line();
  }
  job.line(layout::page_line(page, code, layout::kCatalogTitle));
  job.line(as_of);
  job.new_line();

  bool stopped = false;
  while (!disks.disks.eof() && !(stopped = job.stop_pending())) {
    st.FILME = disks.seek_lines();
    const core::DiskRecord disk = disks.disk();
    job.line(layout::catalog_disk_line(disk.number(), disk.title(), disk.code()));
    job.line(layout::kCatalogRemarks);
    job.line(disk.remark());
    job.line(disk.second_remark());
    job.new_line();
    job.line(layout::kCatalogFiles);
    line += 6;
    while (disks.on_line_of_disk() && !(stopped = job.stop_pending())) {
      job.line(disks.line().text());
      ++line;
      disks.lines.skip();
      if (line >= limit) {
        end_page(line);
        job.form_feed();
        job.new_line();
        job.new_line();
        ++page;
        if (!printer) job.new_line();
        job.line(layout::page_line(page, code, layout::kCatalogTitle));
        job.line(as_of);
        job.new_line();
        line = kFirstLine;
      }
      job.pause_check();
    }
    if (stopped) break;
    job.line(disks.disk().space_summary());
    job.new_line();
    job.new_line();
    line += 3;
    disks.disks.skip();
    if (disks.disks.eof()) end_page(line);
    job.pause_check();
  }
}

}  // namespace print
