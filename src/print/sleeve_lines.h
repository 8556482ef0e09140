// The lines of cut-and-fold disk sleeves, as pure functions of a disk's
// fields, its file lines and the printer codes.
//
// A sleeve is 119 characters wide: a cut line, a title line and the top
// edge, then content lines 1 to 104 (`LNS`):
//
//   1 to 42    front panel: "|", 11 blanks, ".", 94 columns, ".", 10 blanks, "|"
//   43         fold line
//   44 to 103  back panel: 12 blanks, "|", the same 94 columns, "|"
//   104        bottom edge of the back panel and the printer reset (ESC @:
//              1/6-inch spacing again, so that every sleeve's cut line and
//              title stand as the first one's), then a form feed
//
// Rows (one per file, or five names a row) fill the panels from line 1;
// the trailer (rule, FREE, rule, RMK, RMK2) follows the last row, filler
// lines follow the trailer, the fold line falls on line 43 wherever it
// comes. Up to 97 rows leave room for the trailer. A disk with more rows
// goes on over further sleeves of 97 rows each, every one with its own cut
// line, title line and top edge and ended by its bottom edge and form
// feed; the trailer comes after the disk's last row, on its last sleeve.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/printed_lines.h"

namespace print {

enum class SleeveKind {
  Komplete,   // DSLEV: one file a row, with its date and description
  FileNames,  // FSLEV: five file names a row
};

inline constexpr int kSleeveWidth = 119;
inline constexpr int kFoldLine = 43;
inline constexpr int kBottomEdgeLine = 104;
// The rows one sleeve holds with the whole trailer after them.
inline constexpr int kRowsPerSleeve = 97;

// A text placed in a panel: `before` blanks, the text, blanks to the
// panel's 94 columns.
struct PanelText {
  int before;
  std::string text;
};

// The cut line: its prefix (10 cpi, subscript, condensed) and 119 dashes.
std::string cut_line(const LabelCodes& codes);
// The title line: reset, 6/72-inch spacing, condensed, double high/wide
// around 15 blanks, TNUM, a blank and TITLE; then 10 cpi, subscript and
// condensed again.
std::string sleeve_title(const LabelCodes& codes, const DiskText& disk);
std::string top_edge();
std::string front_line(const PanelText& t);
std::string back_line(const PanelText& t);
std::string fold_line();
std::string bottom_edge();
// A front line up to content line 42, a back line from 44 on.
std::string content_line(int line, const PanelText& t);

// The rows of a sleeve: DSLEV's L1 1-12 and 24-72 at 16 blanks in; FSLEV's
// five 13-character places at 14 blanks in (a line whose L1 begins with a
// blank, and every place after the disk's last line, holds 13 blanks).
std::vector<PanelText> sleeve_rows(SleeveKind kind, const std::vector<std::string>& lines);

// The trailer: the 63-dash rule, FREE, the rule, RMK, RMK2.
std::vector<PanelText> sleeve_trailer(const DiskText& disk);

// Closing a sleeve whose next content line (`LNS`) is `next_line` (1 to
// 103): the trailer when `with_trailer`, fillers to line 103 with the fold
// line on 43 if it is still to come, the bottom edge with the printer
// reset after it, and the form feed.
// Every line but the fold line is an entry (Esc before, the pause after).
PrintedLines FINIDS(const DiskText& disk, int next_line, bool with_trailer = true);

// The sleeve or sleeves of one disk, from the line break before the cut
// line to the last form feed.
PrintedLines disk_sleeves(SleeveKind kind, const LabelCodes& codes, const DiskText& disk,
                          const std::vector<std::string>& lines);

}  // namespace print
