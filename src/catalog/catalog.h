// What the cataloguing subsystem offers the program: the main menu's
// choices that read, change and erase disks.
#pragma once

namespace core {
struct State;
}

namespace catalog {

// Hooks ADD, UPDATE and DELETE into the State.
void link(core::State& st);

}  // namespace catalog
