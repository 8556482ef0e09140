// The 16-byte kernel of Search::in_records (search_kernels.h).
#if defined(__x86_64__)
#include <emmintrin.h>

#include "xbase/search_records.h"

namespace xbase::expr::kernels {

namespace {

struct Sse2Step {
  static constexpr uint32_t kBytes = 16;
  __m128i first_bit, first, second_bit, second;
  bool two;
  uint64_t starts(const char* hay) const {
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay));
    __m128i match = _mm_cmpeq_epi8(_mm_or_si128(at, first_bit), first);
    if (two) {
      const __m128i on = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hay + 1));
      match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(on, second_bit), second));
    }
    return static_cast<uint32_t>(_mm_movemask_epi8(match));
  }
};

}  // namespace

uint32_t sse2_records(const Needle& needle, const Records& records, uint32_t* passed) {
  const Sse2Step step{_mm_set1_epi8(static_cast<char>(needle.first_bit)), _mm_set1_epi8(static_cast<char>(needle.first)),
                      _mm_set1_epi8(static_cast<char>(needle.second_bit)),
                      _mm_set1_epi8(static_cast<char>(needle.second)), needle.length >= 2};
  return search_records(step, needle, records, passed);
}

}  // namespace xbase::expr::kernels
#endif
