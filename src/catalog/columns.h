// The text helpers the cataloguing code uses on file lines and listings:
// 1-based columns (missing columns read as blanks), fixed widths, case and
// blanks, all from the base layer.
#pragma once
#include "base/text.h"

namespace catalog {

using base::columns;
using base::fit;
using base::lower;
using base::trim;
using base::trim_left;
using base::trim_right;
using base::upper;

}  // namespace catalog
