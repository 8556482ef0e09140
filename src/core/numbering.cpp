/*
 * Chooses the COUNT for a new disk and the high-water mark that goes with it, storing neither: the
 * caller gets both in NewNumber.
 */
#include "core/numbering.h"

#include <algorithm>

#include "base/text.h"
#include "core/catalog_schema.h"

namespace core {

NewNumber automatic_number(std::span<const long> counts, long used, const HeldByLines& held) {
  long n = 0;
  if (!counts.empty()) {
    n = counts[0];
    size_t i = 1;
    // Walk the run of consecutive (or repeated) numbers from the lowest.
    while (i < counts.size() && (counts[i] == n || counts[i] == n + 1)) n = counts[i++];
    n += 1;
  }
  if (n == 0) n = 1;
  // COUNTs 3, 4, 4, 7 give 5; if lines hold 5 and 6, 7 is taken by a disk, so 8 results.
  if (held)
    while (held(n) || std::binary_search(counts.begin(), counts.end(), n)) ++n;
  if (n > used) used = n;
  // A number at or above the mark moves it one past: 5 with mark 4 gives 6.
  if (n == used) used = n + 1;
  if (n > kHighestAutomaticNumber) return {n, std::string(kDiskNumberWidth, ' '), used, true};
  return {n, base::pad_left(std::to_string(n), kDiskNumberWidth), used};
}

NewNumber manual_number(long used, const HeldByLines& held) {
  long count = used + 1;
  if (held)
    while (held(count)) ++count;
  return {count, std::string(), count, true};
}

}  // namespace core
