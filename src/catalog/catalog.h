// What the cataloguing subsystem offers the program: the main menu's
// read-disk choice, and the repair of a read that was cut short.
#pragma once

namespace core {
struct State;
}

namespace catalog {

// Hooks ADD into the State and, before start-up opens the catalogue,
// undoes a store that a killed run left unfinished.
void link(core::State& st);

}  // namespace catalog
