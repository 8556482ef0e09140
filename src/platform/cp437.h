// Code page 437, the character set of every screen cell and every stored
// text, shown on a Unicode terminal: one code point per byte, the glyphs
// of the control characters included (they are pictures on this screen).
// The UTF-8 of a code point is base::append_utf8's.
#pragma once
#include <cstdint>
#include <optional>

namespace platform {

char32_t cp437_to_unicode(uint8_t ch);
// The byte for a code point the table holds; nullopt for any other.
std::optional<uint8_t> unicode_to_cp437(char32_t cp);

}  // namespace platform
