// Code page 437, the character set of every screen cell and every stored
// text, shown on a Unicode terminal: one code point per byte, the glyphs
// of the control characters included (they are pictures on this screen).
// The UTF-8 of a code point is base::append_utf8's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The code point a byte is shown as (0 is a blank, 1-31 and 127 pictures).
char32_t cp437_to_unicode(uint8_t ch);
// The byte for a typed code point: ASCII 32-126 and the upper half (128-255);
// nullopt for any other, the pictures of 1-31 and 127 included.
std::optional<uint8_t> unicode_to_cp437(char32_t cp);
// A code page 437 text as the UTF-8 of the code points its bytes are shown as.
std::string utf8_of_cp437(std::string_view cp437);

}  // namespace platform
