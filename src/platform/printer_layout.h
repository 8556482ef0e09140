// The printer stream laid out on paper as a dot-matrix printer would lay it:
// the bytes the program sends (CP437 text and the escape codes of the common
// dot-matrix command set) become pages of placed text runs. Pure: no fonts,
// no files; drawing the runs is printer_pages_cairo's job.
//
// Geometry is counted in units of 1/1080 inch, the smallest unit in which
// every pitch (10, 12, 15, 17.14 and 20 characters per inch, doubled when
// enlarged) and every line spacing (n/72, n/216 and n/360 inch) is a whole
// number, so a page of 66 lines or a sheet of labels never drifts.
//
// What the stream does:
// - CR back to the left margin; LF (and VT) down by the line spacing in
//   force, 1/6 inch after reset; FF to the top of the next form. Reaching
//   the form length starts the next form as continuous paper would, the
//   overshoot carried over. Each form is one page of the sheet size.
// - Pitch: ESC P 10 cpi, ESC M 12, ESC g 15; SI or ESC SI condensed (10 cpi
//   becomes 17.14, 12 becomes 20), DC2 ends it; SO or ESC SO enlarged until
//   the line ends (LF, VT, FF) or DC4; ESC W n enlarged until ESC W 0; ESC !
//   n all of these at once.
// - ESC w n double height; ESC S 0 superscript, ESC S 1 subscript, ESC T
//   neither; ESC E/F emphasized, ESC G/H double strike (both drawn bold);
//   ESC 4/5 italic; ESC - n underline. A parameter counts by its low bit,
//   so 1 and "1" both switch on.
// - Line spacing ESC 0 (1/8), ESC 1 (7/72), ESC 2 (1/6), ESC 3 n (n/216),
//   ESC A n (n/72), ESC + n (n/360); ESC J n and ESC j n feed n/216 forward
//   or back at once; ESC C n and ESC C 0 n the form length in lines or
//   inches; ESC l n the left margin in columns; ESC $ and ESC \ absolute and
//   relative horizontal moves; HT to the next tab stop (every 8 columns, or
//   those ESC D set); BS back one character.
// - ESC @ resets pitch, spacing, attributes, margin, tabs and form length;
//   the paper stays where it is.
// - Every other code of the command set (graphics with their data, character
//   sets, margins on the right, paper handling, ...) is skipped together
//   with its parameter bytes; an unknown ESC x skips the two bytes; control
//   characters that are no command are ignored, as the printer ignores them.
//   Nothing of a code is ever printed as text. Bytes 32 to 255 (except 127)
//   are CP437 characters.
//
// Blanks are not runs: a run starts at its first printed character and ends
// before blanks that end the line. The last page is not emitted when nothing
// was printed on it (the line break or the codes after a job's final form
// feed); a job that prints nothing at all has no pages.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int kLayoutUnitsPerInch = 1080;

// The sheet and how the printer's forms sit on it, in layout units.
struct PaperGeometry {
  int width = 0, length = 0;  // the sheet
  int form = 0;               // from one top of form to the next
  int left = 0, top = 0;      // where column 0 and the top of form lie on the sheet
  bool operator==(const PaperGeometry&) const = default;
};

// One stretch of characters printed alike, side by side.
struct TextRun {
  int x = 0;         // left edge of the first character, from the sheet's left edge
  int baseline = 0;  // from the sheet's top edge
  int pitch = 0;     // advance from one character to the next
  int height = 0;    // the font's em height
  bool bold = false, italic = false, underline = false;
  std::string text;  // CP437 bytes, none of them a control character
  bool operator==(const TextRun&) const = default;
};

struct PrintedPage {
  std::vector<TextRun> runs;  // in the order the stream printed them
  bool operator==(const PrintedPage&) const = default;
};

// What of a job the sheet cannot hold whole, in print lines (a line is the
// print of one position of the paper, whatever its sizes): lines with a
// character past the sheet's right edge, and lines whose characters stand
// below its bottom edge (their baseline lies past it). Drawing cuts them off.
struct SheetOverflow {
  int past_right_edge = 0, past_bottom_edge = 0;
  bool any() const { return past_right_edge > 0 || past_bottom_edge > 0; }
  bool operator==(const SheetOverflow&) const = default;
};

struct LaidOutJob {
  std::vector<PrintedPage> pages;
  SheetOverflow overflow;
};

LaidOutJob lay_out_job(std::string_view stream, const PaperGeometry& paper);
// The pages alone.
std::vector<PrintedPage> lay_out_printer_stream(std::string_view stream, const PaperGeometry& paper);

// Character heights and where the baseline sits below the print line's top,
// for characters of normal height (double height doubles both). The head of
// a 9-pin printer is 9/72 inch tall with the baseline after its seventh pin;
// super- and subscripts are smaller characters in the upper or lower part of
// that space, small enough for 12 lines to the inch.
inline constexpr int kNormalHeight = 144;     // 9.6 point: capitals 7/72 inch tall
inline constexpr int kNormalBaseline = 105;   // 7/72 inch
inline constexpr int kScriptHeight = 90;      // 6 point
inline constexpr int kSubscriptBaseline = 135;
inline constexpr int kSuperscriptBaseline = 66;

}  // namespace platform
