// The Listing: two lines per chosen disk, 27 disks a page.
#include "core/settings.h"
#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/print_job.h"
#include "print/printer_sequences.h"
#include "print/report_layout.h"
#include "print/reports.h"

namespace print {

namespace {

constexpr int kFirstLine = 6;   // the line counter after a page heading
constexpr int kLastLine = 59;   // a page is full once the counter reaches it
constexpr int kFooterBlanks = 9;

}  // namespace

// Starts at the table's current record, so the caller positions it; with no disk there, only the
// first heading is printed. Esc is looked for before each disk and leaves the page without blanks
// or footer.
void write_listing(core::State& st, PrintJob& job, ChosenDisks& disks) {
  const bool printer = job.to_printer();
  const std::string as_of = layout::as_of_line(core::today_text(st));
  const std::string code = printer ? enlarged(st) : std::string();
  auto heading_rest = [&] {
    job.line(as_of);
    job.line(" ");
    job.line(layout::kListingHeading);
  };
  int page = 1, line = kFirstLine;
  if (printer) {
    job.new_line();
    job.new_line();
    job.line(elite(st));
  }
  job.line(layout::page_line(page, code, layout::kListingTitle));
  heading_rest();

  while (!disks.disks.eof() && !job.stop_pending()) {
    const core::DiskRecord disk = disks.disk();
    job.line(layout::listing_line(disk.number(), disk.title(), disk.code(), disk.remark()));
    job.line(layout::listing_second_line(disk.second_remark()));
    // Moving on before the test lets eof show that the disk just printed was the last, so its page
    // is closed too.
    disks.disks.skip();
    line += 2;
    if (line >= kLastLine || disks.disks.eof()) {
      // Keeps the footer in place on a short page: one disk leaves the counter at 8 and 52 blanks
      // follow, while a full page gets none.
      for (; line <= kLastLine; ++line) job.line(" ");
      job.line(layout::footer_line(kFooterBlanks));
      ++page;
      if (!disks.disks.eof()) {
        if (printer) {
          job.form_feed();
          job.new_line();
          job.new_line();
          job.line(elite(st) + layout::page_line(page, code, layout::kListingTitle));
        } else {
          job.line(layout::page_line(page, code, layout::kListingLaterFileTitle));
        }
        line = kFirstLine;
        heading_rest();
      }
    }
    job.pause_check();
  }
}

}  // namespace print
