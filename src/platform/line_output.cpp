#include "platform/line_output.h"

#include <cerrno>
#include <cstring>

#include "platform/printer.h"

namespace platform {

LineOutput::LineOutput(Screen& screen, Printer* printer) : screen_(screen), printer_device_(printer) {}

LineOutput::~LineOutput() { close_alternate(); }

bool LineOutput::open_alternate(const std::filesystem::path& path) {
  close_alternate();
  alternate_file_ = std::fopen(path.c_str(), "wb");
  alternate_failed_ = false;
  if (!alternate_file_) {
    error_ = path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool LineOutput::close_alternate() {
  if (!alternate_file_) return true;
  bool ok = !alternate_failed_ && std::ferror(alternate_file_) == 0;
  if (std::fclose(alternate_file_) != 0) ok = false;
  alternate_file_ = nullptr;
  alternate_on_ = false;
  if (!ok) error_ = "error writing the alternate file";
  return ok;
}

bool LineOutput::to_printer(std::string_view bytes) {
  if (!printer_on_) return true;
  if (!printer_device_) {
    error_ = "no printer";
    return false;
  }
  if (!printer_device_->write(bytes)) {
    error_ = printer_device_->error();
    return false;
  }
  return true;
}

void LineOutput::to_alternate(std::string_view bytes) {
  if (!alternate_on_ || !alternate_file_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), alternate_file_) != bytes.size()) alternate_failed_ = true;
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

bool LineOutput::line(std::string_view text) {
  // Printer first, in one piece, so that a retry repeats the whole line.
  std::string bytes = "\r\n";
  bytes.append(text);
  if (!to_printer(bytes)) return false;
  to_alternate(bytes);
  if (console_on_) screen_line_break();
  to_screen(text);
  return true;
}

bool LineOutput::eject() { return to_printer("\f"); }

}  // namespace platform
