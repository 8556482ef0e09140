/*
 * Puts together the printer sequences from the State's code variables, with ESC and one code
 * character at the head of all but the enlarged one.
 */
#include "print/printer_sequences.h"

#include "core/state.h"

namespace print {

char code_char(std::string_view code) { return code.empty() ? ' ' : code.front(); }

std::string escaped(std::string_view code) { return {kEsc, code_char(code)}; }

std::string elite(const core::State& st) { return escaped(st.CPI); }
std::string pica(const core::State& st) { return escaped(st.CPII); }
std::string enlarged(const core::State& st) { return std::string(1, code_char(st.DDW)); }
std::string double_on(const core::State& st) { return escaped(st.DDH) + '\x01'; }
// Appended as a char, so the zero byte is kept; as a string literal it would end the text and add
// nothing.
std::string double_off(const core::State& st) { return escaped(st.DDH) + '\x00'; }
std::string condensed(const core::State& st) { return escaped(st.CCPI); }
std::string subscript(const core::State& st) { return escaped(st.SUB) + "\x31\x01"; }
std::string line_spacing_6(const core::State& st) { return escaped(st.LFED) + '\x06'; }

}  // namespace print
