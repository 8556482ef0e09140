// Lists and labels: the choice of disks to print, the Lists&Labels menu
// and its reports, and the Printer SetUp screen of the printer codes.
#pragma once

namespace core {
struct State;
}

namespace print {

// Main-menu choice 4, the Options menu: All or Criteria, then the
// Lists&Labels menu over the chosen disks. Called and left with the disk
// table current; the main menu re-opens the tables afterwards.
void LNL(core::State& st);

// The Printer SetUp screen: PRINT.SET opened in area 5, its seven codes
// edited and stored; the table stays open in area 5, which stays current.
void PRINT(core::State& st);

// Hooks LNL into the main menu and PRINT into the Utilities menu.
void link(core::State& st);

}  // namespace print
