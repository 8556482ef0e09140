// Two programs whose drive letters map the same data directory would write
// the same catalogue tables. The tables themselves are locked: a lock file
// beside them (".BASE.lock", hidden from listings, BASE the base name in
// upper case), taken before they are opened or made and held until the
// program ends, so the second program is told that the catalogue is in use
// and stops before it touches anything.
#pragma once

namespace core {

struct State;

// Takes the lock of the catalogue DD:SS names, giving up the one held for
// another catalogue (the settings may have named a new one). Held already:
// nothing happens. In use by another program: the message window says so,
// a key is waited for, and ProgramEnd (status 1, with the reason for the
// terminal once it is given back) ends the program. A lock file that cannot
// be made (a read-only data drive nobody can write to either) is no reason
// to stop: the catalogue is read without it.
void lock_catalog(State& st);

}  // namespace core
