// The lines of disk labels on continuous stock: the nine kinds, their
// sizes, rows, trailers and the alignment samples, as pure functions of a
// disk's fields, its file lines and the printer codes.
//
// Geometry is counted in printed lines. Name and description labels are
// printed at 12 lines per inch: a label of L lines has its header on line
// 1, the rule on line 2, content on lines 3 to L-2 (lines 1 to L-2 on a
// continuation label, which has no header) and lines L-1 and L blank.
// Every label ends on its line L, so the next one begins on line 1 of the
// next label and the run stays in step with the stock.
//
//   kind  content                 size    procedures (continuation, trailer)
//    4    file names              large   LGLBL  (LG2,  FINILG)
//    5    file names              medium  MLBL   (M2,   MFINI)
//    6    file names              small   SMLBL  (SM2,  FINI)
//    7    names and descriptions  large   LGLBLD (LGD2, FINILG / FINILG2)
//    8    names and descriptions  medium  MLBLD  (MD2,  MFINI / MFINI2)
//    9    names and descriptions  small   SMLBLD (SMD2, FINI / FINI2)
//   10-12 title and remarks       large, medium, small: QLBL
//
// The families share one builder each; the trailer is placed the same way
// on a first label and on a continuation label.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/printed_lines.h"

namespace print {

enum class LabelContent { Names, Descriptions, Quik };
enum class LabelSize { Large, Medium, Small };

struct LabelKind {
  LabelContent content;
  LabelSize size;
};

// The kind numbered 4 to 12 (as `PR` holds it); nothing for any other
// number.
std::optional<LabelKind> label_kind(int kind);

struct LabelGeometry {
  int lines;             // L, lines per label: 18, 24, 12
  int rule_width;        // underscores and dashes: 65, 41, 52
  int names_per_row;     // 5, 3, 4
  int quik_blank_lines;  // empty lines before a Quik label's last line: 3, 6, 0
};
const LabelGeometry& label_geometry(LabelSize size);

// The header line of name and description labels (reset, 6/72-inch
// spacing, condensed, double high/wide around `text`, then 10 cpi,
// subscript and condensed again), without its line break.
std::string label_header(const LabelCodes& codes, std::string_view text);
// The Quik label's header: no line spacing and no subscript.
std::string quik_header(const LabelCodes& codes, std::string_view text);

// TNUM, a blank and TITLE, each at its field's width.
std::string disk_heading_text(const DiskText& disk);

// Name rows: the first 13 characters of consecutive lines' L1, side by
// side, `per_row` places a row. A line whose L1 begins with a blank gives
// no name but uses up its place (13 blanks there); the last row ends with
// the disk's last line. Rows that hold no name are left out. The medium
// size's leading blank is not part of the row (it depends on where the
// row is printed). A folder line (a disk read with its folders) has a row
// of its own, its path cut to the row's width (`per_row` x 13), and the
// names of its folder begin on the row after it: every line stands in one
// row, none in two.
std::vector<std::string> name_rows(const std::vector<std::string>& lines, int per_row);

// The rows of names as above, those without a name kept too (a sleeve
// prints every row); `any_name` says whether a row holds a name.
struct NameRow {
  std::string text;
  bool any_name = false;
};
std::vector<NameRow> all_name_rows(const std::vector<std::string>& lines, int per_row);

// The row of a folder line (core/folder_lines.h): its path, cut or padded
// to `width`.
std::string folder_row(std::string_view folder_line, size_t width);

// A description row of one file line (a folder line's: its path, as wide
// as the others): large L1 1-12 and 24-72 (61
// characters), medium 1-13 and 33-61 (42), small 1-13 and 33-72 (53).
std::string description_row(std::string_view file_line, LabelSize size);

// The trailer lines: rule of dashes, FREE, rule, RMK, RMK2; the medium
// size splits FREE after its 29th character and cuts the remarks to 41,
// the small size cuts FREE and the remarks to 52.
std::vector<std::string> label_trailer(const DiskText& disk, LabelSize size);

// All the labels of one disk of kind 4 to 9, from the line break before
// its header to its last label's line L. Rows are entries (Esc looked for
// before, the pause after); each trailer line is followed by the pause
// and Esc checks. A disk without lines gets its header, rule and trailer.
PrintedLines disk_labels(LabelKind kind, const LabelCodes& codes, const DiskText& disk,
                         const std::vector<std::string>& lines);

// One Quik label (kinds 10 to 12): header, underscores, RMK and RMK2 whole
// (65 characters on every size), dashes, the empty lines and a line
// holding only character 18: 9, 12 or 6 lines. One entry.
PrintedLines quik_label(LabelSize size, const LabelCodes& codes, const DiskText& disk);

// The alignment sample of kind 4 to 12, exactly one label long; empty for
// any other kind.
PrintedLines alignment_sample(int kind, const LabelCodes& codes);

}  // namespace print
