// A file line's entry (core/catalog_entries.h) as the screens and the
// printouts show it: code page 437 (platform::dos_text: "?" for what it
// cannot show), folders written as DOS writes them, with backslashes.
#pragma once
#include <string>
#include <string_view>

#include "core/catalog_entries.h"

namespace core {

// The real name; a folder line's: the folder's path ("\Photos\2019\").
std::string shown_name(const LineEntry& e);
// The folder the line lies in ("\" or "\Photos\").
std::string shown_folder(const LineEntry& e);
// The folder and the real name: "\Photos\2019\My holiday.jpg"; a folder
// line's path alone.
std::string shown_path(const LineEntry& e);

// Whether the line's own columns show its real name already: its name
// columns hold it but for the case of its letters (README.TXT for
// readme.txt; a folder line's path for the folder's), or its description
// is the name (the shell writes a long name there when it has no
// description for it).
bool line_shows_name(const LineEntry& e, std::string_view line);

// `text` cut to `width` characters, its end kept: "..." and the last
// width - 3 (the name outlasts the folders before it).
std::string fit_end(std::string_view text, size_t width);

}  // namespace core
