/*
 * Writes go straight into one row-major array of cells and are clipped silently at the screen's
 * edges, so a caller may pass text that lies partly off it.
 */
#include "platform/screen.h"

#include <string>

namespace platform {

void Screen::put(int row, int col, std::string_view text, Attr attr) {
  if (row < 0 || row >= kRows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c >= kCols) break;
    // Skipped, not stopped: "abcd" put at column -2 still shows "cd" from column 0.
    if (c < 0) continue;
    cells_[row * kCols + c] = {static_cast<uint8_t>(text[i]), attr};
  }
}

void Screen::put_char(int row, int col, uint8_t ch, Attr attr) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  cells_[row * kCols + col] = {ch, attr};
}

void Screen::fill(int row, int col, int count, uint8_t ch, Attr attr) {
  for (int i = 0; i < count; ++i) put_char(row, col + i, ch, attr);
}

void Screen::clear(Attr attr) {
  cells_.fill({' ', attr});
  // Only the position is reset; a hidden cursor stays hidden.
  cursor_row_ = cursor_col_ = 0;
}

std::string Screen::text(int row, int col, int count) const {
  std::string out;
  if (row < 0 || row >= kRows) return out;
  for (int c = col; c < col + count && c < kCols; ++c) {
    if (c >= 0) out.push_back(static_cast<char>(cells_[row * kCols + c].ch));
  }
  return out;
}

}  // namespace platform
