// The 16-byte kernel of Search::in_records (search_kernels.h).
#if defined(__x86_64__)
#include <emmintrin.h>

#include "xbase/search_records.h"

namespace xbase::expr::kernels {

namespace {

// Holds the needle's first two bytes, each spread over a register. `first` and `second` must
// already carry their ORed bit, since the hay has it ORed in before the compare and could not
// match otherwise.
struct Sse2Step {
  static constexpr uint32_t kBytes = 16;
  __m128i first_bit, first, second_bit, second;
  bool two;
  uint64_t starts(const char* hay) const {
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay));
    __m128i match = _mm_cmpeq_epi8(_mm_or_si128(at, first_bit), first);
    if (two) {
      // A second load one byte on, so that a start at position 15 also sees its second byte. This
      // is why a step reads 17 bytes for 16 starts.
      const __m128i on = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + 1));
      match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(on, second_bit), second));
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(match));
  }
};

// Columns that one 16-byte load covers with the byte after the last start
// (13 of a name, 9 of a date): that load alone, the second byte's
// compare made from it shifted by a byte, no branch per record but the
// one that checks a candidate.
uint32_t narrow_records(const Needle& needle, const Records& records, uint32_t* __restrict passed) {
  const __m128i first_bit = _mm_set1_epi8(static_cast<char>(needle.first_bit));
  const __m128i first = _mm_set1_epi8(static_cast<char>(needle.first));
  const __m128i second_bit = _mm_set1_epi8(static_cast<char>(needle.second_bit));
  const __m128i second = _mm_set1_epi8(static_cast<char>(needle.second));
  const bool two = needle.length >= 2;
  const uint32_t starts = records.width - needle.length + 1, count = records.count, length = records.length;
  // Bit p stands for start p. With 13 columns and a 3-byte needle there are 11 starts and the mask
  // is 0x7FF, which drops matches in bytes beyond the columns.
  const uint32_t all_starts = (1u << starts) - 1;
  const char* hay = records.first + records.offset;
  const char* record = records.first;
  const bool skip_deleted = records.skip_deleted;
  const char deleted_flag = records.deleted_flag;
  uint32_t n = 0;
  for (uint32_t i = 0; i < count; ++i, hay += length, record += length) {
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay));
    __m128i match = _mm_cmpeq_epi8(_mm_or_si128(at, first_bit), first);
    // The shift brings a zero into byte 15, which does no harm: there are at most 15 starts, so
    // bit 15 is masked off.
    if (two) match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(_mm_srli_si128(at, 1), second_bit), second));
    uint32_t candidates = static_cast<uint32_t>(_mm_movemask_epi8(match)) & all_starts;
    candidates &= skip_deleted && record[0] == deleted_flag ? 0u : ~0u;
    bool found = false;
    for (; candidates != 0 && !found; candidates &= candidates - 1)
      found = rest_matches(needle, hay + __builtin_ctz(candidates));
    // Written whether found or not, and kept only when n moves on. As n never exceeds i, `passed`
    // needs room for `count` indexes.
    passed[n] = i;
    n += found;
  }
  return n;
}

}  // namespace

uint32_t sse2_records(const Needle& needle, const Records& records, uint32_t* passed) {
  // The left side is the starts plus one byte: 16 columns and a 2-byte needle give 15 starts and
  // still fit, 17 columns do not.
  if (records.width - needle.length + 2 <= 16) return narrow_records(needle, records, passed);
  const Sse2Step step{_mm_set1_epi8(static_cast<char>(needle.first_bit)), _mm_set1_epi8(static_cast<char>(needle.first)),
                      _mm_set1_epi8(static_cast<char>(needle.second_bit)),
                      _mm_set1_epi8(static_cast<char>(needle.second)), needle.length >= 2};
  return search_records(step, needle, records, passed);
}

}  // namespace xbase::expr::kernels
#endif
