/*
 * Cuts fixed-width columns out of a text, padding with blanks; fit() is the case that starts at
 * column 1.
 */
#include "catalog/columns.h"

namespace catalog {

std::string columns(std::string_view s, size_t from, size_t count) {
  std::string out(count, ' ');
  if (from >= 1 && from - 1 < s.size()) {
    std::string_view part = s.substr(from - 1, count);
    out.replace(0, part.size(), part);
  }
  return out;
}

std::string fit(std::string_view s, size_t width) { return columns(s, 1, width); }

}  // namespace catalog
