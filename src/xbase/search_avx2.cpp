// The 32-byte kernel of Search::in_records (search_kernels.h), compiled
// for AVX2 alone (src/CMakeLists.txt) and called only where the processor
// has it.
#if defined(__x86_64__)
#include <immintrin.h>

#include "xbase/search_records.h"

namespace xbase::expr::kernels {

namespace {

struct Avx2Step {
  static constexpr uint32_t kBytes = 32;
  __m256i first_bit, first, second_bit, second;
  bool two;
  uint64_t starts(const char* hay) const {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay));
    __m256i match = _mm256_cmpeq_epi8(_mm256_or_si256(at, first_bit), first);
    if (two) {
      const __m256i on = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(hay + 1));
      match = _mm256_and_si256(match, _mm256_cmpeq_epi8(_mm256_or_si256(on, second_bit), second));
    }
    return static_cast<uint32_t>(_mm256_movemask_epi8(match));
  }
};

// Whether the needle is found at one of the starts set in `candidates`.
inline bool found_at(const Needle& needle, const char* hay, uint32_t candidates) {
  for (; candidates != 0; candidates &= candidates - 1)
    if (rest_matches(needle, hay + __builtin_ctz(candidates))) return true;
  return false;
}

// Columns that one 16-byte load covers with the byte after the last start
// (13 of a name, 9 of a date): two records a step, one in each half of
// the register, the second byte's compare made from the same load
// shifted by a byte; a pair with no candidate costs no branch more.
uint32_t narrow_records(const Needle& needle, const Records& records, uint32_t* __restrict passed) {
  const __m256i first_bit = _mm256_set1_epi8(static_cast<char>(needle.first_bit));
  const __m256i first = _mm256_set1_epi8(static_cast<char>(needle.first));
  const __m256i second_bit = _mm256_set1_epi8(static_cast<char>(needle.second_bit));
  const __m256i second = _mm256_set1_epi8(static_cast<char>(needle.second));
  const bool two = needle.length >= 2;
  const uint32_t starts = records.width - needle.length + 1, count = records.count, length = records.length;
  const uint32_t all_starts = (1u << starts) - 1, both = all_starts | all_starts << 16;
  const char* record = records.first;
  const char* hay = records.first + records.offset;
  const bool skip_deleted = records.skip_deleted;
  const char deleted_flag = records.deleted_flag;
  uint32_t n = 0, i = 0;
  for (; i + 2 <= count; i += 2, hay += 2 * length, record += 2 * length) {
    const __m256i at = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hay))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + length)), 1);
    __m256i match = _mm256_cmpeq_epi8(_mm256_or_si256(at, first_bit), first);
    if (two)
      match = _mm256_and_si256(match, _mm256_cmpeq_epi8(_mm256_or_si256(_mm256_srli_si256(at, 1), second_bit), second));
    uint32_t candidates = static_cast<uint32_t>(_mm256_movemask_epi8(match)) & both;
    if (candidates == 0) continue;
    if (skip_deleted && record[0] == deleted_flag) candidates &= 0xFFFF0000u;
    if (skip_deleted && record[length] == deleted_flag) candidates &= 0xFFFFu;
    passed[n] = i;
    n += found_at(needle, hay, candidates & 0xFFFF);
    passed[n] = i + 1;
    n += found_at(needle, hay + length, candidates >> 16);
  }
  if (i < count && !(skip_deleted && record[0] == deleted_flag)) {
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay));
    __m128i match = _mm_cmpeq_epi8(_mm_or_si128(at, _mm256_castsi256_si128(first_bit)), _mm256_castsi256_si128(first));
    if (two)
      match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(_mm_srli_si128(at, 1), _mm256_castsi256_si128(second_bit)),
                                                  _mm256_castsi256_si128(second)));
    passed[n] = i;
    n += found_at(needle, hay, static_cast<uint32_t>(_mm_movemask_epi8(match)) & all_starts);
  }
  return n;
}

}  // namespace

uint32_t avx2_records(const Needle& needle, const Records& records, uint32_t* passed) {
  if (records.width - needle.length + 2 <= 16) return narrow_records(needle, records, passed);
  const Avx2Step step{_mm256_set1_epi8(static_cast<char>(needle.first_bit)),
                      _mm256_set1_epi8(static_cast<char>(needle.first)),
                      _mm256_set1_epi8(static_cast<char>(needle.second_bit)),
                      _mm256_set1_epi8(static_cast<char>(needle.second)), needle.length >= 2};
  return search_records(step, needle, records, passed);
}

}  // namespace xbase::expr::kernels
#endif
