#include "platform/line_output.h"

#include <cstring>

#include "base/files.h"
#include "platform/printer.h"
#include "platform/spooled_output.h"

namespace platform {

LineOutput::LineOutput(Screen& screen, Printer* printer) : screen_(screen), printer_device_(printer) {}

LineOutput::~LineOutput() { abandon_alternate(); }

JobResult LineOutput::release_printer() { return printer_device_ ? printer_device_->release() : JobResult{}; }

void LineOutput::alternate_write_failed(int error_number, const std::string& what) {
  alternate_failed_ = true;
  error_number_ = error_number;
  error_ = what;
}

namespace {

// Pieces waiting for the alternate file's writes at most, beside the one
// being written and the one being filled.
constexpr size_t kWaitingPieces = 2;

}  // namespace

bool LineOutput::open_alternate(const std::filesystem::path& path) {
  close_alternate();
  alternate_failed_ = false;
  error_number_ = 0;
  try {
    alternate_file_ = std::make_unique<base::FileReplacement>(path);
  } catch (const base::FileError& e) {
    alternate_write_failed(e.error_number(), e.what());
    return false;
  }
  base::FileReplacement* file = alternate_file_.get();
  alternate_writes_ = std::make_unique<SpooledOutput>(
      [file](std::string_view bytes) {
        try {
          file->write(bytes);
          return 0;
        } catch (const base::FileError& e) {
          return e.error_number() != 0 ? e.error_number() : EIO;
        }
      },
      kWaitingPieces);
  alternate_buffer_.clear();
  alternate_buffer_.reserve(kFileBuffer);
  return true;
}

void LineOutput::write_alternate(std::string_view bytes) {
  alternate_writes_->write(std::string(bytes));
  take_alternate_failure();
}

void LineOutput::take_alternate_failure() {
  if (alternate_failed_) return;
  if (const int error_number = alternate_writes_->error_number(); error_number != 0)
    alternate_write_failed(error_number, base::FileError("Cannot write", alternate_file_->target(), error_number).what());
}

bool LineOutput::flush_alternate() {
  if (alternate_failed_) return false;
  alternate_writes_->write(std::move(alternate_buffer_));
  alternate_buffer_ = alternate_writes_->empty_buffer();
  alternate_buffer_.reserve(kFileBuffer);
  take_alternate_failure();
  return !alternate_failed_;
}

bool LineOutput::close_alternate() {
  if (!alternate_file_) return true;
  alternate_on_ = false;
  // The last piece by this thread when it is the only one (a short
  // report starts no thread).
  if (!alternate_failed_) {
    alternate_writes_->finish_with(std::move(alternate_buffer_));
    take_alternate_failure();
  }
  bool ok = !alternate_failed_;
  alternate_writes_.reset();  // every write made or dropped
  if (ok) {
    try {
      alternate_file_->commit();
    } catch (const base::FileError& e) {
      alternate_write_failed(e.error_number(), e.what());
      ok = false;
    }
  }
  alternate_file_.reset();  // an uncommitted replacement removes what it wrote
  return ok;
}

void LineOutput::abandon_alternate() {
  alternate_on_ = false;
  alternate_buffer_.clear();
  alternate_writes_.reset();
  alternate_file_.reset();
}

bool LineOutput::to_printer(std::string_view bytes) {
  if (!printer_on_) return true;
  if (!printer_device_) {
    error_ = "no printer";
    return false;
  }
  try {
    printer_device_->write(bytes);
  } catch (const PrinterError& e) {
    error_ = e.what();
    return false;
  }
  return true;
}

void LineOutput::to_alternate_after_flush(std::string_view first, std::string_view then) {
  if (!flush_alternate()) return;
  if (first.size() + then.size() > kFileBuffer) {  // larger than the buffer: straight to the file
    write_alternate(first);
    if (!alternate_failed_) write_alternate(then);
    return;
  }
  // The buffer is empty now and both parts fit, so this copies them and cannot come back here.
  // With 1,048,570 bytes held, a 12-byte line would pass 1,048,576, so it starts the emptied
  // buffer at offset 0.
  to_alternate(first, then);
}

void LineOutput::screen_line_break() {
  int row = screen_.cursor_row() + 1;
  if (row >= kRows) {
    // Scroll the whole screen up one row; the new bottom row is blank.
    Screen::Saved s = screen_.save();
    for (int r = 1; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = s.cells[r * kCols + c];
        screen_.put_char(r - 1, c, cell.ch, cell.attr);
      }
    screen_.fill(kRows - 1, 0, kCols, ' ', attr_);
    row = kRows - 1;
  }
  screen_.set_cursor(row, 0);
}

void LineOutput::to_screen(std::string_view text) {
  if (!console_on_) return;
  // As the machine's console does: the character in the last column takes
  // the cursor to the start of the next row.
  for (char ch : text) {
    int row = screen_.cursor_row(), col = screen_.cursor_col();
    // Control characters are drawn as cells too. The cast keeps CP437 codes above 127 positive
    // where char is signed.
    screen_.put_char(row, col, static_cast<uint8_t>(ch), attr_);
    if (col + 1 >= kCols)
      screen_line_break();
    else
      screen_.set_cursor(row, col + 1);
  }
}

bool LineOutput::write(std::string_view text) {
  if (!to_printer(text)) return false;
  to_alternate(text);
  to_screen(text);
  return true;
}

bool LineOutput::new_line() {
  if (!to_printer("\r\n")) return false;
  to_alternate("\r\n");
  if (console_on_) screen_line_break();
  return true;
}

bool LineOutput::printer_line(std::string_view text) {
  // In one piece, so that a retry repeats the whole line.
  std::string bytes = "\r\n";
  bytes.append(text);
  return to_printer(bytes);
}

void LineOutput::screen_line(std::string_view text) {
  // The break does not look at the console switch, so line() tests it before calling.
  screen_line_break();
  to_screen(text);
}

bool LineOutput::eject() { return to_printer("\f"); }

}  // namespace platform
