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

// SELECT area; USE file INDEX indexes (names without the extension; the
// index files are name + ".NTX"). The area becomes current, on its first
// record. A name that cannot be opened goes to OPEN_ERROR under its DOS
// name, and the open carries on from there after a retry.
void open_table(State& st, Area area, std::string_view file, const std::vector<std::string>& indexes = {});

// The DOS name of an index file.
std::string index_file(std::string_view index_name);

}  // namespace core
