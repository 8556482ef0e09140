/*
 * Runs one print job, to the printer or to a text file, and puts output back on the screen at its
 * end. The constructor or to_file starts a job, the writing methods pass their output through
 * core::until_printed, and finish closes the job and reports what went wrong. A job destroyed
 * before finish is released or abandoned by the destructor. Keys pressed meanwhile are kept in
 * BEE, which links esc_pending to pause_if_asked.
 */
#include "print/print_job.h"

#include <cerrno>

#include "base/files.h"
#include "base/text.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/printing_dialogs.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "platform/printer.h"

namespace print {

namespace {

constexpr std::string_view kSeeThePaperSettings = "{See paper, form and offset in platform.cfg}";

std::string lines(int count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }

// "3 lines ran past the paper's right edge", "1 line ran past the paper's
// bottom edge", or both in one sentence.
std::string overflow_warning(const platform::SheetOverflow& overflow) {
  // At least one count has to be above zero, which finish makes sure of with any(). Counts of 3
  // and 1 give "3 lines ran past the paper's right edge, 1 past its bottom edge".
  const int right = overflow.past_right_edge, bottom = overflow.past_bottom_edge;
  if (right > 0 && bottom > 0)
    return lines(right) + " ran past the paper's right edge, " + std::to_string(bottom) + " past its bottom edge";
  return lines(right > 0 ? right : bottom) + " ran past the paper's " + (right > 0 ? "right" : "bottom") + " edge";
}

void cannot_write(core::State& st, std::string_view dos_name, std::string_view why) {
  core::message_and_wait(st, "Error Writing File " + std::string(dos_name), "{" + base::title_case(why) + "}");
}

}  // namespace

bool esc_pending(core::State& st) {
  const int key = st.con.poll_key();
  // With no key waiting BEE keeps the last one, so a P read here is still there for
  // pause_if_asked, unless another key is polled first.
  if (key != 0) st.BEE = key;
  return key == platform::key::Esc;
}

PrintJob::PrintJob(core::State& st) : st_(st), out_(*st.out) {
  st_.BEE = 0;
  core::STRT(st_);
}

PrintJob::PrintJob(core::State& st, std::string file_name)
    : st_(st), out_(*st.out), file_name_(std::move(file_name)) {
  st_.BEE = 0;
}

// Gives null after telling the user why, so callers have to test the result. The job object is
// made only once the file is open, and from then on its destructor abandons the file if the job is
// not finished.
std::unique_ptr<PrintJob> PrintJob::to_file(core::State& st, std::string_view dos_name) {
  platform::LineOutput& out = *st.out;
  try {
    if (!out.open_alternate(core::resolve(st, dos_name))) {
      cannot_write(st, dos_name, base::reason(out.error_number()));
      return nullptr;
    }
  } catch (const platform::DriveError& e) {
    cannot_write(st, dos_name, e.what());
    return nullptr;
  }
  std::unique_ptr<PrintJob> job(new PrintJob(st, std::string(dos_name)));
  core::message_window(st, "Writing File", "{Press ESC To Abort}");
  out.set_console(false);
  out.set_printer(false);
  out.set_alternate(true);
  return job;
}

PrintJob::~PrintJob() {
  if (finished_) return;
  platform::LineOutput& out = *st_.out;
  if (to_printer()) out.release_printer();
  else out.abandon_alternate();
  to_screen();
}

void PrintJob::to_screen() {
  platform::LineOutput& out = *st_.out;
  out.set_printer(false);
  out.set_alternate(false);
  out.set_console(true);
}

void PrintJob::line_again(std::string_view text) {
  // The error is dealt with before the line is tried again, whereas the methods below go to
  // until_printed with their first attempt.
  core::PRINT_ERROR(st_);
  core::until_printed(st_, [&] { return out_.line(text); });
}

void PrintJob::write(std::string_view text) {
  core::until_printed(st_, [&] { return st_.out->write(text); });
}

void PrintJob::new_line() {
  core::until_printed(st_, [&] { return st_.out->new_line(); });
}

void PrintJob::form_feed() {
  // A file job ignores form feeds, so a report may ask for them without knowing where it prints.
  if (to_printer()) core::until_printed(st_, [&] { return st_.out->eject(); });
}

void PrintJob::pause_if_asked() {
  if (st_.BEE == 'P' || st_.BEE == 'p') core::PAWS(st_);
}

void PrintJob::finish() {
  platform::LineOutput& out = *st_.out;
  // Set before anything is closed, so the destructor does not release or abandon the output a
  // second time.
  finished_ = true;
  if (to_printer()) {
    const platform::JobResult job = out.release_printer();
    to_screen();
    // A failed job is reported alone; lines that ran over the paper's edges are mentioned only
    // when the whole job was taken.
    if (!job.ok()) core::message_and_wait(st_, "The Printer Did Not Take The Whole Job", "{" + job.error + "}");
    else if (job.overflow.any()) core::message_and_wait(st_, overflow_warning(job.overflow), kSeeThePaperSettings);
    return;
  }
  // Character 26, the DOS end-of-file mark, has to be written while the file is still open and
  // selected.
  write("\x1a");
  const bool written = out.close_alternate();
  to_screen();
  if (!written) cannot_write(st_, file_name_, base::reason(out.error_number()));
}

}  // namespace print
