/*
 * Makes the SELECTN texts that the search filters compare with.
 */
#include "core/search_criteria.h"

#include "base/text.h"

namespace core {

std::string search_text(const Search& s, std::string_view typed) {
  const std::string_view kept = base::trim_right(typed);
  return s.upper_cased ? base::upper(kept) : std::string(kept);
}

// 1000 becomes nine blanks and four digits.
std::string space_search_text(long bytes) { return "Free Space > " + base::pad_left(std::to_string(bytes), 13); }

}  // namespace core
