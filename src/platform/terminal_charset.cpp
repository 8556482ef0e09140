#include "platform/terminal_charset.h"

#include <clocale>
#include <iconv.h>
#include <langinfo.h>

#include "base/text.h"
#include "base/utf8.h"
#include "platform/cp437.h"

namespace platform {

namespace {

bool names_utf8(std::string_view codeset) { return base::iequals(codeset, "UTF-8") || base::iequals(codeset, "UTF8"); }

// One character through iconv into the terminal's set; empty when the set
// has no form for it.
std::string convert(iconv_t cd, char32_t cp) {
  std::string in;
  base::append_utf8(in, cp);
  char out[16];
  char* in_ptr = in.data();
  size_t in_left = in.size();
  char* out_ptr = out;
  size_t out_left = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_left != 0) return {};
  return std::string(out, out_ptr);
}

}  // namespace

std::string TerminalCharset::text(std::string_view cp437) const {
  std::string out;
  out.reserve(cp437.size());
  for (char ch : cp437) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c < 127) out += ch;  // ASCII is every set's, control characters included
    else out += glyphs_[c];
  }
  return out;
}

char ascii_stand_in(uint8_t c) {
  if (c >= 32 && c < 127) return static_cast<char>(c);
  // The letters of 128-168 read better as their plain forms (e for é).
  static constexpr char kPlainLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?";
  if (c >= 128 && c <= 168) return kPlainLetters[c - 128];
  if (c == 225) return 's';  // sharp s
  switch (c) {
    case 0: return ' ';
    case 16: case 26: return '>';
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 18: return '|';
    case 29: return '-';
    case 7: case 9: case 15: return '*';
    case 127: return '^';
    case 176: return '.';
    case 177: return ':';
    case 178: case 219: return '#';
    case 220: return '_';
    case 223: return '^';
    case 221: case 222: return '|';
    case 179: case 186: return '|';    // vertical lines
    case 196: case 205: return '-';    // horizontal lines
    case 254: return '#';
    case 255: return ' ';
    default: break;
  }
  if (c >= 180 && c <= 218) return '+';  // corners, tees and crossings
  return '?';
}

TerminalCharset::TerminalCharset() : codeset_("UTF-8") {
  for (int c = 0; c < 256; ++c) {
    std::string& g = glyphs_[static_cast<size_t>(c)];
    base::append_utf8(g, cp437_to_unicode(static_cast<uint8_t>(c)));
  }
}

TerminalCharset::TerminalCharset(std::string_view codeset) : TerminalCharset() {
  codeset_ = std::string(codeset);
  if (names_utf8(codeset)) return;
  utf8_ = false;
  iconv_t cd = iconv_open(codeset_.c_str(), "UTF-8");
  for (int c = 0; c < 256; ++c) {
    const uint8_t ch = static_cast<uint8_t>(c);
    std::string form;
    // Printable ASCII is ASCII in every set a terminal speaks; the rest is
    // the set's own form where it has one.
    if (ch < 32 || ch >= 127) {
      if (cd != reinterpret_cast<iconv_t>(-1) && ch != 0) form = convert(cd, cp437_to_unicode(ch));
    }
    glyphs_[ch] = form.empty() ? std::string(1, ascii_stand_in(ch)) : form;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
}

TerminalCharset TerminalCharset::from_locale() {
  const char* locale = std::setlocale(LC_CTYPE, "");
  const char* codeset = locale ? nl_langinfo(CODESET) : "ANSI_X3.4-1968";
  TerminalCharset charset(codeset ? codeset : "ANSI_X3.4-1968");
  // Everything else in the program works in the C locale, as it always did.
  std::setlocale(LC_CTYPE, "C");
  return charset;
}

}  // namespace platform
