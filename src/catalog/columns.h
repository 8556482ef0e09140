// Column arithmetic on fixed-width texts, counted from 1 the way the file
// line and the captured listing are described. Every function is safe past
// the end of its text: missing columns read as blanks, so a short or cut
// line can never shift what follows into the wrong columns.
#pragma once
#include <string>
#include <string_view>

namespace catalog {

// `count` characters from column `from` (1-based), padded with blanks.
std::string columns(std::string_view s, size_t from, size_t count);

// `s` padded with blanks or cut to exactly `width` characters, as a
// character field holds it.
std::string fit(std::string_view s, size_t width);

// Only the ASCII letters change: everything else is CP437 and stays as it is.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

std::string_view trim(std::string_view s);        // both sides
std::string_view trim_left(std::string_view s);
std::string_view trim_right(std::string_view s);

}  // namespace catalog
