// The line output stream: text written line by line (xBase "?" and "??"),
// as opposed to text placed at a row and column. Three switches decide
// where it goes: the console (the screen at the cursor, scrolling up at the
// bottom), the printer, and the alternate file. Text is CP437 bytes.
//
// The printer is written first: when it fails, nothing of that call has gone
// anywhere else and the call returns false, so the caller can ask
// "Retry?" and make exactly the same call again without doubling the
// output on the screen or in the alternate file.
//
// The alternate file is written beside its name and takes the place of any
// file of that name only when it is closed whole: a report that fails half
// way (a full disk) leaves the old file as it was. Its writes are made by a
// thread of their own (a SpooledOutput holding at most two pieces), so that
// a report goes on building its lines while the system takes the last
// ones; a failed write is seen at the next piece handed over.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace base {
class FileReplacement;
}

namespace platform {

class Printer;
class SpooledOutput;
struct JobResult;

class LineOutput {
 public:
  // `printer` may be null: printer output then always fails (not ready).
  LineOutput(Screen& screen, Printer* printer);
  ~LineOutput();
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // SET CONSOLE, SET PRINT, SET ALTERNATE ON/OFF.
  void set_console(bool on) { console_on_ = on; }
  void set_printer(bool on) { printer_on_ = on; }
  void set_alternate(bool on) { alternate_on_ = on; }
  bool console() const { return console_on_; }
  bool printer() const { return printer_on_; }
  // The printer written to from now on (null: none, every print fails).
  void set_printer_device(Printer* printer) { printer_device_ = printer; }
  // Ends the printer's job (see Printer::release); all well without a
  // printer.
  JobResult release_printer();

  // The colour console output is written in.
  void set_attr(Attr attr) { attr_ = attr; }

  // SET ALTERNATE TO file: the text goes to a new file beside `path` (an
  // open one is closed first); `path` itself is untouched until
  // close_alternate(). False, with `error()` and `error_number()`, when the
  // new file cannot be created (a read-only directory, say).
  bool open_alternate(const std::filesystem::path& path);
  // SET ALTERNATE TO: the new file, flushed, takes the place of `path`.
  // False when any write to it failed (a full disk, say) or it could not
  // be put in place: it is removed then, and `path` keeps what it held.
  bool close_alternate();
  // The new file removed unused: `path` keeps what it held. A file still
  // open when the stream is destroyed goes the same way.
  void abandon_alternate();
  bool alternate_open() const { return alternate_file_ != nullptr; }
  // A write to the alternate file has failed since it was opened.
  bool alternate_failed() const { return alternate_failed_; }

  // "??": the text at the current position. False when the printer is on
  // and not ready (nothing was written anywhere then).
  bool write(std::string_view text);
  // "?" without text: a line break (CR LF to printer and file; on the
  // screen the cursor goes to column 0 of the next row, the rows scroll up
  // at the bottom).
  bool new_line();
  // "? text": a line break, then the text. Here in the header: a report
  // writes a million of them.
  bool line(std::string_view text) {
    if (printer_on_ && !printer_line(text)) return false;  // the printer first
    to_alternate("\r\n", text);
    if (console_on_) screen_line(text);
    return true;
  }
  // EJECT: a form feed to the printer, when printer output is on.
  bool eject();

  // Why the last call that answered false failed.
  const std::string& error() const { return error_; }
  // The errno of the alternate file's last failure, 0 when none.
  int error_number() const { return error_number_; }

 private:
  bool to_printer(std::string_view bytes);
  // The alternate file is written in pieces of this size: a report of many
  // megabytes costs the system less in large writes than in small ones.
  static constexpr size_t kFileBuffer = 1 << 20;

  // Both, one after the other, when the alternate file takes text.
  void to_alternate(std::string_view first, std::string_view then = {}) {
    if (!alternate_on_ || !alternate_file_ || alternate_failed_) return;
    if (alternate_buffer_.size() + first.size() + then.size() > kFileBuffer)
      return to_alternate_after_flush(first, then);
    alternate_buffer_.append(first);
    alternate_buffer_.append(then);
  }
  void to_alternate_after_flush(std::string_view first, std::string_view then);
  bool printer_line(std::string_view text);
  void screen_line(std::string_view text);
  bool flush_alternate();
  void write_alternate(std::string_view bytes);
  // A write of the alternate file that failed since the last look, taken
  // as alternate_failed() with its errno and words.
  void take_alternate_failure();
  void alternate_write_failed(int error_number, const std::string& what);
  void to_screen(std::string_view text);
  void screen_line_break();

  Screen& screen_;
  Printer* printer_device_;  // null: no printer
  bool console_on_ = true, printer_on_ = false, alternate_on_ = false;
  Attr attr_ = 0x07;  // the colour of console output
  std::unique_ptr<base::FileReplacement> alternate_file_;  // open from SET ALTERNATE TO file
  // What writes it, on a thread of its own; made and ended with it.
  std::unique_ptr<SpooledOutput> alternate_writes_;
  // The alternate file's next bytes, handed to its writes in pieces of up
  // to kFileBuffer (a text larger than that goes as it is).
  std::string alternate_buffer_;
  bool alternate_failed_ = false;  // a write to it failed since it was opened
  std::string error_;
  int error_number_ = 0;
};

}  // namespace platform
