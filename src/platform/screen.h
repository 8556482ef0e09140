// The 80 x 25 text screen: cells of one CP437 character and one attribute
// byte, a cursor, and whole-screen save and restore.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;

// DOS attribute byte: foreground in bits 0-3 (bit 3 bright), background in
// bits 4-6, blink in bit 7. Colours in DOS order: 0 black, 1 blue, 2 green,
// 3 cyan, 4 red, 5 magenta, 6 brown, 7 white (8-15 the bright ones).
using Attr = uint8_t;
constexpr Attr make_attr(int fg, int bg, bool blink = false) {
  return static_cast<Attr>((fg & 0x0F) | ((bg & 0x07) << 4) | (blink ? 0x80 : 0));
}

struct Cell {
  uint8_t ch = ' ';
  Attr attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  using Cells = std::array<Cell, kRows * kCols>;

  Screen() { clear(0x07); }

  // Writes text (CP437 bytes) from (row, col) in `attr`; what runs past
  // column 79 is cut, not wrapped. Out-of-range positions write nothing.
  void put(int row, int col, std::string_view text, Attr attr);
  void put_char(int row, int col, uint8_t ch, Attr attr);
  void fill(int row, int col, int count, uint8_t ch, Attr attr);
  void clear(Attr attr);

  // `row` and `col` must lie on the screen.
  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }
  // The characters of one row (or part of it) as text, for tests and checks.
  std::string text(int row, int col = 0, int count = kCols) const;

  void set_cursor(int row, int col) { cursor_row_ = row; cursor_col_ = col; }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void show_cursor(bool on) { cursor_on_ = on; }
  bool cursor_shown() const { return cursor_on_; }

  // Whole-screen copies, characters and colours, restored exactly.
  struct Saved {
    Cells cells;
    int row, col;
  };
  Saved save() const { return {cells_, cursor_row_, cursor_col_}; }
  void restore(const Saved& s) { cells_ = s.cells; cursor_row_ = s.row; cursor_col_ = s.col; }

  const Cells& cells() const { return cells_; }

 private:
  Cells cells_;
  int cursor_row_ = 0, cursor_col_ = 0;
  bool cursor_on_ = true;
};

}  // namespace platform
