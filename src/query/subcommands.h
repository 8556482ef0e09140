// The subcommands, each reading the catalogue and writing its rows to
// `out`. Each returns the exit status as grep has it: 0 when something was
// found or listed, 1 when nothing was; errors are thrown (the caller says
// them on standard error and ends with 2).
#pragma once
#include "query/command_line.h"
#include "query/output.h"

namespace query {

int list_disks(const Request& r, Output& out);   // vellix list
int show_disk(const Request& r, Output& out);    // vellix show N
int find_records(const Request& r, Output& out); // vellix find --CRITERION TEXT
// vellix export: the files written into r.dir; `out` gets nothing.
int export_tables(const Request& r, Output& out);

}  // namespace query
