// Writing the tables that ship in the program directory: the settings
// record, the printer codes, the two templates and the empty work tables.
// The build writes them once (tools/make_program_files); nothing is kept as
// a binary file in the sources.
#pragma once
#include <filesystem>

#include "core/catalog_schema.h"

namespace core {

// Writes `file` into `dir`; a factory value that does not fit its field is
// an error rather than a cut text.
void write_program_file(const std::filesystem::path& dir, const ProgramFile& file);
void write_program_files(const std::filesystem::path& dir);

}  // namespace core
