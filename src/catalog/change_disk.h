// Changing a catalogued disk (UPDATE, the main menu's second choice): the
// disk pick list, then either a re-read of the disk or its supplemental
// information, until the list is left with Esc.
#pragma once

namespace core {
struct State;
}

namespace catalog {

// Entered and left with the disk table's area current.
void UPDATE(core::State& st);

}  // namespace catalog
