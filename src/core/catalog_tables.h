// The two catalogue tables in their fixed work areas: the file-line table
// with its index in area 2, the disk table with its index in area 3, both
// addressed on the data drive ("DD:name") and opened through the open-
// failure handler.
#pragma once
#include <filesystem>

#include "core/work_areas.h"

namespace core {

struct State;

// USE DD:FF INDEX DD:FFN in area 2, then USE DD:SS INDEX DD:TT in area 3,
// each on its first record; area 3 stays current. Each index is checked
// and, missing or damaged, built anew (open_table); each table's fields
// are checked (catalog_records.h): Error(UndefinedName) naming the table
// and the first field it lacks.
void open_catalog_tables(State& st);
void open_file_lines(State& st);  // area 2 alone
void open_disks(State& st);       // area 3 alone

// The entry table (DD:entries, index on COUNT) in area 6, opened beside the
// file lines by open_catalog_tables; the current area stays as it was. A
// catalogue that has none yet (one written before it) gets it, empty, with
// its index; where the data drive cannot take it (a read-only medium) area
// 6 stays closed and the catalogue is read without it.
void open_entries(State& st);
bool entries_open(State& st);
// An empty entry table and its index; false (nothing left behind) when
// they cannot be made.
bool make_entry_table(const std::filesystem::path& table, const std::filesystem::path& index);

// After a move met a damaged catalogue index (an xbase::IndexError out of a
// walk, past the checks of the open): that index built anew from its table
// under the Working notice, with the note, as open_table does. False when
// `index_path` is neither catalogue index.
bool rebuild_damaged_index(State& st, const std::filesystem::path& index_path);

// A work table of the program directory (RED.STS, FILELIST.DAT, TYPE.DAT)
// opened in `area`. One that cannot be read as a table (a full disk tore
// it), and a missing TYPE.DAT, is put back from the copy the program ships
// with a note in the message window (a key wait): it holds nothing that is
// kept. RED.STS and FILELIST.DAT missing are the program-files fault.
void open_work_table(State& st, Area area, const char* name);

// Area 1: FILELIST.DAT, RED.STS and TYPE.DAT opened and emptied in turn,
// RED.STS left open.
void empty_work_tables(State& st);

// SELECT area, and the area selected.
void select_area(State& st, Area area);
Area current_area(const State& st);
// CLOSE DATABASES: every area.
void close_all_tables(State& st);

// Both tables emptied (file lines first), their indexes with them.
void empty_catalog_tables(State& st);

}  // namespace core
