// Utilities, the main menu's sixth choice: the Utilities menu and its nine
// tasks (indexing, file sorting, rebuilding, ghost removal, the two SetUp
// screens, Quik Info, the shell and the upgrade of Orbelt's data files).
#pragma once

namespace core {
struct State;
}

namespace utils {

// UTIL: entered and left with the disk table current; Esc returns to the
// main menu, and so does a shell that could not be started.
void UTIL(core::State& st);

// Hooks UTIL into the main menu.
void link(core::State& st);

}  // namespace utils
