/*
 * Builds the text of disk labels as lists of printed lines for the caller to send. A label number
 * picks the content and the stock size, and the size picks the geometry that fixes the label's
 * length and widths. Full labels go through one line counter that fills each label to its end, so
 * a long disk can run on over several labels and still finish at a label's edge. The short quik
 * entries bypass that counter and rely on a fixed number of blank lines instead.
 */
#include "print/label_lines.h"

#include "base/text.h"
#include "core/catalog_schema.h"
#include "core/folder_lines.h"
#include "print/printer_sequences.h"

namespace print {

namespace {

constexpr size_t kNameWidth = 13;

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The lines of one label stock: fills the current label to its line L
// before the next begins.
class LabelStock {
 public:
  LabelStock(PrintedLines& out, int lines) : out_(out), lines_(lines) {}

  // Each call must add exactly one printed line, because line_ is the only record of the place on
  // the label; a text with a break inside would shift every label after it.
  void put(std::string_view text, Checks checks = {}) {
    put_line(out_, text, checks);
    ++line_;
  }
  // No content line is free: lines L-1 and L stay blank.
  bool full() const { return line_ >= lines_ - 2; }
  // Line breaks to the label's line L; the next line is line 1 of the next label.
  void end_label() {
    while (line_ < lines_) put("");
    // On a label with nothing on it yet, the loop above would put out a whole blank label, so
    // callers put at least one line first.
    line_ = 0;
  }
  int line() const { return line_; }

