/*
 * Runs a report from the printer-or-file question to the finished job. The answer travels through
 * PR: printer_or_file stores it, printer_answer reads it, and start_report opens the matching job.
 * run_report joins these steps for the Listing and the Catalog, which differ only in their file
 * name and page writer.
 */
#include "print/reports.h"

#include "core/form.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"
#include "print/chosen_disks.h"
#include "print/print_job.h"

namespace print {

bool printer_or_file(core::State& st, int hint_extra) {
  constexpr std::string_view question = "{P}rinter Or {F}ile?";
  std::string answer = "P";
  // Set before the form is read, so after Esc PR still holds "P"; the return value, not PR, tells
  // that the question was abandoned.
  st.PR = xbase::Value::text(answer);
  core::WIN2(st);
  core::Form form(st);
  form.say_get(11, core::centre_col(static_cast<int>(question.size()), 2), question, answer);
  core::say_centred(st, 12, "{P or F}", hint_extra);
  if (form.read() == platform::key::Esc) return false;
  st.PR = xbase::Value::text(answer);
  return true;
}

// Anything but P or p, an empty answer included, selects the file.
bool printer_answer(const core::State& st) {
  const std::string& answer = st.PR.text();
  return !answer.empty() && (answer[0] == 'P' || answer[0] == 'p');
}

std::string report_file(std::string_view drive, std::string_view name) {
  std::string file = std::string(drive) + ":" + std::string(name);
  // Only the name is searched for a dot: drive C and CATALOG give "C:CATALOG.TXT", while a name
  // with its own extension stays as it is.
  if (name.find('.') == std::string_view::npos) file += ".TXT";
  return file;
}

std::unique_ptr<PrintJob> start_report(core::State& st, bool to_printer, std::string_view name) {
  if (to_printer) return std::make_unique<PrintJob>(st);
  return PrintJob::to_file(st, report_file(st.DD, name));
}

namespace {

using WritePages = void (*)(core::State&, PrintJob&, ChosenDisks&);

// The Listing and the Catalog: the question, the job, the pages, the end
// (a form feed on the printer, three line breaks in the file).
void run_report(core::State& st, std::string_view file_name, WritePages write_pages) {
  if (!printer_or_file(st)) return;
  std::unique_ptr<PrintJob> job = start_report(st, printer_answer(st), file_name);
  // A null job ends the report before a page is written.
  if (!job) return;
  ChosenDisks disks(st);
  write_pages(st, *job, disks);
  if (job->to_printer()) {
    job->form_feed();
  } else {
    job->new_line();
    job->new_line();
    job->new_line();
  }
  job->finish();
}

}  // namespace

void print_listing(core::State& st) { run_report(st, "VOSKLIST", write_listing); }
void print_catalog(core::State& st) { run_report(st, "CATALOG", write_catalog); }

}  // namespace print
