// Files a killed run left half written: every whole-file rewrite writes
// beside its target (base::beside, ".NAME.new~") and renames, so a kill
// in between leaves the hidden file behind, as large as what it was
// writing (an index of 149 MB). Nothing ever reads one again.
#pragma once

namespace core {

struct State;

// At the start, once the catalogue is locked and a waiting change has been
// put right: every such file in the program directory (the program's own)
// removed, and in the data drive's directory those whose name is the
// program's there (a catalogue table or index, a scratch file beginning
// with TEMP) or that of a file beside them (a report, a .BAK). A file that
// cannot be removed (a read-only drive) stays.
void remove_left_overs(State& st);

}  // namespace core
