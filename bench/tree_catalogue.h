// A catalogue of disks read with their folders, as today's media give
// them: long real names (a few past the 80 bytes an entry record holds, a
// few not ASCII), folders a few levels deep, and the entry table beside
// the file lines with its index, in step with them (core/catalog_entries.h).
// Drawn from a fixed pseudo-random sequence: the same arguments give the
// same bytes. No name, path or line holds the letters "QZX".
#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "catalog_generator.h"

namespace bench {

struct GeneratedTree : GeneratedCatalog {
  uint64_t folders = 0;  // folder lines
  uint64_t entry_records = 0;  // More records and Top ones included
};

// The disk table, the file lines and the entry table with their indexes in
// `dir` under the names `base` gives, and `names_text`: the real name of
// every line (a folder line's path), one line of text each, written 1 MiB
// at a time as the tables are. `lines` file lines in all (folder lines
// among them), `folders` folders, spread evenly over `disks` disks.
GeneratedTree generate_tree_catalog(const std::filesystem::path& dir, std::string_view base, uint32_t disks,
                                    uint32_t folders, uint64_t lines, const std::filesystem::path& names_text);

}  // namespace bench
