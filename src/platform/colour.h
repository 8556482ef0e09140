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

// The colour a code names (letters in either case; an empty code is
// black); nullopt for a code that names no colour ("X", "NW", "RW").
std::optional<Colour> parse_colour(std::string_view code);

struct ColourSet {
  Attr standard = 0x07;  // ordinary text
  Attr input = 0x70;     // fields being edited, highlighted choices
  int border = 0;        // 0-15
};

// The set a colour string gives; the parts it leaves out keep the values
// above. nullopt when any code of the string names no colour; `bad` (when
// given) then holds the first such code.
std::optional<ColourSet> parse_colour_string(std::string_view text, std::string* bad = nullptr);

}  // namespace platform
