/*
 * Collects a run's printer sequences and appends lines to the caller's list; nothing is printed
 * here.
 */
#include "print/printed_lines.h"

#include "print/printer_sequences.h"

namespace print {

LabelCodes label_codes(const core::State& st) {
  // Must follow LabelCodes' member order: a swap of strings would still compile.
  return {pica(st), double_on(st), double_off(st), condensed(st), subscript(st), line_spacing_6(st)};
}

std::string small_print(const LabelCodes& codes) { return codes.pica + codes.subscript + codes.condensed; }

void put_line(PrintedLines& out, std::string_view text, Checks checks) {
  out.push_back({std::string(text), checks});
}

std::string end_of_run() { return std::string(kEndCondensed) + std::string(kReset); }

}  // namespace print
