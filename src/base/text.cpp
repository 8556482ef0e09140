/*
 * Changes case, trims, splits, pads, cuts and escapes byte strings. Functions that return a
 * string_view only narrow the caller's text, which must outlive the result; those that return a
 * string build a new one. columns() and fit() leave their bounds checks to present_columns(), and
 * unescape_bytes() with its default mark reverses escape_bytes().
 */
#include "base/text.h"

#include <cstdint>
#include <cstring>

namespace base {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper_char(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_char(c);
  return out;
}

std::string title_case(std::string_view words) {
  std::string out(words);
  bool word_start = true;
  for (char& c : out) {
    if (word_start) c = upper_char(c);
    // Set after the current character is handled, so it applies to the next one: "read-only"
    // becomes "Read-Only".
    word_start = c == ' ' || c == '-';
  }
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  // Equal lengths also keep b[i] within bounds in the loop.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  return true;
}

namespace {
// White space is a character or two: a loop over it beats the library's
// search for each character of the text (a query trims millions of fields).
bool is_one_of(std::string_view white_space, char c) {
  for (char w : white_space)
    if (w == c) return true;
  return false;
}
}  // namespace

std::string_view trim_left(std::string_view s, std::string_view white_space) {
  if (white_space.size() == 1) return trim_left_of(s, white_space[0]);
  size_t i = 0;
  while (i < s.size() && is_one_of(white_space, s[i])) ++i;
  return s.substr(i);
}

std::string_view trim_right(std::string_view s, std::string_view white_space) {
  if (white_space.size() == 1) return trim_right_of(s, white_space[0]);
  // With blank and tab as white space, "AB" and 20 blanks goes from 22 to 14 to 6 in steps of
  // eight, then byte by byte to 2.
  size_t end = s.size();
  // Fields end in long runs of blanks: eight at a time.
  if (is_one_of(white_space, ' '))
    while (end >= 8 && std::memcmp(s.data() + end - 8, "        ", 8) == 0) end -= 8;
  while (end > 0 && is_one_of(white_space, s[end - 1])) --end;
  return s.substr(0, end);
}

std::string_view trim(std::string_view s, std::string_view white_space) {
  return trim_right(trim_left(s, white_space), white_space);
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further LF the rest was the last line, and emptying `text` ends the loop.
    // "a\r\n\nb" gives "a", "" and "b".
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

std::string pad_right(std::string_view s, size_t width) {
  std::string out(s);
  // The test comes before the subtraction, which is unsigned and would wrap for a longer text.
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string pad_left(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}

std::string_view present_columns(std::string_view s, size_t from, size_t count) {
  // Column 0 would wrap at from - 1, and substr() throws for a start beyond the end. For "abc",
  // column 3 with a count of 5 gives "c".
  if (from < 1 || from > s.size()) return {};
  return s.substr(from - 1, count);
}

std::string thousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 1407488 gets them at i = 1 (six
    // left) and i = 4 (three left). The test on i keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string columns(std::string_view s, size_t from, size_t count) {
  std::string out(count, ' ');
  const std::string_view part = present_columns(s, from, count);
  // `part` is never longer than `count` and replaces as many blanks, so the length stays `count`.
  out.replace(0, part.size(), part);
  return out;
}

std::string fit(std::string_view s, size_t width) { return columns(s, 1, width); }

namespace {
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string escape_bytes(std::string_view s, std::string_view also) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // Where char is signed, bytes from 128 up are negative and would pass the test for below 32.
    const auto b = static_cast<unsigned char>(c);
    // "%" itself is escaped so that reading back is unambiguous: "50%" and a tab become
    // "50%25%09".
    if (b < 32 || b == 127 || c == '%' || also.find(c) != std::string_view::npos) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescape_bytes(std::string_view s, std::string_view mark) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const size_t at = i + mark.size();
    // An empty mark would match everywhere, so it turns decoding off; the length test comes before
    // the two digits are read.
    if (!mark.empty() && s.substr(i, mark.size()) == mark && at + 2 <= s.size() && hex_digit(s[at]) >= 0 &&
        hex_digit(s[at + 1]) >= 0) {
      out += static_cast<char>(hex_digit(s[at]) * 16 + hex_digit(s[at + 1]));
      // Moves to the second digit and the loop steps past it. Decoded bytes are not looked at
      // again, so "%2541" gives "%41", not "A".
      i = at + 1;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace base
