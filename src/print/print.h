// Lists and labels: the choice of disks to print, the Lists&Labels menu
// and its reports, and the Printer SetUp screen of the printer codes.
#pragma once

namespace core {
struct State;
}

namespace print {

// The Printer SetUp screen: PRINT.SET opened in area 5, its seven codes
// edited and stored; the table stays open in area 5, which stays current.
void PRINT(core::State& st);

}  // namespace print
