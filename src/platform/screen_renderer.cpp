#include "platform/screen_renderer.h"

#include <cstdlib>

namespace platform {

namespace {
// DOS colour order (black, blue, green, cyan, red, magenta, brown, white)
// to the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foreground_sgr(int colour) { return (colour & 8 ? 90 : 30) + kAnsiOrder[colour & 7]; }
int background_sgr(int colour) { return (colour & 8 ? 100 : 40) + kAnsiOrder[colour & 7]; }
}  // namespace

CanvasPlace place_canvas(int term_rows, int term_cols) {
  if (term_rows < kRows || term_cols < kCols) return {};
  return {true, (term_rows - kRows) / 2, (term_cols - kCols) / 2};
}

std::string small_terminal_notice(int term_rows, int term_cols) {
  std::string text = "Vellix needs 80 x 25; this terminal is " + std::to_string(term_cols) + " x " +
                     std::to_string(term_rows) + ".";
  if (term_cols < 1 || term_rows < 1) return "\x1b[0m\x1b[H\x1b[2J";
  if (static_cast<int>(text.size()) > term_cols) text = "needs 80 x 25";
  if (static_cast<int>(text.size()) > term_cols) text.resize(term_cols);
  int col = (term_cols - static_cast<int>(text.size())) / 2;
  return "\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[" + std::to_string(term_rows / 2 + 1) + ";" +
         std::to_string(col + 1) + "H" + text;
}

std::string sgr_for(Attr attr) {
  std::string sgr = "0;";
  if (attr & 0x80) sgr += "5;";
  sgr += std::to_string(foreground_sgr(attr & 0x0F)) + ";" + std::to_string(background_sgr((attr >> 4) & 0x07));
  return sgr;
}

std::string sgr_without_colour(Attr attr, int plain_background) {
  std::string sgr = "0";
  if (attr & 0x80) sgr += ";5";
  if (((attr >> 4) & 0x07) != plain_background) sgr += ";7";
  return sgr;
}

bool no_colour_wanted() {
  const char* value = std::getenv("NO_COLOR");
  return value && *value;
}

namespace {

// The background most cells of the screen have; the lowest of a tie.
int most_common_background(const Screen& screen) {
  int count[8] = {};
  for (const Cell& cell : screen.cells()) ++count[(cell.attr >> 4) & 0x07];
  int most = 0;
  for (int b = 1; b < 8; ++b)
    if (count[b] > count[most]) most = b;
  return most;
}

}  // namespace

void ScreenRenderer::move_to(std::string& out, int row, int col) {
  if (row == terminal_row_ && col == terminal_col_) return;
  out += "\x1b[";
  out += std::to_string(canvas_.top + row + 1);
  out += ';';
  out += std::to_string(canvas_.left + col + 1);
  out += 'H';
  terminal_row_ = row;
  terminal_col_ = col;
}

void ScreenRenderer::set_attr(std::string& out, Attr attr) {
  if (terminal_attr_ == attr) return;
  out += "\x1b[";
  out += no_colour_ ? sgr_without_colour(attr, plain_background_) : sgr_for(attr);
  out += 'm';
  terminal_attr_ = attr;
}

void ScreenRenderer::show_note(std::string& out) {
  std::string text = note_.substr(0, kCols);
  text.resize(kCols, ' ');
  move_to(out, 0, 0);
  set_attr(out, 0x70);  // black on white, apart from anything the program draws
  out += text;
  terminal_row_ = terminal_col_ = -1;
  note_.clear();
  note_on_row0_ = true;
}

void ScreenRenderer::drop_note_if_row0_changed(const Screen& screen) {
  // The front buffer keeps what the program had on row 0 under the note;
  // the first change there draws the whole row anew, and the note is gone.
  const auto& cells = screen.cells();
  for (int c = 0; c < kCols; ++c) {
    if (cells[static_cast<size_t>(c)] == front_[static_cast<size_t>(c)]) continue;
    for (int k = 0; k < kCols; ++k) front_[static_cast<size_t>(k)] = Cell{0, 0xFF};
    note_on_row0_ = false;
    return;
  }
}

std::string ScreenRenderer::render(const Screen& screen, int term_rows, int term_cols) {
  std::string out;
  if (term_rows != terminal_rows_ || term_cols != terminal_cols_) front_valid_ = false;
  if (no_colour_) {
    const int plain = most_common_background(screen);
    if (plain != plain_background_) front_valid_ = false;
    plain_background_ = plain;
  }
  if (!front_valid_) {
    terminal_rows_ = term_rows;
    terminal_cols_ = term_cols;
    canvas_ = place_canvas(term_rows, term_cols);
    terminal_row_ = terminal_col_ = -1;
    terminal_attr_ = -1;
    terminal_cursor_shown_ = -1;
    if (!canvas_.fits) {
      // Nothing of the canvas can be shown; the next frame after a resize
      // draws it whole.
      terminal_cursor_shown_ = 0;
      front_valid_ = true;
      return small_terminal_notice(term_rows, term_cols);
    }
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    terminal_cursor_shown_ = 0;
  } else if (!canvas_.fits) {
    return out;
  }

  if (note_on_row0_) {
    if (front_valid_) drop_note_if_row0_changed(screen);
    else note_on_row0_ = false;
  }
  const auto& cells = screen.cells();
  bool hid_cursor = false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      const Cell& cell = cells[r * kCols + c];
      Cell& shown = front_[r * kCols + c];
      if (front_valid_ && cell == shown) continue;
      if (!hid_cursor && terminal_cursor_shown_ != 0) {
        // The cursor would flicker along the changed cells otherwise.
        out += "\x1b[?25l";
        terminal_cursor_shown_ = 0;
      }
      hid_cursor = true;
      move_to(out, r, c);
      set_attr(out, cell.attr);
      out += charset_.glyph(cell.ch);
      shown = cell;
      // After the last column the terminal's cursor position is not to be
      // trusted (pending wrap), so the next cell moves explicitly.
      terminal_col_ = c + 1 < kCols ? c + 1 : -1;
      if (terminal_col_ < 0) terminal_row_ = -1;
    }
  }
  front_valid_ = true;
  if (!note_.empty()) show_note(out);

  bool show_cursor = screen.cursor_shown();
  int row = screen.cursor_row(), col = screen.cursor_col();
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) show_cursor = false;
  if (show_cursor) {
    move_to(out, row, col);
    if (terminal_cursor_shown_ != 1) {
      out += "\x1b[?25h";
      terminal_cursor_shown_ = 1;
    }
  } else if (terminal_cursor_shown_ != 0) {
    out += "\x1b[?25l";
    terminal_cursor_shown_ = 0;
  }
  return out;
}

}  // namespace platform
