// What a text holds that the output forms must look at, found sixteen
// bytes at a time (SSE2, which every x86-64 has; a byte at a time
// elsewhere): nearly every field of a catalogue is plain ASCII, and a
// query writes millions of them, so these are in the header, to be
// inlined into the loops that write the fields.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace query {

// Printable ASCII (32-126): what stands for itself in UTF-8 as in code page 437.
inline bool plain(unsigned char c) { return c >= 0x20 && c < 0x7F; }

struct TextHolds {
  bool comma = false, quote = false, backslash = false;
  bool not_plain = false;  // a byte below 32 or from 127 up
};

#if defined(__SSE2__)
namespace bytes_detail {
constexpr size_t kStep = 16;
inline unsigned bits(__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
inline __m128i load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The bytes of a text shorter than a step (1-15 of them), each at least
// once and nothing else, from loads that overlap: a class found in the
// vector is in the text. Built in registers, not in a copy on the stack
// that a load of sixteen would read back before its bytes were stored.
inline __m128i load_short(const char* p, size_t n) {
  if (n >= 8) {
    int64_t first, last;
    std::memcpy(&first, p, 8);
    std::memcpy(&last, p + n - 8, 8);
    return _mm_set_epi64x(last, first);
  }
  if (n >= 4) {
    int32_t first, last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    return _mm_set_epi32(last, first, last, first);
  }
  const uint32_t a = static_cast<unsigned char>(p[0]), b = static_cast<unsigned char>(p[n / 2]),
                 c = static_cast<unsigned char>(p[n - 1]);
  return _mm_set1_epi32(static_cast<int32_t>(a | b << 8 | c << 16 | a << 24));
}
}  // namespace bytes_detail
#endif

// `n` bytes copied from `from` to `to` (not overlapping) in a few loads
// and stores: a field is tens of bytes, which the library's copy (or the
// compiler's string move) starts slowly on.
[[gnu::always_inline]] inline void copy_bytes(char* to, const char* from, size_t n) {
  auto copy8 = [](char* t, const char* f) {
    uint64_t x;
    std::memcpy(&x, f, 8);
    std::memcpy(t, &x, 8);
  };
  if (n >= 16) {
#if defined(__SSE2__)
    size_t at = 0;
    for (; at + 16 <= n; at += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)));
    if (at < n)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n - 16),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 16)));
#else
    std::memcpy(to, from, n);
