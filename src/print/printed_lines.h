// What a label or sleeve run sends to the printer, one printed line at a
// time, with the places where the run looks at the keyboard. The builders
// of labels and sleeves are pure: they turn a disk into these lines, and
// the run only writes them and honours the checks, so every byte of a run
// can be tested without a printer or a keyboard.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace print {

// The disk record's fields that labels and sleeves print, as the table
// holds them; the builders cut or pad each to its field's width.
struct DiskText {
  std::string TNUM, TITLE, FREE, RMK, RMK2;
};

// The printer codes labels and sleeves send, one character each (a blank
// where the code is not set): 10 cpi, double high/wide, condensed,
// subscript and n/72 line spacing.
struct LabelCodes {
  char CPII = ' ', DDH = ' ', CCPI = ' ', SUB = ' ', LFED = ' ';
};

// ESC, 10 cpi; ESC, subscript, "1", 1; ESC, condensed: the small print
// that follows double high/wide on label headers and sleeve title lines,
// and the prefix of a sleeve's cut line.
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
  // Exactly what goes to the printer: a line's break comes first (CR LF,
  // then its text), as line output writes it; a form feed stands alone.
  std::string bytes;
  Checks checks;
};

// A printed line: CR LF, then the text.
void put_line(std::vector<PrintedLine>& out, std::string_view text, Checks checks = {});

using PrintedLines = std::vector<PrintedLine>;

// The bytes of all the lines, in order.
std::string bytes_of(const PrintedLines& lines);

// The run's last bytes, for labels and sleeves alike: a line break, the
// end of condensed print (18) and the printer reset (ESC @).
inline constexpr std::string_view kEndOfRun = "\r\n\x12\x1b@";

}  // namespace print
