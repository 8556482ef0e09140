#include "platform/colour.h"

#include "base/text.h"

namespace platform {

std::optional<Colour> parse_colour(std::string_view code) {
  code = base::trim(code);
  Colour c;
  bool bright = false;
  bool red = false, green = false, blue = false, black = false, white = false;
  for (char ch : code) {
    switch (base::upper_char(ch)) {
      case '+': bright = true; break;
      case '*': c.blink = true; break;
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
    if (bright || c.blink || code.empty()) c.colour = bright ? 8 : 0;
    return c;
  }
  int v = white ? 7 : (blue ? 1 : 0) | (green ? 2 : 0) | (red ? 4 : 0);
  c.colour = v | (bright ? 8 : 0);
  return c;
}

std::optional<ColourSet> parse_colour_string(std::string_view text, std::string* bad) {
  // Split into up to three comma parts, each "fg/bg" (the border is one code).
  std::string_view parts[3];
  int n = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size() && n < 3; ++i) {
    if (i == text.size() || text[i] == ',') {
      parts[n++] = text.substr(start, i - start);
      start = i + 1;
    }
  }
  ColourSet set;
  auto pair = [&](std::string_view part, Attr& out) -> bool {
    size_t slash = part.find('/');
    std::string_view fg = part.substr(0, slash);
    std::string_view bg = slash == std::string_view::npos ? std::string_view{} : part.substr(slash + 1);
    auto f = parse_colour(fg);
    auto b = parse_colour(bg);
    if (!f || !b) {
      if (bad) *bad = std::string(!f ? fg : bg);
      return false;
    }
    out = make_attr(f->colour, b->colour & 7, f->blink || b->blink);
    return true;
  };
  if (n > 0 && !pair(parts[0], set.standard)) return std::nullopt;
  if (n > 1 && !pair(parts[1], set.input)) return std::nullopt;
  if (n > 2) {
    auto b = parse_colour(parts[2]);
    if (!b) {
      if (bad) *bad = std::string(parts[2]);
      return std::nullopt;
    }
    set.border = b->colour;
  }
  return set;
}

}  // namespace platform