#endif
  } else if (n >= 8) {
    copy8(to, from);
    copy8(to + n - 8, from + n - 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

[[gnu::always_inline]] inline TextHolds holds(std::string_view text) {
  TextHolds h;
#if defined(__SSE2__)
  using namespace bytes_detail;
  // A text shorter than a step is looked at in one vector of its bytes
  // (load_short); a longer one step by step, its last step reaching back
  // over bytes seen already (what is found is only OR-ed together). A
  // signed compare below 32 also takes the bytes from 128 up, which read
  // as negative.
  const char* p = text.data();
  const size_t size = text.size();
  if (size == 0) return h;
  __m128i comma = _mm_setzero_si128(), quote = comma, backslash = comma, not_plain = comma;
  for (size_t at = 0;; at += kStep) {
    if (size >= kStep && at + kStep > size) at = size - kStep;
    const __m128i v = size < kStep ? load_short(p, size) : load(p + at);
    comma = _mm_or_si128(comma, _mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
    quote = _mm_or_si128(quote, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
    backslash = _mm_or_si128(backslash, _mm_cmpeq_epi8(v, _mm_set1_epi8('\\')));
    not_plain = _mm_or_si128(not_plain, _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                                     _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))));
    if (size < kStep || at + kStep == size) break;
  }
  h = {bits(comma) != 0, bits(quote) != 0, bits(backslash) != 0, bits(not_plain) != 0};
#else
  for (char c : text) {
    h.comma = h.comma || c == ',';
    h.quote = h.quote || c == '"';
    h.backslash = h.backslash || c == '\\';
    h.not_plain = h.not_plain || !plain(static_cast<unsigned char>(c));
  }
#endif
  return h;
}

// The length of `field` without the blanks and NULs at its end.
[[gnu::always_inline]] inline size_t unpadded_length(std::string_view field) {
  size_t end = field.size();
#if defined(__SSE2__)
  using namespace bytes_detail;
  while (end >= kStep) {
    const __m128i v = load(field.data() + end - kStep);
    const unsigned kept = ~bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xFFFFu;
    if (kept != 0) return end - kStep + (32 - static_cast<size_t>(__builtin_clz(kept)));
    end -= kStep;
  }
#endif
  while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
  return end;
}

// What a field of a record holds, in one look at its bytes: where its
// text begins and ends once the padding (blanks, NULs) around it is left
// out, whether it holds a comma, and whether anything in it asks for care
// (a quote, a byte that is not plain: a NUL anywhere among them). The
// field's bytes must be followed by 15 more that may be read (a record's
// next field, the slack a table's view or block gives).
struct FieldScan {
  size_t begin = 0, end = 0;  // the text, without the padding before and after it
  bool comma = false, care = false;
};

// The most steps of sixteen bytes a field is looked at and copied in,
// unrolled; a wider one is taken in a loop.
inline constexpr size_t kMostSteps = 8;

// Where the text of a field of up to 128 bytes begins and ends, from its
// padding (blanks, NULs) as a bit a byte, the first byte lowest in
// padding[0]; the bytes past `width` count as padding.
[[gnu::always_inline]] inline FieldScan text_within_padding(uint64_t padding[2], size_t width) {
  if (width < 64) {
    padding[0] |= ~uint64_t{0} << width;
    padding[1] = ~uint64_t{0};
  } else if (width < 128) {
    padding[1] |= ~uint64_t{0} << (width - 64);
  }
  const uint64_t low = ~padding[0], high = ~padding[1];
  FieldScan f;
  f.end = high != 0 ? 128 - static_cast<size_t>(__builtin_clzll(high))
          : low != 0 ? 64 - static_cast<size_t>(__builtin_clzll(low))
                     : 0;
  f.begin = low != 0 ? static_cast<size_t>(__builtin_ctzll(low)) : high != 0 ? 64 + static_cast<size_t>(__builtin_ctzll(high)) : 0;
  return f;
}

#if defined(__SSE2__)
namespace bytes_detail {

// A field of up to 128 bytes is read in as many steps of sixteen as its
// width asks (unrolled, one code for each count of steps), with no branch
// that depends on what it holds: the padding of each step is gathered as
// bits, the commas and the bytes that ask for care as vectors, and where
// the text begins and ends is read from the bits at the end. Millions of
// fields are written at a time, and a jump that a text's length decides
// is one the processor cannot foresee.

// Bytes 0-15 all ones, then zeros: a load at 16 - n keeps the first n bytes.
alignas(16) inline constexpr unsigned char kFirstBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

template <int Steps>
[[gnu::always_inline]] inline FieldScan scan_field_in_steps(const char* p, size_t width) {
  static_assert(Steps >= 1 && Steps <= static_cast<int>(kMostSteps));
  uint64_t padding[2] = {0, 0};  // a bit a byte
  __m128i comma = _mm_setzero_si128(), care = comma;
  const __m128i in_last_step = load(reinterpret_cast<const char*>(kFirstBytes) + 16 - (width - 16 * (Steps - 1)));
#pragma GCC unroll 8
  for (int k = 0; k < Steps; ++k) {
    const __m128i v = load(p + 16 * k);
    // Below 32, from 127 up (read as signed, one more than each is below 33).
    __m128i cared = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                 _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(0x21)));
    __m128i commas = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
    if (k == Steps - 1) {
      cared = _mm_and_si128(cared, in_last_step);
      commas = _mm_and_si128(commas, in_last_step);
    }
    care = _mm_or_si128(care, cared);
    comma = _mm_or_si128(comma, commas);
    // A blank or a NUL: the byte with bit 5 set is a blank.
    const uint64_t padded = bits(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x20)));
    padding[k / 4] |= padded << (16 * (k % 4));
  }
  FieldScan f = text_within_padding(padding, width);
  f.comma = bits(comma) != 0;
  f.care = bits(care) != 0;
  return f;
}

