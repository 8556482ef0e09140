#include "query/csv_fields.h"

#include "query/byte_classes.h"
#include "query/output_form.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VELLIX_WIDE_VECTORS 1
#endif

namespace query {

namespace {

// A text, its padding after it left out, with a byte that is not plain:
// its UTF-8 at `w` (a character of code page 437 is up to three bytes),
// quoted when it holds a comma; nullptr when it holds a quote, which the
// forms' own writers double.
[[gnu::noinline]] char* write_cared_text(char* w, std::string_view text) {
  const TextHolds h = holds(text);
  if (h.quote) return nullptr;
  *w = '"';
  w = put_utf8_of_cp437(w + h.comma, text);
  *w = '"';
  return w + h.comma;
}

// A text keeps its leading blanks and is quoted when it holds a comma. It
// is copied at its field's whole width, as many steps for every record:
// only its trimmed length is kept.
template <int Steps>
char* write_plain_text(char* w, const char* bytes, uint32_t width) {
  const FieldScan f = scan_field_in<Steps>(bytes, width);
  if (f.care) return write_cared_text(w, {bytes, f.end});
  *w = '"';
  w += f.comma;
  copy_steps<Steps>(w, bytes);
  w += f.end;
  *w = '"';
  return w + f.comma;
}

#if defined(VELLIX_WIDE_VECTORS)
// Bytes 0-31 all ones, then zeros: a load at 32 - n keeps the first n bytes.
alignas(32) constexpr unsigned char kFirst32[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The same in steps of 32 bytes (1 to 4 of them), found as scan_field
// finds it: the padding (blanks, NULs) gathered as bits, the commas and
// the bytes that ask for care (a quote; below 32, from 127 up) as vectors.
template <int Steps>
__attribute__((target("avx2"))) char* write_plain_text_32(char* w, const char* bytes, uint32_t width) {
  static_assert(Steps >= 1 && Steps <= 4);
  uint64_t padding[2] = {0, 0};  // a bit a byte
  __m256i comma = _mm256_setzero_si256(), care = comma;
  const __m256i in_last_step =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kFirst32 + 32 - (width - 32 * (Steps - 1))));
#pragma GCC unroll 4
  for (int k = 0; k < Steps; ++k) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k));
    __m256i cared = _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('"')),
                                    _mm256_cmpgt_epi8(_mm256_set1_epi8(0x21), _mm256_add_epi8(v, _mm256_set1_epi8(1))));
    __m256i commas = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(','));
    if (k == Steps - 1) {
      cared = _mm256_and_si256(cared, in_last_step);
      commas = _mm256_and_si256(commas, in_last_step);
    }
    care = _mm256_or_si256(care, cared);
    comma = _mm256_or_si256(comma, commas);
    const uint64_t padded = static_cast<uint32_t>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_or_si256(v, _mm256_set1_epi8(0x20)), _mm256_set1_epi8(0x20))));
    padding[k / 2] |= padded << (32 * (k % 2));
  }
  const size_t end = text_within_padding(padding, width).end;
  if (!_mm256_testz_si256(care, care)) return write_cared_text(w, {bytes, end});
  const bool quoted = !_mm256_testz_si256(comma, comma);
  *w = '"';
  w += quoted;
#pragma GCC unroll 4
  for (int k = 0; k < Steps; ++k)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(w + 32 * k),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * k)));
  w += end;
  *w = '"';
  return w + quoted;
}
#endif

// A number is written without its padding on either side.
template <int Steps>
char* write_plain_number(char* w, const char* bytes, uint32_t width) {
  const FieldScan f = scan_field_in<Steps>(bytes, width);
  if (f.care || f.comma) return nullptr;
  copy_over(w, bytes + f.begin, f.end - f.begin);
  return w + (f.end - f.begin);
}

}  // namespace

VectorBytes widest_vectors() {
#if defined(VELLIX_WIDE_VECTORS)
  if (__builtin_cpu_supports("avx2")) return VectorBytes::ThirtyTwo;
#endif
  return VectorBytes::Sixteen;
}

CsvFieldWriter plain_csv_writer(xbase::FieldType type, uint32_t width, [[maybe_unused]] VectorBytes vectors) {
  if (width == 0 || steps_of(width) > kMostSteps) return nullptr;
  if (type == xbase::FieldType::Character) {
#if defined(VELLIX_WIDE_VECTORS)
    if (vectors == VectorBytes::ThirtyTwo) {
      switch ((width + 31) / 32) {
        case 1: return write_plain_text_32<1>;
        case 2: return write_plain_text_32<2>;
        case 3: return write_plain_text_32<3>;
        default: return write_plain_text_32<4>;
      }
    }
#endif
    return in_steps_of(width, []<int Steps>() -> CsvFieldWriter { return write_plain_text<Steps>; });
  }
  if (type == xbase::FieldType::Numeric)
    return in_steps_of(width, []<int Steps>() -> CsvFieldWriter { return write_plain_number<Steps>; });
  return nullptr;
}

}  // namespace query
