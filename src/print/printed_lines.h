// What a label or sleeve run sends to the printer, one printed line at a
// time, with the places where the run looks at the keyboard. The builders
// of labels and sleeves are pure: they turn a disk into these lines, and
// the run only writes them and honours the checks, so every byte of a run
// can be tested without a printer or a keyboard.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace core {
struct State;
}

namespace print {

// The disk record's fields that labels and sleeves print, as the table
// holds them; the builders cut or pad each to its field's width.
struct DiskText {
  std::string disk_number;    // TNUM
  std::string title;          // TITLE
  std::string space_summary;  // FREE
  std::string remark;         // RMK
  std::string second_remark;  // RMK2
};

// The printer sequences labels and sleeves send, made once per run from
// the code variables (printer_sequences.h).
struct LabelCodes {
  std::string pica, double_on, double_off, condensed, subscript, line_spacing_6;
};
LabelCodes label_codes(const core::State& st);

// 10 cpi, subscript, condensed: the small print that follows double
// high/wide on label headers and sleeve title lines, and the prefix of a
// sleeve's cut line.
std::string small_print(const LabelCodes& codes);

// Where a run looks at the keyboard around a printed line.
struct Checks {
  // An Esc pending before the line ends the run, the line unprinted.
  bool esc_before = false;
  // After the line, P or p pauses the printing.
  bool pause_after = false;
  // After the pause check, an Esc pending ends the run.
  bool esc_after = false;
};

// An entry (a row, a sleeve line): Esc before it, the pause after it.
inline constexpr Checks kEntryChecks{true, true, false};
// A label trailer line: the pause, then Esc, after it.
inline constexpr Checks kTrailerChecks{false, true, true};

struct PrintedLine {
  // The line's text, printed after a line break (CR LF), as line output
  // writes every line; or a form feed alone, with no line break.
  std::string text;
  Checks checks;
  bool form_feed = false;
};

using PrintedLines = std::vector<PrintedLine>;

// Adds a printed line of `text` with its checks.
void put_line(PrintedLines& out, std::string_view text, Checks checks = {});

// The text of the line that ends a label or sleeve run: the end of
// condensed print (18) and the printer reset (ESC @).
std::string end_of_run();

}  // namespace print
