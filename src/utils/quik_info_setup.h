// Quik Info SetUp: the six lines of the F1 popup typed on a screen with
// the popup's own box, so they stand where F1 will show them.
#pragma once

namespace core {
struct State;
}

namespace utils {

// QUIK: each line goes to the settings record (TIP1..TIP6) as it is
// left; T1..T6, which the popup shows, follow only when the form ends
// without Esc.
void QUIK(core::State& st);

}  // namespace utils
