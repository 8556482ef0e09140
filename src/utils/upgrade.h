// Upgrade To 2.10: the data files of the earlier product Orbelt merged into
// the catalogue. Before version 2.61 the old main table holds typed lines
// (a group of records per disk, told apart by DIT); from 2.61 on it holds
// disk records like ours. The old file-line table is "F" + the main
// table's name from its second character on.
//
// Nothing changes until both old files are found, are tables, and the
// version question is answered P or A; then the old file lines, the disks
// and the counters (USET, FILL) land as one change to the catalogue.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace utils {

// The location as typed, trimmed and ending in a backslash ("A:" gives
// "A:\", "C:\OLD" gives "C:\OLD\").
std::string old_files_location(std::string_view typed);

// The free bytes a space summary ends with: the digits between the last
// blank and the 11 characters of " BYTES FREE", commas left out. A number
// with no blank before it is read from the start of the text; a text too
// short to hold one gives 0.
int64_t free_space_parse(std::string_view space_summary);

// The screen and the merge.
void upgrade(core::State& st);

}  // namespace utils
