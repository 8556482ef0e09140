// Erasing a disk from the catalogue (DELETE): the user picks it from the
// disk pick list, sees it on the erase screen (UNIDEL) and confirms; its
// record and all its file lines go, and the disk count is lowered, as one
// change (core::CatalogChange). The disk itself is not touched.
#pragma once
#include <cstdint>

namespace core {
struct State;
}

namespace catalog {

// Entered with the disk table's area current; left with the settings
// area current after an erase.
void DELETE(core::State& st);

// The erase screen of the disk table's current disk; `first_line` is the
// record number of its first file line.
void UNIDEL(core::State& st, uint32_t first_line);

// Removes the disk with this COUNT and all its lines for good and lowers
// FILL, as one change, in the catalogue tables open in areas 2 and 3; both
// are opened again afterwards.
void erase_disk(core::State& st, long count);

}  // namespace catalog
