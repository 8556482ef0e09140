// The work files of a listing in the program directory: BLICK.TXT, the
// shell's capture of the read drive, and BINK.ALI, the user's aliases while
// the listing runs.
#pragma once
#include <string>

namespace core {
struct State;
}

namespace catalog {

// BLICK.TXT as bytes; empty when the shell wrote none.
std::string read_capture(core::State& st);

// Both files deleted (those that are there).
void remove_listing_files(core::State& st);

}  // namespace catalog
