// PRINT.SET, the one record of printer codes: how a stored code is shown
// and typed on the Printer SetUp screen, and how the Lists&Labels menu
// copies the codes into the State. Each field is 3 characters: one code
// character and blanks, or only blanks when the code is not set.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/table_fields.h"

namespace core {
struct State;
}

namespace print {

// The seven fields in the order of the SetUp screen, with their labels.
struct PrinterCodeLabel {
  core::PrinterCodeField field;
  const char* label;  // 17 characters
};
inline constexpr size_t kPrinterCodes = 7;
inline constexpr PrinterCodeLabel kPrinterCodeLabels[kPrinterCodes] = {
    {core::PrinterCodeField::Elite, "12 cpi:          "},
    {core::PrinterCodeField::Pica, "10 cpi:          "},
    {core::PrinterCodeField::Enlarged, "Enlarged:        "},
    {core::PrinterCodeField::DoubleHigh, "Double High/Wide:"},
    {core::PrinterCodeField::Condensed, "Condensed:       "},
    {core::PrinterCodeField::Subscript, "Sub Script:      "},
    {core::PrinterCodeField::LineFeed, "n/72 Line Feed:  "},
};
// The labels stand in the fields' own order: a field's place on the screen
// is its enum's value.
static_assert([] {
  for (size_t i = 0; i < kPrinterCodes; ++i)
    if (static_cast<size_t>(kPrinterCodeLabels[i].field) != i) return false;
  return true;
}());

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
