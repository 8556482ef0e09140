// Text helpers with xBase meaning for the evaluator.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace xbase::expr {

// VAL(): the number at the start of `s` (leading blanks, a sign, digits, a
// fraction); whatever follows is ignored, so "  12abc" is 12 and "" is 0.
double leading_number(std::string_view s);

// `=` with SET EXACT OFF: `left` begins with `right`, so a shorter left side
// never equals a longer right side and "" on the right equals everything.
inline bool text_equal(std::string_view left, std::string_view right) {
  return left.size() >= right.size() && left.compare(0, right.size(), right) == 0;
}

// Order of `<`, `<=`, `>`, `>=`: equal as `=` says, otherwise by byte value.
int text_compare(std::string_view left, std::string_view right);

// Bounds of SUBSTR() on a text of `size` characters: `start` counts from 1,
// 0 means 1, a negative start counts from the end; `count` is cut to what
// is there (all of the rest when not given).
void substr_bounds(size_t size, double start, bool has_count, double count, size_t* from, size_t* length);

// UPPER() and LOWER() of `n` bytes into `out`: ASCII letters only, as the
// other bytes of code page 437 have no case the files agree on.
void upper_copy(const char* in, size_t n, char* out);
void lower_copy(const char* in, size_t n, char* out);

}  // namespace xbase::expr
