/*
 * Turns colour codes into colour numbers, and a comma-separated colour string into the attributes
 * for text and input and the border colour. The string is first cut into parts, then each half of
 * a pair goes through the single-code parser. The first code that fails ends the work, so no
 * half-filled set reaches the caller.
 */
#include "platform/colour.h"

#include "base/text.h"

namespace platform {

std::optional<Colour> parse_colour(std::string_view code) {
  code = base::trim(code);
  Colour result;
  bool bright = false;
  bool red = false, green = false, blue = false, black = false, white = false;
  for (char ch : code) {
    switch (base::upper_char(ch)) {
      case '+': bright = true; break;
      case '*': result.blink = true; break;
      case 'R': red = true; break;
      case 'G': green = true; break;
      case 'B': blue = true; break;
      case 'N': black = true; break;
      case 'W': white = true; break;
      case ' ': break;
      default: return std::nullopt;
    }
  }
  if (black && (red || green || blue || white)) return std::nullopt;
  if (white && (red || green || blue)) return std::nullopt;
  if (!(black || white || red || green || blue)) {
    // An empty code is black, as the old screens took it.
    if (bright || result.blink || code.empty()) result.colour = bright ? 8 : 0;
    return result;
  }
  // Letters are gathered as flags, so their order does not matter: GB and BG both give 1 | 2 = 3,
  // and BG+ gives 3 | 8 = 11.
  int dim_colour = white ? 7 : (blue ? 1 : 0) | (green ? 2 : 0) | (red ? 4 : 0);
  result.colour = dim_colour | (bright ? 8 : 0);
  return result;
}

std::optional<ColourSet> parse_colour_string(std::string_view text, std::string* bad) {
  // Split into up to three comma parts, each "fg/bg" (the border is one code).
  std::string_view parts[3];
  int part_count = 0;
  size_t start = 0;
  // The loop runs one step past the text to close the last part, which no comma follows.
  for (size_t i = 0; i <= text.size() && part_count < 3; ++i) {
    if (i == text.size() || text[i] == ',') {
      parts[part_count++] = text.substr(start, i - start);
      start = i + 1;
    }
  }
  ColourSet set;
  auto parse_pair = [&](std::string_view part, Attr& out) -> bool {
    size_t slash = part.find('/');
    std::string_view fg_code = part.substr(0, slash);
    // Without a slash the background code is empty and so black: "W" gives 7 on 0.
    std::string_view bg_code = slash == std::string_view::npos ? std::string_view{} : part.substr(slash + 1);
    auto fg = parse_colour(fg_code);
    auto bg = parse_colour(bg_code);
    if (!fg || !bg) {
      if (bad) *bad = std::string(!fg ? fg_code : bg_code);
      return false;
    }
    // A background keeps only the low three bits, so W+ there gives 15 & 7 = 7; blinking in either
    // half makes the whole attribute blink.
    out = make_attr(fg->colour, bg->colour & 7, fg->blink || bg->blink);
    return true;
  };
  if (part_count > 0 && !parse_pair(parts[0], set.standard)) return std::nullopt;
  if (part_count > 1 && !parse_pair(parts[1], set.input)) return std::nullopt;
  if (part_count > 2) {
    auto border = parse_colour(parts[2]);
    if (!border) {
      if (bad) *bad = std::string(parts[2]);
      return std::nullopt;
    }
    set.border = border->colour;
  }
  return set;
}

}  // namespace platform
