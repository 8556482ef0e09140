// The whole program on the user's terminal: the program directory made
// ready and locked, the machine's parts set up, start-up and the main
// menu run, the terminal given back.
#pragma once
#include <functional>

namespace core {

struct State;

// `link_subsystems` sets the State's subsystem hooks (ADD, UPDATE, ...).
// Returns the exit status.
int run_vellix(const std::function<void(State&)>& link_subsystems);

}  // namespace core
