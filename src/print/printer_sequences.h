// The byte sequences sent to the printer, built from the printer codes the
// Lists&Labels menu copies from PRINT.SET into the State (CPI, CPII, DDW,
// DDH, CCPI, SUB, LFED). Only the first character of a code is sent; a
// code left empty is sent as a blank, so the printer still gets a sequence
// of the same length. Pure: the same codes give the same bytes.
#pragma once
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace print {

inline constexpr char kEsc = 27;
// Sent without a code of the table: the end of condensed print (after
// every footer line and at the end of label and sleeve runs) and the
// printer reset.
inline constexpr std::string_view kEndCondensed = "\x12";
inline constexpr std::string_view kReset = "\x1b@";

// The first character of a code variable, a blank when it is empty.
char code_char(std::string_view code);
// ESC and the code's first character.
std::string escaped(std::string_view code);

std::string elite(const core::State& st);            // 12 cpi: ESC CPI
std::string pica(const core::State& st);             // 10 cpi: ESC CPII
std::string enlarged(const core::State& st);         // DDW alone, no ESC before it
std::string double_on(const core::State& st);        // ESC DDH 1
std::string double_off(const core::State& st);       // ESC DDH 0
std::string condensed(const core::State& st);        // ESC CCPI
std::string subscript(const core::State& st);        // ESC SUB 49 1
std::string line_spacing_6(const core::State& st);   // ESC LFED 6: 6/72 inch

}  // namespace print
