// The splash screen, shown at start-up and again on the way out.
#pragma once

namespace core {

struct State;

void LOGO(State& st);

}  // namespace core