 private:
  PrintedLines& out_;
  int lines_;
  int line_ = 0;
};

void put_quik_lines(PrintedLines& out, LabelSize size, const LabelCodes& codes, std::string_view title,
                    std::string_view rmk, std::string_view rmk2) {
  // The whole label is one entry: Esc before its header, the pause after
  // its last line.
  const LabelGeometry& g = label_geometry(size);
  put_line(out, quik_header(codes, title), {.esc_before = true});
  put_line(out, std::string(g.rule_width, '_'));
  put_line(out, rmk);
  put_line(out, rmk2);
  put_line(out, std::string(g.rule_width, '-'));
  // Five lines stand before the blanks and one after them: 5 + 3 + 1 = 9 on large stock, 12 on
  // medium and 6 on small, half of each label's length.
  for (int i = 0; i < g.quik_blank_lines; ++i) put_line(out, "");
  put_line(out, kEndCondensed, {.pause_after = true});
}

// The alignment samples: 13-character pieces of made-up names,
// descriptions, space summary and remarks.
constexpr std::string_view kFileName = "FILENAME.EXT ";
constexpr std::string_view kSubdir = "SUBDIR  <DIR>";
constexpr std::string_view kUseInfo = "VOSKUSEINFO  ";
constexpr std::string_view kRemark = "REMARKREMARK ";

// For the full labels, the row counts and the fixed lines of alignment_sample() must add up to the
// label's length. Kind 4: header and rule 2, body 9, dashes 1, use info 1, dashes 1, remarks 2,
// blank 1, end code 1, together 18. Changing one count means changing another.
struct Sample {
  int kind;
  std::string_view title;
  std::string body;
  int body_rows;
  std::string use_info;
  int use_info_rows;
  std::string remark;
};

// The table is built once, on the first call, and lives until the program ends, so the pointer
// returned stays valid. A kind outside the table gives null.
const Sample* sample_of(int kind) {
  static const Sample samples[] = {
      {4, "1234 XXXXXXXXXXXXXXXXXXXXX", repeated(kFileName, 4) + std::string(kSubdir), 9, repeated(kUseInfo, 5), 1,
       repeated(kRemark, 5)},
      {5, "1234 XXXXXXXXXXXXXXX", " " + repeated(kFileName, 2) + std::string(kSubdir), 14,
       " " + repeated(kUseInfo, 3), 2, " " + repeated(kRemark, 3)},
      {6, "1234 XXXXXXXXXXXXXXXXXXXXX", repeated(kFileName, 3) + std::string(kSubdir), 3, repeated(kUseInfo, 4), 1,
       repeated(kRemark, 4)},
      {7, "1234 XXXXXXXXXXXXXXXXXXXX",
       std::string(kFileName) + "XXXXXXXXXXXXXXXXXXX  DESCRIPTION  XXXXXXXXXXXXXXXXXX", 9, repeated(kUseInfo, 5), 1,
       repeated(kRemark, 5)},
      {8, "1234 XXXXXXXXXXXXXXX", " " + std::string(kFileName) + "XXXXXXXX DESCRIPTION XXXXXX", 15,
       repeated(kUseInfo, 3), 1, " " + repeated(kRemark, 3)},
      {9, "1234 XXXXXXXXXXXXXXXXXXXXX", std::string(kFileName) + "XXXXXXXXXXXXXX DESCRIPTION XXXXXXXXXXXX", 3,
       repeated(kUseInfo, 4), 1, repeated(kRemark, 4)},
      {10, "1234 XXXXXXXXXXXXXXXXXXXXX", {}, 0, {}, 0, repeated(kRemark, 5)},
      {11, "1234 XXXXXXXXXXXXXXX", {}, 0, {}, 0, " " + repeated(kRemark, 3)},
      {12, "1234 XXXXXXXXXXXXXXXXXXXXX", {}, 0, {}, 0, repeated(kRemark, 4)},
  };
  for (const Sample& s : samples)
    if (s.kind == kind) return &s;
  return nullptr;
}

}  // namespace

std::optional<LabelKind> label_kind(int kind) {
  // The range test must come before the lookups, which would otherwise read outside the arrays.
  // Kind 8 gives (8 - 4) / 3 = 1 and (8 - 4) % 3 = 1: Descriptions on Medium.
  if (kind < 4 || kind > 12) return std::nullopt;
  static constexpr LabelContent contents[] = {LabelContent::Names, LabelContent::Descriptions, LabelContent::Quik};
  static constexpr LabelSize sizes[] = {LabelSize::Large, LabelSize::Medium, LabelSize::Small};
  return LabelKind{contents[(kind - 4) / 3], sizes[(kind - 4) % 3]};
}

const LabelGeometry& label_geometry(LabelSize size) {
  // Static, because the function returns a reference to one of them.
  static constexpr LabelGeometry large{18, 65, 5, 3}, medium{24, 41, 3, 6}, small{12, 52, 4, 0};
  switch (size) {
    case LabelSize::Large: return large;
    case LabelSize::Medium: return medium;
    case LabelSize::Small: break;
  }
  return small;
}

std::string label_header(const LabelCodes& codes, std::string_view text) {
  return std::string(kReset) + codes.line_spacing_6 + codes.condensed + codes.double_on + std::string(text) +
         codes.double_off + small_print(codes);
}

std::string quik_header(const LabelCodes& codes, std::string_view text) {
  return std::string(kReset) + codes.condensed + codes.double_on + std::string(text) + codes.double_off + codes.pica +
         codes.condensed;
}

std::string disk_heading_text(const DiskText& disk) {
  return base::fit(disk.disk_number, core::kDiskNumberWidth) + " " + base::fit(disk.title, core::kTitleWidth);
}

std::string folder_row(std::string_view folder_line, size_t width) {
  return base::fit(base::trim_right(folder_line), width);
}

// A blank line still uses up a place, so the names after it keep their columns. With three places,
// the lines A, B, a folder and C give three rows: A and B, the folder alone, then C.
std::vector<NameRow> all_name_rows(const std::vector<std::string>& lines, int per_row) {
  std::vector<NameRow> rows;
  const size_t places = static_cast<size_t>(per_row);
  size_t used = 0;  // places of the last row taken
  for (const std::string& file_line : lines) {
    if (core::is_folder_line(file_line)) {
      rows.push_back({folder_row(file_line, places * kNameWidth), true});
      // Marks the folder's row as full, so that the next name opens a row of its own instead of
      // being appended to the folder's text.
      used = places;
      continue;
    }
    if (rows.empty() || used == places) {
      rows.emplace_back();
      used = 0;
    }
    const bool named = !file_line.empty() && file_line[0] != ' ';
    rows.back().text += named ? base::columns(file_line, 1, kNameWidth) : std::string(kNameWidth, ' ');
    rows.back().any_name = rows.back().any_name || named;
    ++used;
  }
  return rows;
}

std::vector<std::string> name_rows(const std::vector<std::string>& lines, int per_row) {
  std::vector<std::string> rows;
  // Rows made of blank places alone are dropped here. Folder rows are kept because they were
  // marked as having a name.
  for (NameRow& row : all_name_rows(lines, per_row))
    if (row.any_name) rows.push_back(std::move(row.text));
  return rows;
}

std::string description_row(std::string_view file_line, LabelSize size) {
  // The name's columns from 1, then the description's.
  struct RowColumns {
    size_t name_width, description_from, description_width;
  };
  // Indexed by the value of LabelSize, so the rows must follow the order of its enumerators. The
  // large row takes columns 1 to 12 and 24 to 72, 61 characters in all, and a folder line is given
  // that same total.
  static constexpr RowColumns kRows[] = {{12, 24, 49}, {13, 33, 29}, {13, 33, 40}};  // large, medium, small
  const RowColumns& row = kRows[static_cast<int>(size)];
  if (core::is_folder_line(file_line)) return folder_row(file_line, row.name_width + row.description_width);
  return base::columns(file_line, 1, row.name_width) +
         base::columns(file_line, row.description_from, row.description_width);
}

std::vector<std::string> label_trailer(const DiskText& disk, LabelSize size) {
  const std::string dashes(label_geometry(size).rule_width, '-');
  switch (size) {
    case LabelSize::Large:
      return {dashes, base::fit(disk.space_summary, core::kFreeWidth), dashes, base::fit(disk.remark, core::kRemarkWidth),
              base::fit(disk.second_remark, core::kRemarkWidth)};
    // The medium label is too narrow for the summary on one line, so it is split after column 29
    // and the trailer has six lines instead of five.
    case LabelSize::Medium:
      return {dashes,
              base::columns(disk.space_summary, 1, 29),
              base::columns(disk.space_summary, 30, 40),
              dashes,
              base::fit(disk.remark, 41),
              base::fit(disk.second_remark, 41)};
    case LabelSize::Small: break;
  }
  return {dashes, base::fit(disk.space_summary, 52), dashes, base::fit(disk.remark, 52), base::fit(disk.second_remark, 52)};
}

PrintedLines disk_labels(LabelKind kind, const LabelCodes& codes, const DiskText& disk,
                         const std::vector<std::string>& lines) {
  const LabelGeometry& g = label_geometry(kind.size);
  PrintedLines out;
  LabelStock stock(out, g.lines);
  stock.put(label_header(codes, disk_heading_text(disk)));
  stock.put(std::string(g.rule_width, '_'));

  std::vector<std::string> rows;
  if (kind.content == LabelContent::Names) {
    rows = name_rows(lines, g.names_per_row);
  } else {
    rows.reserve(lines.size());
    // Each stored line gives a row here, blank ones included, whereas name_rows() leaves out rows
    // without a name.
    for (const std::string& file_line : lines) rows.push_back(description_row(file_line, kind.size));
  }
  // Medium name rows start one blank in; the last row of a continuation
  // label (its line 22) two blanks in, as the labels have always had them.
  const bool medium_names = kind.content == LabelContent::Names && kind.size == LabelSize::Medium;
  bool continuation = false;
  for (const std::string& row : rows) {
    if (stock.full()) {
      stock.end_label();
      continuation = true;
    }
    // stock.line() counts the lines already put, so adding 1 gives the line about to be written.
    // Three names take 39 characters, which makes 40 with one blank and 41, the rule's width, with
    // two.
    if (medium_names)
      stock.put((continuation && stock.line() + 1 == g.lines - 2 ? "  " : " ") + row, kEntryChecks);
    else
      stock.put(row, kEntryChecks);
  }
  // The trailer is not kept together. On a large label, 2 heading lines, 9 rows and 5 trailer
  // lines fill the 16 usable lines; with a tenth row the second remark moves to the next label.
  for (const std::string& line : label_trailer(disk, kind.size)) {
    if (stock.full()) stock.end_label();
    stock.put(line, kTrailerChecks);
  }
  stock.end_label();
  return out;
}

PrintedLines quik_label(LabelSize size, const LabelCodes& codes, const DiskText& disk) {
  PrintedLines out;
  put_quik_lines(out, size, codes, disk_heading_text(disk), base::fit(disk.remark, core::kRemarkWidth),
                 base::fit(disk.second_remark, core::kRemarkWidth));
  return out;
}

PrintedLines alignment_sample(int kind, const LabelCodes& codes) {
  PrintedLines out;
  const Sample* sample = sample_of(kind);
  if (!sample) return out;
  // Safe to dereference: the sample table holds only kinds 4 to 12, the range label_kind()
  // accepts, and other kinds have already returned an empty list.
  const LabelKind k = *label_kind(kind);
  if (k.content == LabelContent::Quik) {
    put_quik_lines(out, k.size, codes, sample->title, sample->remark, sample->remark);
    return out;
  }
  const LabelGeometry& g = label_geometry(k.size);
  const std::string dashes(g.rule_width, '-');
  LabelStock stock(out, g.lines);
  stock.put(label_header(codes, sample->title));
  stock.put(std::string(g.rule_width, '_'));
  for (int i = 0; i < sample->body_rows; ++i) stock.put(sample->body);
  stock.put(dashes);
  for (int i = 0; i < sample->use_info_rows; ++i) stock.put(sample->use_info);
  stock.put(dashes);
  stock.put(sample->remark);
  stock.put(sample->remark);
  stock.put("");
  stock.put(kEndCondensed);
  return out;
}

}  // namespace print
