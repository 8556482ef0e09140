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

// The prompts of the menu bar, numbered as the menu numbers its choices.
enum class BarPrompt : int { None = 0, Primary, Secondary, Top, Prev, Next, End };

// Draws the key line on rows 22 and 23 and returns the key that ended it
// (also kept in BEE). With a mouse, `bar_choice` becomes the prompt chosen
// (None for Esc); the highlight starts on prompt `start` and a key of
// `end_keys` ends the choice as Enter does. Without a mouse the key is
// waited for without echo and `bar_choice` is left as it was.
int disk_screen_keys(State& st, BarPrompt& bar_choice, BarPrompt start, std::initializer_list<int> end_keys = {});

}  // namespace core
