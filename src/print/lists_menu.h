// The Lists&Labels menu over the chosen disks, and the ways to it: the
// Options menu (all disks), the Criteria menu (a code prefix) and the
// Vellix Selector (disks picked one by one). The choice is FILT, the text
// of a filter on the disk table, applied each time the menu opens the
// tables; Selector marks live in FLAG only while the Criteria menu's
// choice runs.
#pragma once
#include <string_view>

#include "platform/screen.h"

namespace core {
struct State;
}
namespace xbase {
class WorkArea;
}

namespace print {

// The Selector's choice, as FILT holds it: the disks whose FLAG holds the
// mark, character 16.
inline constexpr std::string_view kMarkedDisks = "flag = chr(16)";
inline constexpr char kMark = 16;

// Every mark in the disk table (open in `disks`) made blank again.
void clear_marks(xbase::WorkArea& disks);

// The Lists&Labels menu until Esc (there, or in a size menu), which
// removes the filter. `main_screen` is the main menu's screen, drawn
// under the menu each time it opens.
void FORSUB(core::State& st, const platform::Screen::Saved& main_screen);

// The Criteria menu until Esc.
void CRIT(core::State& st, const platform::Screen::Saved& main_screen);

// The Vellix Selector over the whole disk table: SELECTN is 55 when it was
// abandoned (every mark cleared) or 99 when it was finished (FILT is the
// Selector's choice, applied, on the first marked disk, FILME its COUNT).
void INDIVID(core::State& st);

}  // namespace print
