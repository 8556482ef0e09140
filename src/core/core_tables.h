// Opening files by their DOS names: every table the program opens goes
// through `open_table`, which resolves the names on their drives and takes
// a failed open to the open-failure handler, retrying it as often as the
// user asks.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/work_areas.h"

namespace core {

struct State;

// The Linux path of a DOS name ("C:FISKS.dat", or a bare name in the
// program directory). platform::DriveError for a drive that does not exist.
std::filesystem::path resolve(State& st, std::string_view dos_name);

// An index opened with its table: its DOS name without the extension and
// the keys it may be built on, the first being the one it is built anew on
// when its own cannot be read.
struct TableIndex {
  std::string name;
  std::vector<std::string> keys;
};

// SELECT area; USE file INDEX indexes (the index files are name + ".NTX").
// The area becomes current, on its first record. A name that cannot be
// opened goes to OPEN_ERROR under its DOS name, and the open carries on
// from there after a retry. An index is derived data: one that is missing
// while its table is there, or that cannot serve the table
// (xbase::IndexError: damaged, on a key not among its keys, out of step
// with the table), is built anew from the table under the Working notice,
// on its own key when that can be read and is one of its keys, else on
// the first; a note in the message window says so (a key wait), and the
// open goes on. A table whose header length does not fit its field list
// (xbase::TableLayoutError) is put right when the field list shows the
// right length and the user says so (the old file kept as NAME.BAK), and
// refused otherwise; a table found short at its end (a header counting
// records that are not there, a last record cut short) is opened with its
// whole records and told in a note once a run (the table puts it right at
// its next write).
void open_table(State& st, Area area, std::string_view file, const std::vector<TableIndex>& indexes = {});

// The DOS name of an index file.
std::string index_file(std::string_view index_name);

}  // namespace core
