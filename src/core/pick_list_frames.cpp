#include "core/pick_list_frames.h"

#include "core/boxes.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

platform::Screen::Saved pick_list_background(State& st) {
  clear_screen(st);
  for (int row = 0; row <= 23; ++row) repeat(st, row, 0, 80, shade::Dark);
  return st.con.screen().save();
}

void pick_list_boxes(State& st) {
  box(st, 1, 10, 18, 37);
  box(st, 1, 42, 18, 69);
  // Side shadows only: the panel under the boxes covers the rows below.
  for (int row = 2; row <= 17; ++row) {
    repeat(st, row, 38, 2, shade::Medium);
    repeat(st, row, 70, 2, shade::Medium);
  }
}

void pick_list_panel(State& st, std::string_view title) {
  box(st, 18, 3, 21, 76);
  // Where the list boxes' sides meet the panel's top.
  for (int col : {10, 37, 42, 69}) repeat(st, 18, col, 1, 202);
  blank(st, 19, 4, 72);
  blank(st, 20, 4, 72);
  shadow(st, 18, 3, 21, 76, shade::Medium);
  say_centred(st, 21, title);
  say(st, 19, 18, "Highlight Option With ");
  say(st, 19, 40, "\x18 Or \x19 And Press \x11\xD9");
  say(st, 20, 25, "PageDown=Next Page    ESC=Exit");
}

}  // namespace core
