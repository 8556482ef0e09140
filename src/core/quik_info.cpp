/*
 * Saves the screen, draws the tip box over it, waits for a key, then resets the normal colours and
 * restores the saved screen.
 */
#include "core/quik_info.h"

#include <string>

#include "core/boxes.h"
#include "core/colours.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

void HELP(State& st) {
  platform::Screen& screen = st.con.screen();
  const platform::Screen::Saved saved = screen.save();
  set_colour(st, quik_info_colour_string(st));
  box(st, 1, 1, 10, 42);
  shadow(st, 1, 1, 10, 42, shade::Light);
  blank(st, 2, 2, 40);
  blank(st, 9, 2, 40);
  // Centred on column 21: 21 - (11 + 1) / 2 = 15.
  say(st, 1, centre_col(11, 0, 21), "}Quik Info{");
  say(st, 10, centre_col(25, 0, 21), "}Hit Any Key To Continue{");
  const std::string* lines[] = {&st.T1, &st.T2, &st.T3, &st.T4, &st.T5, &st.T6};
  for (int i = 0; i < 6; ++i) {
    // Cut or padded to exactly 40 columns, so a short tip still covers what lay beneath.
    std::string line = lines[i]->substr(0, 40);
    line.resize(40, ' ');
    say(st, 3 + i, 2, line);
  }
  // Its own wait: a second F1 just closes the popup.
  st.con.wait_key();
  set_normal_colours(st);
  screen.restore(saved);
}

}  // namespace core
