// What the label and sleeve runs share: the walk over the chosen disks,
// each with its fields and file lines, and the printing of the lines the
// builders made, with the Esc and pause checks those lines carry.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "print/printed_lines.h"

namespace core {
struct State;
}

namespace print {

class PrintJob;

// The disk table (area 3) from its first chosen disk on, in index order:
// for each disk `FILME` is set to its COUNT, and `print_disk` gets its
// fields and its file lines (found by seeking COUNT in the file-line
// index, area 2), until it answers false (Esc) or the disks run out.
void for_each_chosen_disk(core::State& st,
                          const std::function<bool(const DiskText&, const std::vector<std::string>&)>& print_disk);

// The lines through the job, honouring their checks. False when Esc ended
// the run; the rest of the lines are then not printed.
bool print_lines(PrintJob& job, const PrintedLines& lines);

// The run's closing line (end of condensed print and printer reset), then
// the job's end.
void end_run(PrintJob& job);

}  // namespace print
