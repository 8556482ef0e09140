// The tables of an unfinished change as its recovery will leave them, for a
// reader that must not write (a query beside the program that made the
// change): from what the journal holds (journal_reader.h), read without
// recovering anything.
//
//   - not committed: the table's records cut to the count the change began
//     with and the before-images laid over them (DbfTable::show_as_before);
//   - committed: the table that replaces it while it is not renamed yet,
//     else the table (a pack still to come only drops deleted records,
//     which the reader hides anyway);
//   - damage that may be the commit marker: the table as it stands, since
//     the recovery puts nothing right then; images of a table whose number
//     the damage leaves unsure are not laid over either, as the recovery
//     does not write them.
#pragma once
#include <filesystem>

#include "xbase/dbf_table.h"
#include "xbase/journal_reader.h"

namespace xbase {

// The number of the table entry of the table at `path` (the same file,
// however named), among the tables whose number is sure; -1 when the
// change did not enlist it.
int enlisted_table(const journal::Contents& journal, const std::filesystem::path& path);

// The table at `path`, opened read only, as the recovery will leave it.
// The errors of opening it; Error(Database) when the file holds fewer
// records than the journal says it had.
DbfTable table_as_recovered(const journal::Contents& journal, const std::filesystem::path& path);

}  // namespace xbase
