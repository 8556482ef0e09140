// The disk pick list shared by Change and Erase: the disk table in its
// index order, 30 disks a page in two boxed columns, the two search
// prompts after the last disk, PgDn to the next page (after the last page
// the first again), and the searches by number and by title.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace core {
struct State;
class Menu;
}

namespace catalog {

// IFLIP3: the page from the disk table's current record on. Adds one
// prompt per disk ("TNUM TITLE", 26 characters) and the two search
// prompts; QQ becomes the choice number of the number search. The record
// pointer is left on the disk after the page, or at the end of the table.
// `page` receives the record number of each disk shown.
void IFLIP3(core::State& st, core::Menu& menu, std::vector<uint32_t>& page);

// Lets the user pick a disk, with `title` ("}Vellix Change{") on the hint
// frame. The disk table's area is current and holds a disk on entry.
// True with the chosen disk current; false when the list was left with
// Esc. `list_screen` is the screen the list stands on, and afterwards the
// list as it was last shown.
bool pick_disk(core::State& st, std::string_view title, platform::Screen::Saved& list_screen);

// The disk table opened with its index in area 3 at its first disk; when
// it has none, `nothing_message` ("You Have No Vosks To Change!") with
// "{Returning To Main Menu}" and a key wait, and false.
bool open_disk_table(core::State& st, std::string_view nothing_message);

// The brief pause after a message that asks for no key.
void brief_pause(core::State& st);

}  // namespace catalog
