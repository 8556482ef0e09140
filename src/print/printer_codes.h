// PRINT.SET, the one record of printer codes: how a stored code is shown
// and typed on the Printer SetUp screen, and how the Lists&Labels menu
// copies the codes into the State. Each field is 3 characters: one code
// character and blanks, or only blanks when the code is not set.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace print {

// The seven fields in the order of the SetUp screen, with their labels.
struct PrinterCodeField {
  const char* field;
  const char* label;  // 17 characters
};
inline constexpr PrinterCodeField kPrinterCodeFields[7] = {
    {"ELITE", "12 cpi:          "},   {"PICA", "10 cpi:          "},    {"DW", "Enlarged:        "},
    {"DH", "Double High/Wide:"},      {"CONDEN", "Condensed:       "},  {"SU", "Sub Script:      "},
    {"LF", "n/72 Line Feed:  "},
};
inline constexpr int kPrinterCodeWidth = 3;

// A stored field as the screen shows it: the decimal number of its code
// character, left-aligned in 3 characters ("M  " shows as "77 "); blanks
// for a code that is not set.
std::string code_entry(std::string_view field);

// What the user typed, as the field to store: digits are the decimal code
// of the character (77 gives M), a single other character is itself (m
// gives m), blanks leave the code unset ("   "); blanks around the entry
// do not count. nullopt for anything else (a number over 255, two
// letters), which is not stored.
std::optional<std::string> code_field(std::string_view entry);

// Opens PRINT.SET in area 5 (through the open-failure handler) and copies
// its seven fields into CPI, CPII, DDW, DDH, CCPI, SUB and LFED. Area 5
// stays current.
void load_printer_codes(core::State& st);

}  // namespace print
