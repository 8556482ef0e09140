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

}  // namespace

uint32_t avx2_records(const Needle& needle, const Records& records, uint32_t* passed) {
  const Avx2Step step{_mm256_set1_epi8(static_cast<char>(needle.first_bit)),
                      _mm256_set1_epi8(static_cast<char>(needle.first)),
                      _mm256_set1_epi8(static_cast<char>(needle.second_bit)),
                      _mm256_set1_epi8(static_cast<char>(needle.second)), needle.length >= 2};
  return search_records(step, needle, records, passed);
}

}  // namespace xbase::expr::kernels
#endif
