#include "xbase/expr_text.h"

#include <algorithm>
#include <cstring>

#include "xbase/field_codec.h"

namespace xb::expr {

double leading_number(std::string_view s) {
  size_t end = 0;
  while (end < s.size() && s[end] == ' ') ++end;
  if (end < s.size() && (s[end] == '-' || s[end] == '+')) ++end;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  if (end < s.size() && s[end] == '.') {
    for (++end; end < s.size() && s[end] >= '0' && s[end] <= '9';) ++end;
  }
  // The field reader would also take forms VAL() must not (hex, exponents).
  return parse_number(s.substr(0, end));
}

int text_compare(std::string_view left, std::string_view right) {
  if (text_equal(left, right)) return 0;
  size_t common = left.size() < right.size() ? left.size() : right.size();
  int c = std::memcmp(left.data(), right.data(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  return left.size() < right.size() ? -1 : 1;
}

long long whole(double n) {
  if (!(n == n)) return 0;
  return (long long)std::clamp(n, -1e15, 1e15);
}

void substr_bounds(size_t size, double start_arg, bool has_count, double count_arg, size_t* from, size_t* length) {
  long long n = (long long)size;
  long long start = whole(start_arg);
  if (start < 0) start = std::max(n + start + 1, 1LL);
  if (start == 0) start = 1;
  if (start > n) {
    *from = size;
    *length = 0;
    return;
  }
  long long rest = n - start + 1;
  long long want = has_count ? whole(count_arg) : rest;
  *from = size_t(start - 1);
  *length = size_t(std::clamp(want, 0LL, rest));
}

}  // namespace xb::expr
