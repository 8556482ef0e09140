// Text helpers every layer shares. Texts are CP437 bytes (or Linux names
// as UTF-8); only the ASCII letters have a case, as DOS compares them, so
// nothing here depends on the locale.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The ASCII letters and digits, whatever the locale.
inline bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool is_ascii_lower(char c) { return c >= 'a' && c <= 'z'; }
inline bool is_ascii_letter(char c) { return is_ascii_upper(c) || is_ascii_lower(c); }
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline char upper_char(char c) { return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
inline char lower_char(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upper(std::string_view s);
std::string lower(std::string_view s);
// The first letter of every word in upper case, the rest as it stands
// ("disk full" -> "Disk Full", as the program's messages are written);
// words are separated by blanks and hyphens.
std::string title_case(std::string_view words);

// Equal but for the case of ASCII letters.
bool iequals(std::string_view a, std::string_view b);

// A blank or a tab: the white space of texts in which a tab separates words
// as a blank does (command lines, DESCRIPT.ION, configuration lines).
inline constexpr std::string_view kBlankOrTab = " \t";
inline bool is_blank_or_tab(char c) { return c == ' ' || c == '\t'; }

namespace text_detail {
// Eight bytes at `p` as one number, the first byte lowest.
inline uint64_t eight_bytes(const char* p) {
  uint64_t x;
  std::memcpy(&x, p, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
  return x;
}
// Eight copies of `c`.
inline uint64_t eight_of(char c) { return 0x0101010101010101ull * static_cast<unsigned char>(c); }
}  // namespace text_detail

// `c` off one side of `s`, eight bytes at a time, the first (or last)
// byte that differs found in the difference; in the header, as a query
// trims millions of fields. The views point into `s`.
inline std::string_view trim_left_of(std::string_view s, char c) {
  const uint64_t eight = text_detail::eight_of(c);
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8)
    if (const uint64_t differ = text_detail::eight_bytes(s.data() + i) ^ eight; differ != 0)
      return s.substr(i + static_cast<size_t>(__builtin_ctzll(differ)) / 8);
  while (i < s.size() && s[i] == c) ++i;
  return s.substr(i);
}
inline std::string_view trim_right_of(std::string_view s, char c) {
  const uint64_t eight = text_detail::eight_of(c);
  size_t end = s.size();
  for (; end >= 8; end -= 8)
    if (const uint64_t differ = text_detail::eight_bytes(s.data() + end - 8) ^ eight; differ != 0)
      return s.substr(0, end - static_cast<size_t>(__builtin_clzll(differ)) / 8);
  while (end > 0 && s[end - 1] == c) --end;
  return s.substr(0, end);
}

// Blanks (character 32) off one side or both, or else the characters of
// `white_space` (kBlankOrTab, say); the views point into `s`.
inline std::string_view trim_left(std::string_view s) { return trim_left_of(s, ' '); }
inline std::string_view trim_right(std::string_view s) { return trim_right_of(s, ' '); }
inline std::string_view trim(std::string_view s) { return trim_right(trim_left(s)); }
std::string_view trim_left(std::string_view s, std::string_view white_space);
std::string_view trim_right(std::string_view s, std::string_view white_space);
std::string_view trim(std::string_view s, std::string_view white_space);

// The lines of a text: split at each LF, a CR before it dropped (DOS files
// read the same); nothing after a last LF, so "a\n" is one line and "" none.
// The views point into `text`.
std::vector<std::string_view> split_lines(std::string_view text);

// Blanks added on the right (text left-aligned) or on the left (right-
// aligned) up to `width` characters; a longer text is kept whole.
std::string pad_right(std::string_view s, size_t width);
std::string pad_left(std::string_view s, size_t width);
// A count with thousands separators: 1407488 -> "1,407,488".
std::string thousands(uint64_t n);

// Column arithmetic on fixed-width texts (file lines, listings, fields),
// counted from 1: `count` characters from column `from`, padded with
// blanks. Safe past the end: missing columns read as blanks, so a short
// or cut text never shifts what follows into the wrong columns.
std::string columns(std::string_view s, size_t from, size_t count);
// The same columns as far as `s` has them, unpadded: a view into `s`,
// shorter than `count` near its end and empty past it.
std::string_view present_columns(std::string_view s, size_t from, size_t count);

// `s` padded with blanks or cut to exactly `width` characters, as a
// character field holds it.
std::string fit(std::string_view s, size_t width);

// Bytes that would break a line or a field of a text file: each byte below
// 32, 127, "%" and the bytes of `also` written as "%" and two upper-case
// hex digits; every other byte (UTF-8 or not) stays as it is.
std::string escape_bytes(std::string_view s, std::string_view also = {});
// `mark` and two hex digits ("%20", "\x20") read back as the byte they
// name; anything else stays as it stands.
std::string unescape_bytes(std::string_view s, std::string_view mark = "%");

}  // namespace base
