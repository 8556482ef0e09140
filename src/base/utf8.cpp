/*
 * Converts between bytes and code points by moving six bits per continuation byte. The decoder
 * takes the length from the lead byte first, and leaves `*cp` untouched when it returns 0.
 */
#include "base/utf8.h"

namespace base {

int utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;  // a continuation byte, an overlong lead (C0, C1) or past U+10FFFF
}

size_t decode_utf8(std::string_view s, size_t at, char32_t* cp) {
  if (at >= s.size()) return 0;
  unsigned char lead = static_cast<unsigned char>(s[at]);
  int len = utf8_length(lead);
  // Checked before the loop, so that s[at + k] stays inside the text.
  if (len == 0 || at + static_cast<size_t>(len) > s.size()) return 0;
  // Indexed by length: the mask strips the length marker from the lead byte.
  static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t value = lead & kLeadMask[len];
  for (int k = 1; k < len; ++k) {
    unsigned char next = static_cast<unsigned char>(s[at + static_cast<size_t>(k)]);
    if (!is_utf8_continuation(next)) return 0;
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  *cp = value;
  return static_cast<size_t>(len);
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives C3 (0xC0 | 3), then A9 (0x80 | 0x29).
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace base
