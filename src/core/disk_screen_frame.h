// The frame round a disk's screens (Change, Erase and the found-disk
// browsers) and the key line in its bottom rows, which pages from disk to
// disk: with a mouse a menu bar, without one two lines of key legends.
#pragma once
#include <initializer_list>
#include <string_view>

namespace core {

struct State;

// FRAME round rows 1 to 24 with `title` centred on row 1 and LINE1 on row
// 21; with `clear_key_rows` rows 22 and 23 are cleared from column 2 for
// 65 columns, for what the screen before left there.
void disk_screen_frame(State& st, std::string_view title, bool clear_key_rows = true);

// The prompts of the menu bar, as its choices number them (BINKY).
namespace binky {
constexpr int None = 0, Primary = 1, Secondary = 2, Top = 3, Prev = 4, Next = 5, End = 6;
}

// Draws the key line on rows 22 and 23 and returns the key that ended it
// (also kept in BEE). With a mouse, BINKY becomes the prompt chosen (0 for
// Esc); the highlight starts on prompt `start` (kept in range) and a key
// of `end_keys` ends the choice as Enter does. Without a mouse the key is
// waited for without echo and BINKY is left as it was.
int disk_screen_keys(State& st, int& BINKY, int start, std::initializer_list<int> end_keys = {});

}  // namespace core
