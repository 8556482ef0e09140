// The main screen's background: shaded rows, the hint box, the banner, and
// the frames of the menu and status boxes the main menu fills in.
#pragma once

namespace core {

struct State;

void OPN(State& st);

}  // namespace core
