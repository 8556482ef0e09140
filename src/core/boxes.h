// Double-line boxes drawn with FRAME, and their drop shadows of one shade
// character.
#pragma once
#include <string_view>

namespace core {

struct State;

// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
inline constexpr std::string_view kDoubleFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";

namespace shade {
constexpr unsigned char Light = 176, Medium = 177, Dark = 178, Solid = 219;
}

// The frame only: the inside keeps what was on the screen.
void box(State& st, int top, int left, int bottom, int right);
// Two shade characters right of the box on rows top+1..bottom, and one row
// under it from left+1 to right+2.
void shadow(State& st, int top, int left, int bottom, int right, unsigned char shade);

}  // namespace core
