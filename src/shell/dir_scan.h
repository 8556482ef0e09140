// DIR's side that looks at the disk: the entries of a directory with their
// DOS names, descriptions and times, ready for format_listing.
#pragma once
#include <string_view>

#include "platform/drives.h"
#include "shell/dir_listing.h"

namespace shell {

// Lists `target` ("A:", "A:\GAMES", "*.TXT", "" for the current directory),
// names without a letter taken on `drive` (0 = the bare directory).
// Hidden: DESCRIPT.ION, names starting with ".", entries with the hidden
// attribute. Throws platform::DriveError.
DirListing scan_directory(const platform::Drives& drives, std::string_view target, char drive,
                          const SortOrder& order);

// DOS wildcards: "*" any run, "?" one character; a name without a dot also
// matches as if it ended in one, so "*.*" matches every name.
bool matches_pattern(std::string_view pattern, std::string_view name);

}  // namespace shell
