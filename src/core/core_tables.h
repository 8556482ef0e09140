// The tables the application core holds open between screens, by work
// area: COLOUR.SET in area 4 for the whole run, the file-line table and
// the disk table with their indexes in areas 2 and 3.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "xbase/dbf_table.h"
#include "xbase/ntx_index.h"

namespace core {

struct State;

struct CoreTables {
  std::optional<xb::DbfTable> settings;
  std::optional<xb::DbfTable> lines, disks;
  std::optional<xb::NtxIndex> lines_index, disks_index;
  int current_area = 1;
};

CoreTables& core_tables(State& st);

// The Linux path of a DOS name ("C:FISKS.dat", or a bare name in the
// program directory). platform::DriveError for a drive that does not exist.
std::filesystem::path resolve(State& st, std::string_view dos_name);

}  // namespace core
