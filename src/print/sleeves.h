// Sleeve runs (sleeve_lines.h has the layouts; FINIDS, the closing of a
// sleeve, is built there).
#pragma once

namespace core {
struct State;
}

namespace print {

// "Komplete Sleeves": a sleeve per chosen disk, one file a row with its
// date and description. Called from the Lists&Labels menu with the disk
// table filtered on the chosen disks and the printer codes loaded; each
// disk in index order until Esc, then the end-of-run sequence.
void DSLEV(core::State& st);
// "Sleeves File Name": the same with five file names a row.
void FSLEV(core::State& st);

}  // namespace print
