// Label runs on continuous stock (label_lines.h has the layouts).
#pragma once

namespace core {
struct State;
}

namespace print {

// The label run of kind `PR` (4 to 12), called from the size menus with
// the disk table filtered on the chosen disks and the printer codes
// loaded. First the alignment question ("Test Printer Alignment?", Y
// pre-set): Esc returns without printing; Y or y prints the kind's sample
// label and asks again; any other answer starts the run. Name and
// description labels (4 to 9) are printed here, Quik labels by QLBL. Each
// chosen disk in index order, until Esc; then the end-of-run sequence.
// Any other `PR` prints nothing.
void LBLS(core::State& st);

// Quik labels (kinds 10 to 12): one label of title and remarks per chosen
// disk, then the end-of-run sequence; nothing for any other `PR`.
void QLBL(core::State& st);

}  // namespace print
