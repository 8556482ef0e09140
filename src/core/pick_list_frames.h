// What the two-column pick lists (Change, Erase and the found-disk
// browsers) are drawn on: the shaded screen, the two list boxes with their
// shadows, and the panel under them with the keys the lists take.
#pragma once
#include <string_view>

#include "platform/screen.h"

namespace core {

struct State;

// Where the entries stand inside the two boxes: rows 2 to 17 at columns 11
// and 43, 26 characters each.
namespace pick_list {
inline constexpr int kLeftCol = 11, kRightCol = 43;
inline constexpr int kFirstRow = 2, kLastRow = 17;
inline constexpr int kEntryWidth = 26;
}  // namespace pick_list

// The screen cleared and shaded from row 0 to 23, saved and returned as
// the screen a pick list stands on.
platform::Screen::Saved pick_list_background(State& st);

// FRAME from row 1 to 18 at columns 10 to 37 and 42 to 69, each with two
// shade characters right of rows 2 to 17. The inside keeps what was there.
void pick_list_boxes(State& st);

// The panel over the bottom of the boxes, rows 18 to 21 from column 3 to
// 76, joined to them, with its shadow, `title` ("}Vellix Change{") centred
// on row 21 and the hints for choosing and paging.
void pick_list_panel(State& st, std::string_view title);

}  // namespace core
