// Text placed at a row and column ("@ row, col SAY"), in the colours in
// force, and the centring rule every message follows.
#pragma once
#include <string_view>

namespace core {

struct State;

// Column of a text of `length` centred on the row: 40 - length/2, the
// fraction dropped. `extra` is the room a one-character field after the
// text needs (2 or 3 where the caller says so).
constexpr int centre_col(int length, int extra = 0) {
  int col = 40 - (length + extra) / 2;
  return col < 0 ? 0 : col;
}

// In the standard colours.
void say(State& st, int row, int col, std::string_view text);
// In the input colours.
void say_input(State& st, int row, int col, std::string_view text);
// Returns the column the text starts in.
int say_centred(State& st, int row, std::string_view text, int extra = 0);
// `count` characters `ch` from (row, col), standard colours.
void repeat(State& st, int row, int col, int count, unsigned char ch);
// `count` blanks from (row, col).
void blank(State& st, int row, int col, int count);
// CLEAR: the whole screen in the standard background, cursor home.
void clear_screen(State& st);

// Clears the inner screen: 78 blanks from column 1 on rows 23 up to 2.
void WIPE(State& st);

}  // namespace core
