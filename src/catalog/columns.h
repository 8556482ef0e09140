// Column arithmetic on fixed-width texts, counted from 1 the way the file
// line and the captured listing are described. Every function is safe past
// the end of its text: missing columns read as blanks, so a short or cut
// line can never shift what follows into the wrong columns.
#pragma once
#include <string>
#include <string_view>

#include "base/text.h"

namespace catalog {

// `count` characters from column `from` (1-based), padded with blanks.
std::string columns(std::string_view s, size_t from, size_t count);

// `s` padded with blanks or cut to exactly `width` characters, as a
// character field holds it.
std::string fit(std::string_view s, size_t width);

// Case and blanks, as every layer has them.
using base::lower;
using base::trim;
using base::trim_left;
using base::trim_right;
using base::upper;

}  // namespace catalog
