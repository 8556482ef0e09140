// How the screen's CP437 characters reach the terminal. A UTF-8 terminal
// gets each character's Unicode form; any other (LANG=C, a latin-1
// terminal) gets what its own character set can show: the character
// itself where the set has it (through iconv), otherwise an ASCII stand-in
// that keeps boxes and marks legible (+ - | for lines, # for blocks, > for
// the mark). Nothing above the set's range is ever sent.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TerminalCharset {
 public:
  // UTF-8: every character as its Unicode form.
  TerminalCharset();
  // The character set named as nl_langinfo(CODESET) names it ("UTF-8",
  // "ANSI_X3.4-1968", "ISO-8859-1", ...). A set iconv does not know is
  // taken as ASCII.
  explicit TerminalCharset(std::string_view codeset);
  // The set of the user's locale (LC_ALL, LC_CTYPE, LANG).
  static TerminalCharset from_locale();

  bool is_utf8() const { return utf8_; }
  const std::string& codeset() const { return codeset_; }
  // The bytes that show one CP437 character; never empty.
  std::string_view glyph(uint8_t cp437) const { return glyphs_[cp437]; }
  // A text of lines for the terminal (a shell's output): the control
  // characters below 32 as they are (line ends, tabs, escapes), every other
  // character as glyph() shows it.
  std::string text(std::string_view cp437) const;

 private:
  std::string codeset_;
  bool utf8_ = true;
  std::array<std::string, 256> glyphs_;
};

// The ASCII character that stands in for a CP437 character on a terminal
// whose set lacks it: printable ASCII as itself, accented letters as their
// plain forms, lines as + - |, shades and blocks as . : #, arrows and
// marks as ^ v < >, anything else ?.
char ascii_stand_in(uint8_t cp437);

}  // namespace platform
