// UTF-8, the one decoder and encoder: terminal input, Linux file names and
// the screen's output all go through here.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// A byte that carries on a sequence (10xxxxxx) rather than starting one.
inline bool is_utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the sequence a lead byte starts: 1 to 4, or 0 for a byte
// that cannot start one (a continuation byte, C0, C1, F5 and up).
int utf8_length(unsigned char lead);

// Decodes the character at `s[at]`. Its length in bytes, with the code
// point in `*cp`; 0 when the bytes there are not a whole, well-formed
// sequence (cut short, a bad lead or continuation byte).
size_t decode_utf8(std::string_view s, size_t at, char32_t* cp);

// The UTF-8 of one code point, appended.
void append_utf8(std::string& out, char32_t cp);

}  // namespace base
