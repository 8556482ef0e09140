// A print job: where its line output goes from its start to its end, the
// keys looked at between entries, and how it ends. Every printing run
// (reports, labels, sleeves) goes through one.
//
// Between entries (a disk, a file line, a label) a run asks
// `stop_pending()` before the entry (Esc typed: the job ends at once) and
// calls `pause_check()` after it (P or p typed while printing: PAWS). Both
// look only at keys typed since the job began: the key that answered the
// question before it (a "P" that filled the answer field) neither pauses
// nor stops it.
//
// The output retries through the printer question: a line the printer
// does not take is offered again for as long as the user answers Y (an N
// ends the program, see core::PRINT_ERROR).
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/line_output.h"

namespace core {
struct State;
}

namespace print {

// INKEY(): the key typed since the last look, if any, kept in BEE as the
// last key; true when it is Esc.
bool esc_pending(core::State& st);

class PrintJob {
 public:
  // STRT: the Printing notice, then line output to the printer only.
  explicit PrintJob(core::State& st);
  // A report file, by its DOS name ("C:VOSKLIST.TXT"): the notice
  // "Writing File" / "{Press ESC To Abort}", then line output to the file
  // only. The file is written beside its name; an old file of that name is
  // replaced only by finish(). When the file cannot be made (a read-only
  // directory, a drive that is gone) the message window says so, naming
  // the file, the key wait follows, and the answer is nullptr.
  static std::unique_ptr<PrintJob> to_file(core::State& st, std::string_view dos_name);

  // Anything but finish() on the way out (a fault, the end of the
  // program): output back to the screen, the printer released, a file
  // removed unfinished (the old one stays).
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  bool to_printer() const { return file_name_.empty(); }

  // "? text": a line break, then the text. Here in the header, as the
  // checks before and after an entry are: a report has a million lines.
  void line(std::string_view text) {
    if (!out_.line(text)) line_again(text);
  }
  // "?? text": the text where the last one ended.
  void write(std::string_view text);
  // "?": a line break alone.
  void new_line();
  // EJECT: a form feed; files get none.
  void form_feed();

  // Before each entry: Esc was typed, or the file has stopped taking text
  // (a full disk); the run ends at once and calls finish().
  bool stop_pending() {
    if (!to_printer() && out_.alternate_failed()) return true;
    return esc_pending(st_);
  }
  // After each entry, printer output only: P or p typed pauses (PAWS).
  void pause_check() {
    if (to_printer()) pause_if_asked();
  }

  // The end of the job, whole or abandoned with Esc: the printer is
  // released; a file gets its end-of-file byte (26) and takes the place of
  // the old one. A file that could not be written whole is removed, the
  // old one stays, and the message window says so, naming the file, with
  // a key wait. Line output goes to the screen again.
  void finish();

 private:
  PrintJob(core::State& st, std::string file_name);
  void to_screen();
  void line_again(std::string_view text);  // after the printer refused it
  void pause_if_asked();

  core::State& st_;
  platform::LineOutput& out_;  // the program's line output (st_.out)
  std::string file_name_;  // the DOS name; empty for the printer
  bool finished_ = false;
};

}  // namespace print
