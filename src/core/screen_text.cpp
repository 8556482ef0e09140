/*
 * Thin layer over the console's screen: text and fills go out in the State's standard colours, or
 * the input colours for say_input.
 */
#include "core/screen_text.h"

#include "core/state.h"

namespace core {

void say(State& st, int row, int col, std::string_view text) {
  st.con.screen().put(row, col, text, st.colours.standard);
}

void say_input(State& st, int row, int col, std::string_view text) {
  st.con.screen().put(row, col, text, st.colours.input);
}

int say_centred(State& st, int row, std::string_view text, int extra) {
  // With 17 characters and no extra, the column is 40 - 18 / 2 = 31.
  int col = centre_col(static_cast<int>(text.size()), extra);
  say(st, row, col, text);
  return col;
}

void repeat(State& st, int row, int col, int count, unsigned char ch) {
  st.con.screen().fill(row, col, count, ch, st.colours.standard);
}

void blank(State& st, int row, int col, int count) { repeat(st, row, col, count, ' '); }

void clear_screen(State& st) { st.con.screen().clear(st.colours.standard); }

void WIPE(State& st) {
  // Rows 0, 1 and 24 and columns 0 and 79 stay untouched.
  for (int row = 23; row >= 2; --row) blank(st, row, 1, 78);
}

}  // namespace core
