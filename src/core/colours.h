// The colour strings the screens switch between. Every one is built from
// the five colour codes of the settings (or is fixed), parsed once when it
// is set, and the result kept in State::colours for everything drawn after.
#pragma once
#include <string>
#include <string_view>

namespace core {

struct State;

// S/SB,E/BAC,B: plain text, input fields, the border.
std::string normal_colour_string(const State& st);
// The same with the standard foreground blinking (the Working line).
std::string working_colour_string(const State& st);
// Standard and input swapped (the Quik Info popup).
std::string quik_info_colour_string(const State& st);

inline constexpr std::string_view kSplashColours = "w+/b,w+/n,b";
inline constexpr std::string_view kSplashBlinkColours = "w+*/b,w+/n,b";
inline constexpr std::string_view kEndColours = "w/n,w/n,n";

// SET COLOR TO: false, and the colours in force kept, when a code of the
// string names no colour (`bad` then holds that code).
bool set_colour(State& st, std::string_view colour_string, std::string* bad = nullptr);
bool set_normal_colours(State& st, std::string* bad = nullptr);

}  // namespace core
