// The Quik Info popup: the six lines T1..T6 over whatever is on screen,
// until any key; the screen and colours come back exactly as they were.
#pragma once

namespace core {

struct State;

void HELP(State& st);

}  // namespace core
