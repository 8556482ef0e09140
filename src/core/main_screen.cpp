#include "core/main_screen.h"

#include <string>

#include "core/boxes.h"
#include "core/colours.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace core {

namespace {

// The menu hint many lists show: arrows up and down, Enter.
constexpr std::string_view kHint = "   Highlight Option With \x18 Or \x19 And Press \x11\xD9";

// Side shadow only: the main menu draws the lower shadow rows itself.
void side_shadow(State& st, int top, int bottom, int right) {
  for (int row = top + 1; row <= bottom; ++row) repeat(st, row, right + 1, 2, shade::Light);
}

}  // namespace

void OPN(State& st) {
  for (int row = 0; row <= 23; ++row) repeat(st, row, 0, 80, shade::Dark);

  box(st, 1, 28, 5, 76);
  shadow(st, 1, 28, 5, 76, shade::Light);
  for (int row = 2; row <= 4; ++row) blank(st, row, 29, 47);
  say(st, 2, 29, kHint);
  say(st, 3, 29, "Or Enter The First Letter Of The Option Desired");
  say(st, 4, 50, "ESC=Exit");

  box(st, 16, 54, 21, 76);
  shadow(st, 16, 54, 21, 76, shade::Light);
  say(st, 17, 55, "       Vellix        ");
  say(st, 18, 55, " Catalogues Of Vosks ");
  say(st, 19, 55, "  For The NDOS Shell ");
  say(st, 20, 55, " (c) Quorvane Systems");

  set_normal_colours(st);
  box(st, 1, 1, 8, 14);
  side_shadow(st, 1, 8, 14);
  box(st, 17, 1, 20, 16);
  side_shadow(st, 17, 20, 16);
}

}  // namespace core
