#include "xbase/expr_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "xbase/field_codec.h"

namespace xbase::expr {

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

void substr_bounds(size_t size, double start_arg, bool has_count, double count_arg, size_t* from, size_t* length) {
  long long n = (long long)size;
  long long start = whole_number(start_arg);
  if (start < 0) start = std::max(n + start + 1, 1LL);
  if (start == 0) start = 1;
  if (start > n) {
    *from = size;
    *length = 0;
    return;
  }
  long long rest = n - start + 1;
  long long want = has_count ? whole_number(count_arg) : rest;
  *from = size_t(start - 1);
  *length = size_t(std::clamp(want, 0LL, rest));
}

namespace {

// Copies `in` with the case bit flipped in the bytes that lie in [first, last], eight at
// a time; bytes from 0x80 up are never touched.
template <char first, char last>
void flip_case(const char* in, size_t n, char* out) {
  constexpr uint64_t ones = 0x0101010101010101ULL;
  constexpr uint64_t high = ones * 0x80;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x;
    std::memcpy(&x, in + i, 8);
    uint64_t low7 = x & ~high;
    uint64_t from_first = low7 + ones * uint64_t(0x80 - first);
    uint64_t past_last = low7 + ones * uint64_t(0x80 - last - 1);
    uint64_t in_range = from_first & ~past_last & ~x & high;
    x ^= in_range >> 2;
    std::memcpy(out + i, &x, 8);
  }
  for (; i < n; ++i) {
    char c = in[i];
    out[i] = (c >= first && c <= last) ? char(c ^ 0x20) : c;
  }
}

}  // namespace

void upper_copy(const char* in, size_t n, char* out) { flip_case<'a', 'z'>(in, n, out); }
void lower_copy(const char* in, size_t n, char* out) { flip_case<'A', 'Z'>(in, n, out); }

}  // namespace xbase::expr
