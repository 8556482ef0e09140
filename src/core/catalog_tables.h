// The two catalogue tables in their fixed work areas: the file-line table
// with its index in area 2, the disk table with its index in area 3, both
// addressed on the data drive ("DD:name") and opened through the open-
// failure handler.
#pragma once
#include "core/work_areas.h"

namespace core {

struct State;

// USE DD:FF INDEX DD:FFN in area 2, then USE DD:SS INDEX DD:TT in area 3,
// each on its first record; area 3 stays current.
void open_catalog_tables(State& st);

// Area 1: FILELIST.DAT opened and emptied, then RED.STS in its place,
// emptied too; both are program files.
void empty_work_tables(State& st);

// SELECT area, and the area selected.
void select_area(State& st, Area area);
Area current_area(const State& st);
// CLOSE DATABASES: every area.
void close_all_tables(State& st);

// Both tables emptied (file lines first), their indexes with them.
void empty_catalog_tables(State& st);

}  // namespace core
