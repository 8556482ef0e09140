/*
 * Draws the frame of a disk's screens and, in a separate step, the key line that waits for the
 * user. M_SET_ON picks the form of that line: a menu whose choice goes to bar_choice, or two lines
 * of legends and a plain key wait.
 */
#include "core/disk_screen_frame.h"

#include "core/boxes.h"
#include "core/key_wait.h"
#include "core/menu.h"
#include "core/mouse/mouse_module.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

void disk_screen_frame(State& st, std::string_view title, bool clear_key_rows) {
  box(st, 1, 0, 24, 79);
  say_centred(st, 1, title);
  say(st, 21, 1, st.LINE1);
  if (clear_key_rows) {
    blank(st, 22, 2, 65);
    blank(st, 23, 2, 65);
  }
}

int disk_screen_keys(State& st, BarPrompt& bar_choice, BarPrompt start, std::initializer_list<int> end_keys) {
  if (M_SET_ON(st)) {
    blank(st, 22, centre_col(30), 30);
    // The prompts must be added in the order of BarPrompt, because the menu's number is cast
    // straight to it: PREV, added fourth, comes back as 4.
    Menu menu(st);
    menu.prompt(22, 15, "Primary Screen");
    menu.prompt(22, 48, "Secondary Screen");
    say_centred(st, 23, "   ESC=Exit   ");
    menu.prompt(23, 10, "TOP");
    menu.prompt(23, 20, "PREV");
    menu.prompt(23, 55, "NEXT");
    menu.prompt(23, 66, "END");
    bar_choice = static_cast<BarPrompt>(menu.choose(static_cast<int>(start), end_keys));
    return st.BEE;
  }
  say_centred(st, 22, "\x18 = Primary Screen   \x19 = Secondary Screen");
  say_centred(st, 23, "ESC=Exit  Home=Top  PageUp=Prev  PageDown=Next  End=End");
  st.BEE = inkey_wait(st);
  return st.BEE;
}

}  // namespace core