// A wider field, step by step.
inline FieldScan scan_wide_field(const char* p, size_t width) {
  unsigned comma = 0, care = 0;
  size_t first = width, last = 0;  // of the bytes that are not padding; last one past
  for (size_t at = 0; at < width; at += kStep) {
    const __m128i v = load(p + at);
    const unsigned in_field = width - at >= kStep ? 0xFFFFu : (1u << (width - at)) - 1;
    const unsigned padding = bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    const unsigned text = ~padding & in_field;
    comma |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(','))) & in_field;
    care |= bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmplt_epi8(v, _mm_set1_epi8(0x20))),
                              _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)))) &
            in_field;
    if (text != 0) {
      if (first == width) first = at + static_cast<size_t>(__builtin_ctz(text));
      last = at + 32 - static_cast<size_t>(__builtin_clz(text));
    }
  }
  if (first == width) first = last = 0;
  return {first, last, comma != 0, care != 0};
}

}  // namespace bytes_detail
#endif

// The steps a field's scan and its copy take: a field's width, in sixteens.
inline size_t steps_of(size_t width) { return (width + 15) / 16; }

// A field of `width` bytes looked at in `Steps` steps of sixteen, for a
// caller that knows its steps once for every record: steps_of(width),
// from 1 to kMostSteps.
template <int Steps>
[[gnu::always_inline]] inline FieldScan scan_field_in(const char* p, size_t width) {
  static_assert(Steps >= 1 && Steps <= static_cast<int>(kMostSteps));
#if defined(__SSE2__)
  return bytes_detail::scan_field_in_steps<Steps>(p, width);
#else
  FieldScan f;
  size_t first = 0, last = width;
  while (last > 0 && (p[last - 1] == ' ' || p[last - 1] == '\0')) --last;
  while (first < last && (p[first] == ' ' || p[first] == '\0')) ++first;
  f = {first, last, false, false};
  for (size_t i = 0; i < width; ++i) {
    f.comma = f.comma || p[i] == ',';
    f.care = f.care || p[i] == '"' || !plain(static_cast<unsigned char>(p[i]));
  }
  return f;
#endif
}

// `each.template operator()<Steps>()` for the steps of `width`, 1 to
// kMostSteps of them.
template <class Each>
[[gnu::always_inline]] inline decltype(auto) in_steps_of(size_t width, Each each) {
  switch (steps_of(width)) {
    case 1: return each.template operator()<1>();
    case 2: return each.template operator()<2>();
    case 3: return each.template operator()<3>();
    case 4: return each.template operator()<4>();
    case 5: return each.template operator()<5>();
    case 6: return each.template operator()<6>();
    case 7: return each.template operator()<7>();
    default: return each.template operator()<8>();
  }
}

[[gnu::always_inline]] inline FieldScan scan_field(const char* p, size_t width) {
  if (width == 0) return {};
#if defined(__SSE2__)
  if (steps_of(width) > kMostSteps) return bytes_detail::scan_wide_field(p, width);
#else
  if (steps_of(width) > kMostSteps) return scan_field_in<8>(p, width);  // the same loop at any width
#endif
  return in_steps_of(width, [&]<int Steps>() { return scan_field_in<Steps>(p, width); });
}

// `n` bytes from `from` to `to`, sixteen at a time, so that up to 15
// bytes past the end of both may be read and written (room a buffer
// keeps for it).
[[gnu::always_inline]] inline void copy_over(char* to, const char* from, size_t n) {
#if defined(__SSE2__)
  for (size_t at = 0; at < n; at += bytes_detail::kStep)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes_detail::load(from + at));
#else
  std::memcpy(to, from, n);
#endif
}

// `Steps` steps of sixteen bytes copied, as copy_over copies them.
template <int Steps>
[[gnu::always_inline]] inline void copy_steps(char* to, const char* from) {
#if defined(__SSE2__)
#pragma GCC unroll 8
  for (int k = 0; k < Steps; ++k)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * k), bytes_detail::load(from + 16 * k));
#else
  std::memcpy(to, from, 16 * Steps);
#endif
}

// A field of `width` bytes copied whole, as copy_over copies it, in the
// same number of steps whatever its text: a field up to 128 bytes wide
// unrolled (see scan_field).
[[gnu::always_inline]] inline void copy_field(char* to, const char* from, size_t width) {
  if (width == 0) return;
  if (steps_of(width) > kMostSteps) return copy_over(to, from, width);
  in_steps_of(width, [&]<int Steps>() { copy_steps<Steps>(to, from); });
}

}  // namespace query
