// VellixFind!: the Find menu of the main menu's fifth choice, its nine
// criteria and the browsers of what they find.
#pragma once

namespace core {
struct State;
}

namespace find {

// Called with the disk table current; returns to the main menu on Esc.
void FIND(core::State& st);

// Hooks FIND into the main menu.
void link(core::State& st);

}  // namespace find
