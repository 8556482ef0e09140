// The Catalog: for each chosen disk a header, every stored file line and
// the space summary, in pages broken only after file lines.
#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "core/settings.h"
#include "core/state.h"
#include "print/chosen_disks.h"
#include "print/disk_lines_ahead.h"
#include "print/print_job.h"
#include "print/printer_sequences.h"
#include "print/report_layout.h"
#include "print/reports.h"
#include "xbase/errors.h"

namespace print {

namespace {

constexpr int kFirstLine = 5;  // the line counter after a page heading
constexpr int kFooterBlanks = 9;
// Threads that find the lines of the disks ahead, beside this one and the
// one that writes the file.
constexpr unsigned kMostFinders = 3;

// The finders a Catalog gets: none when the workspace scans on one thread
// (every line then walked here), the file-line area has no index to seek
// in, or it has a filter (which only this thread's workspace can
// evaluate).
std::unique_ptr<DiskLinesAhead> lines_ahead(core::State& st, ChosenDisks& disks) {
  const unsigned threads = std::min(kMostFinders, st.ws.scan_threads() - 1);
  if (threads == 0 || disks.lines.index_count() == 0 || !disks.lines.filter_text().empty()) return nullptr;
  try {
    return std::make_unique<DiskLinesAhead>(disks.lines, disks.disk_layout(), st.ws.deleted_hidden(), threads);
  } catch (const xbase::Error&) {
    return nullptr;  // the files would not open again: the walk here meets what is wrong with them
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had: the lines are walked here
  }
}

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
  // After each file line: a new page once this one is full.
  auto after_line = [&] {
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
  };
  auto header = [&](const core::DiskRecord& disk) {
    job.line(layout::catalog_disk_line(disk.number(), disk.title(), disk.code()));
    job.line(layout::kCatalogRemarks);
    job.line(disk.remark());
    job.line(disk.second_remark());
    job.new_line();
    job.line(layout::kCatalogFiles);
    line += 6;
  };
  // The lines the area stands on, as long as they are the disk's.
  bool stopped = false;
  auto walk_lines = [&] {
    while (disks.on_line_of_disk() && !(stopped = job.stop_pending())) {
      job.line(disks.line().text());
      ++line;
      disks.lines.skip();
      after_line();
    }
  };

  // With finders, the disks are read ahead of the one printed (their
  // records copied, and their numbers kept here) and their lines found
  // meanwhile.
  // A fault of the disk table met while reading ahead is thrown where the
  // report reaches it: after the last disk read before it.
  const std::unique_ptr<DiskLinesAhead> ahead = lines_ahead(st, disks);
  std::deque<uint32_t> coming;
  std::exception_ptr disks_fault;
  auto read_ahead = [&] {
    try {
      while (!disks_fault && ahead->wants_more() && !disks.disks.eof()) {
        ahead->ask(std::string_view(disks.disks.record(), disks.disks.table().record_length()));
        coming.push_back(disks.disks.recno());
        disks.disks.skip();
      }
    } catch (const xbase::Error&) {
      disks_fault = std::current_exception();
    }
  };
  auto more_disks = [&] { return ahead ? !coming.empty() : !disks.disks.eof(); };

  // The disk printed, its lines found ahead.
  auto lines_found_ahead = [&] {
    const DiskLinesAhead::Lines found = ahead->take();
    const core::DiskRecord disk(disks.disk_layout(), found.record().data());
    const DiskLinesAhead::Found& how = found.found();
    if (how.at_seek) std::rethrow_exception(how.fault);
    st.FILME = how.walk_here ? disks.seek_lines(disk) : disk.count();
    header(disk);
    for (size_t i = 0; i < found.size() && !(stopped = job.stop_pending()); ++i) {
      job.line(found.text(i));
      ++line;
      if (how.fault && i + 1 == found.size()) std::rethrow_exception(how.fault);
      after_line();
    }
    if (stopped) return;
    if (how.fault) std::rethrow_exception(how.fault);
    if (how.next_recno != 0) disks.go_on_at(disk, how.next_recno);
    if (how.next_recno != 0 || how.walk_here) walk_lines();
    if (!stopped) job.line(disk.space_summary());
  };
  auto lines_walked_here = [&] {
    st.FILME = disks.seek_lines();
    header(disks.disk());
    walk_lines();
    if (!stopped) job.line(disks.disk().space_summary());
  };

  // However the report ends, the disk area stands where it would without
  // reading ahead: on the disk printed last.
  auto put_back = [&] {
    if (!coming.empty()) disks.disks.go_to(coming.front());
  };
  try {
    if (ahead) read_ahead();
    while (more_disks() && !(stopped = job.stop_pending())) {
      if (ahead) {
        lines_found_ahead();
      } else {
        lines_walked_here();
      }
      if (stopped) break;
      job.new_line();
      job.new_line();
      line += 3;
      if (ahead) {
        coming.pop_front();
        read_ahead();
        if (coming.empty() && disks_fault) std::rethrow_exception(disks_fault);
      } else {
        disks.disks.skip();
      }
      if (!more_disks()) end_page(line);
      job.pause_check();
    }
  } catch (...) {
    try {
      put_back();
    } catch (const xbase::Error&) {
      // the first fault is the one to report
    }
    throw;
  }
  put_back();
}

}  // namespace print
