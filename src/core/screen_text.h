// Text placed at a row and column ("@ row, col SAY"), in the colours in
// force, and the centring rule every message follows.
#pragma once
#include <string_view>

namespace core {

struct State;

// Column of a text of `length` centred on the row: 40 - length/2 with the
// fraction of the column dropped, so an odd length starts half a column
// further left (17 characters at 31, 16 at 32). `extra` is the room a field
// after the text needs (2 or 3 where the caller says so). `middle` is the
// column of the centre of the area (21 in the Quik Info box).
constexpr int centre_col(int length, int extra = 0, int middle = 40) {
  int col = middle - (length + extra + 1) / 2;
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
