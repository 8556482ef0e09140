// Reading a disk into the catalogue (ADD): the shell lists the read drive,
// the listing becomes the disk's staged records, the user numbers and
// describes it, and the disk is stored with its lines.
#pragma once

namespace core {
struct State;
}

namespace catalog {

// Called with the disk table's area current, which it is again on return.
// True when a disk record was added. ANS holds the "Another?" answer,
// unchanged after the early returns (failed shell, no files). USED may
// have changed; the caller stores it.
bool ADD(core::State& st);

}  // namespace catalog
