// Colour codes and colour strings. A code is one or two letters (N black,
// B blue, G green, BG cyan, R red, RB magenta, GR brown, W white), "+" for
// bright and "*" for blinking; trailing blanks are ignored. A colour string
// is "standard-fg/standard-bg,input-fg/input-bg,border".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform {

struct Colour {
  int colour = 0;  // 0-15, DOS order
  bool blink = false;
};

// nullopt for a code that names no colour.
std::optional<Colour> parse_colour(std::string_view code);

struct ColourSet {
  Attr standard = 0x07;
  Attr input = 0x70;
  int border = 0;
};

// nullopt when any code of the string names no colour; `bad` then holds
// the first such code.
std::optional<ColourSet> parse_colour_string(std::string_view text, std::string* bad = nullptr);

}  // namespace platform
