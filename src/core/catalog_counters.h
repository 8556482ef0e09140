// The two counters of the catalogue kept in the settings record: FILL, the
// number of disks, and USET, the numbering mark above every COUNT given
// out. The tables are the truth: a count written by another program (the
// catalogue generator), an old settings file or a run stopped at the wrong
// moment is put right from them at start-up. So are the Selector's marks
// (FLAG) that a run ended before it could clear them (a hang-up while
// disks were chosen for printing).
#pragma once
#include <vector>

namespace core {

struct State;

struct DiskTableCounts {
  std::vector<long> counts;  // the COUNT of every record, deleted ones too, ascending (when asked for)
  long highest = 0;          // the highest COUNT of them, 0 for none
  long disks = 0;            // the records not marked deleted
  long marked = 0;           // the records whose FLAG is not blank
};

// The disk table DD:SS read afresh (a failed open goes to OPEN_ERROR and
// is retried there); the COUNT of every record only `with_counts`, as
// sorting them is the dearest part of a large table's count (500,000
// disks at every start). Without them, a table in the very state an
// earlier count found it in (its side file, xbase/checked_files.h) is not
// read again: that count is the answer. Error(UndefinedName) for a table
// without the disk table's fields.
DiskTableCounts disk_table_counts(State& st, bool with_counts = true);

// FILL set from the number of disk records when they differ, and USET to
// one above the highest COUNT when it is below it; each stored in the
// settings record, the current area left as it was. Returns what the
// disk table was found to hold.
DiskTableCounts correct_counters(State& st);

// Whether the file-line table (area 2, open on its COUNT index) holds a
// line of `count` that the area shows; it stays on the record it was on.
bool lines_hold_count(State& st, long count);

// Every FLAG of the disk table (area 3, open) made blank, when the
// catalogue can be written; the current area is left as it was. No mark
// lives past the Selector that set it, so any found at the start is one
// a run ended before it could clear.
void clear_selection_marks(State& st);

}  // namespace core
