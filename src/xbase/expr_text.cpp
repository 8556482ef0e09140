#include "xbase/expr_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/text.h"
#include "xbase/dbf_format.h"
#include "xbase/field_codec.h"
#include "xbase/search_kernels.h"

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

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kLow7 = kOnes * 0x7F;

// How a byte of hay is compared with one byte of the needle: ORed with
// the case bit, it must equal the byte. A capital letter of the needle
// takes both cases of hay (0x20 is the bit between them); any other byte
// takes only itself.
uint8_t case_bit(char needle_byte, bool upper) {
  return upper && base::is_ascii_upper(needle_byte) ? 0x20 : 0;
}

// 0x80 in each byte of `word` that, ORed with `bits`, equals the same byte
// of `wanted`; 0 in every other bit.
uint64_t equal_bytes(uint64_t word, uint64_t bits, uint64_t wanted) {
  const uint64_t differs = (word | bits) ^ wanted;
  return ~(((differs & kLow7) + kLow7) | differs | kLow7);
}

uint64_t load(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

}  // namespace

Search::Search(std::string_view needle, bool upper) : needle_(needle), upper_(upper) {
  if (upper)
    for (char c : needle) never_ = never_ || base::is_ascii_lower(c);  // upper() leaves no small letter
  if (needle.empty()) return;
  const uint8_t b0 = case_bit(needle[0], upper);
  first_bits_ = kOnes * b0;
  first_ = kOnes * (static_cast<uint8_t>(needle[0]) | b0);
  if (needle.size() >= 2) {
    const uint8_t b1 = case_bit(needle[1], upper);
    second_bits_ = kOnes * b1;
    second_ = kOnes * (static_cast<uint8_t>(needle[1]) | b1);
  }
}

bool Search::rest_matches(const char* at) const {
  for (size_t i = 1; i < needle_.size(); ++i) {
    const uint8_t bit = case_bit(needle_[i], upper_);
    if ((static_cast<uint8_t>(at[i]) | bit) != (static_cast<uint8_t>(needle_[i]) | bit)) return false;
  }
  return true;
}

bool Search::in_bytes(std::string_view hay) const {
  const size_t starts = hay.size() - needle_.size() + 1;
  const uint8_t bit = static_cast<uint8_t>(first_bits_), byte = static_cast<uint8_t>(first_);
  for (size_t p = 0; p < starts; ++p)
    if ((static_cast<uint8_t>(hay[p]) | bit) == byte && rest_matches(hay.data() + p)) return true;
  return false;
}

// Hays of 9 bytes and more: the starting positions where the needle's
// first two bytes match, eight at a time without a branch per byte (the
// second byte read from one further on, both words inside hay). The last
// word is read ending where hay ends, overlapping the one before, and only
// its new positions count.
bool Search::in_words(std::string_view hay) const {
  if constexpr (std::endian::native != std::endian::little) return in_bytes(hay);
  const bool two = needle_.size() >= 2;
  const size_t starts = hay.size() - needle_.size() + 1;
  const size_t last_word = hay.size() - (two ? 9 : 8);
  for (size_t p = 0; p < starts; p += 8) {
    const size_t at = std::min(p, last_word);
    uint64_t candidates = equal_bytes(load(hay.data() + at), first_bits_, first_);
    if (two) candidates &= equal_bytes(load(hay.data() + at + 1), second_bits_, second_);
    candidates &= ~uint64_t{0} << (8 * (p - at));                                     // looked at before
    if (starts - at < 8) candidates &= (uint64_t{1} << (8 * (starts - at))) - 1;     // past the last start
    while (candidates != 0) {
      const size_t found = at + static_cast<size_t>(std::countr_zero(candidates)) / 8;
      if (rest_matches(hay.data() + found)) return true;
      candidates &= candidates - 1;
    }
  }
  return false;
}

std::vector<SearchKernel> usable_search_kernels() {
  std::vector<SearchKernel> kernels = {SearchKernel::Scalar};
#if defined(__x86_64__)
  kernels.push_back(SearchKernel::Sse2);  // every x86-64 has it
  if (__builtin_cpu_supports("avx2")) kernels.push_back(SearchKernel::Avx2);
#endif
  return kernels;
}

SearchKernel best_search_kernel() {
  static const SearchKernel best = usable_search_kernels().back();
  return best;
}

uint32_t Search::in_records(const char* first, uint32_t count, uint32_t length, uint32_t offset, uint32_t width,
                            bool skip_deleted, uint32_t* passed, SearchKernel kernel) const {
  const bool everywhere = needle_.empty(), nowhere = !everywhere && (never_ || needle_.size() > width);
  if (kernel == SearchKernel::Scalar || everywhere || nowhere) {
    uint32_t n = 0;
    const char* record = first;
    for (uint32_t i = 0; i < count; ++i, record += length) {
      if (skip_deleted && record[0] == dbf::kDeleted) continue;
      passed[n] = i;
      n += everywhere || (!nowhere && in(std::string_view(record + offset, width)));
    }
    return n;
  }
  const kernels::Needle needle{needle_.data(),
                               static_cast<uint32_t>(needle_.size()),
                               upper_,
                               static_cast<uint8_t>(first_bits_),
                               static_cast<uint8_t>(first_),
                               static_cast<uint8_t>(second_bits_),
                               static_cast<uint8_t>(second_)};
  const kernels::Records records{first, count, length, offset, width, skip_deleted, dbf::kDeleted};
  return kernel == SearchKernel::Avx2 ? kernels::avx2_records(needle, records, passed)
                                      : kernels::sse2_records(needle, records, passed);
}

}  // namespace xbase::expr
