// The supplemental information of a catalogued disk: the primary screen
// (UNI) with its number, title, code and remarks as fields written straight
// into the disk record and its first 11 file lines; the secondary screen
// (UNI2) with the lines beyond them, 17 at a time; and the keys (or, with a
// mouse, the menu bar) that page from disk to disk in index order.
#pragma once
#include <cstdint>
#include <string_view>

namespace core {
struct State;
}

namespace catalog {

// Starts on the disk table's current disk; ends after the last disk or on
// Esc with "T-t-t-thats All Folks", the disk table's area current.
void supplemental_info(core::State& st);

// Where the next screen of a disk's lines would start.
struct LinesShown {
  uint32_t more_lines = 0;  // record number of the first line not shown, 0 when all were
};

// The disk FILME's lines from record `from` at column 4 of rows `first` up
// to `last`; where they end above `last`, the disk's trimmed FREE text
// centred on the next row and the rows below it blanked from `blank_col`.
LinesShown show_disk_lines(core::State& st, uint32_t from, int first, int last, int blank_col, int blank_width);

// The screens themselves, drawn inside the frame: the disk is area 3's
// current record (FILME its COUNT), `from` the record number of the first
// file line to show (the disk's first line on the primary screen). UNI
// reads its fields before it returns and gives the key that ended them.
LinesShown UNI(core::State& st, uint32_t from, int& key);
LinesShown UNI2(core::State& st, uint32_t from);

}  // namespace catalog
