#include "print/sleeve_lines.h"

#include <algorithm>

#include "base/text.h"
#include "core/catalog_schema.h"
#include "print/label_lines.h"
#include "print/printer_sequences.h"

namespace print {

namespace {

constexpr size_t kPanelWidth = 94;
constexpr int kNamesPerRow = 5;
constexpr size_t kNameRowWidth = 65;

// The fit covers the leading blanks too: 16 blanks and 61 characters of text get 17 more blanks.
std::string panel(const PanelText& t) { return base::fit(std::string(t.before, ' ') + t.text, kPanelWidth); }

}  // namespace

std::string cut_line(const LabelCodes& codes) { return small_print(codes) + std::string(kSleeveWidth, '-'); }

std::string sleeve_title(const LabelCodes& codes, const DiskText& disk) {
  // The label header's sequences around the title moved 15 blanks in.
  return label_header(codes, std::string(15, ' ') + disk_heading_text(disk));
}

std::string top_edge() {
  return "|" + std::string(11, ' ') + "." + std::string(15, ' ') + std::string(63, '_') + std::string(16, ' ') + "." +
         std::string(10, ' ') + "|";
}

std::string front_line(const PanelText& t) {
  return "|" + std::string(11, ' ') + "." + panel(t) + "." + std::string(10, ' ') + "|";
}

std::string back_line(const PanelText& t) { return std::string(12, ' ') + "|" + panel(t) + "|"; }

// The 96 dots span the 94 panel columns and the border on either side, so the back panel's edges
// at columns 12 and 107 meet their ends.
std::string fold_line() { return "|" + std::string(11, '_') + std::string(96, '.') + std::string(10, '_') + "|"; }

std::string bottom_edge() { return std::string(12, ' ') + "|" + std::string(94, '_') + "|"; }

std::string content_line(int line, const PanelText& t) { return line < kFoldLine ? front_line(t) : back_line(t); }

std::vector<PanelText> sleeve_rows(SleeveKind kind, const std::vector<std::string>& lines) {
  std::vector<PanelText> rows;
  if (kind == SleeveKind::Komplete) {
    // A row is a large description label's: name, date and description, or
    // a folder line's path.
    rows.reserve(lines.size());
    for (const std::string& file_line : lines) rows.push_back({16, description_row(file_line, LabelSize::Large)});
    return rows;
  }
  for (const NameRow& row : all_name_rows(lines, kNamesPerRow)) rows.push_back({14, base::fit(row.text, kNameRowWidth)});
  return rows;
}

std::vector<PanelText> sleeve_trailer(const DiskText& disk) {
  const std::string rule(63, '-');
  return {{15, rule},
          {15, base::fit(disk.space_summary, core::kFreeWidth)},
          {15, rule},
          {15, base::fit(disk.remark, core::kRemarkWidth)},
          {15, base::fit(disk.second_remark, core::kRemarkWidth)}};
}

PrintedLines FINIDS(const DiskText& disk, int next_line, bool with_trailer) {
  PrintedLines out;
  auto place = [&](const PanelText& t) {
    if (next_line == kFoldLine) {
      put_line(out, fold_line());
      ++next_line;
    }
    put_line(out, content_line(next_line, t), kEntryChecks);
    ++next_line;
  };
  if (with_trailer)
    for (const PanelText& t : sleeve_trailer(disk)) place(t);
  while (next_line < kBottomEdgeLine) place({0, {}});
  // The printer reset after the bottom edge puts the 1/6-inch line spacing
  // back, which the sleeve's title had made 6/72: the next sleeve's cut line
  // and title stand as the first sleeve's do, the title clear of the dashes.
  put_line(out, bottom_edge() + std::string(kReset), kEntryChecks);
  out.push_back({.text = {}, .checks = {}, .form_feed = true});
  return out;
}

PrintedLines disk_sleeves(SleeveKind kind, const LabelCodes& codes, const DiskText& disk,
                          const std::vector<std::string>& lines) {
  const std::vector<PanelText> rows = sleeve_rows(kind, lines);
  PrintedLines out;
  size_t next = 0;
  do {
    put_line(out, cut_line(codes));
    put_line(out, sleeve_title(codes, disk));
    put_line(out, top_edge());
    int line = 1;  // the content line the next row goes on
    const size_t end = std::min(rows.size(), next + kRowsPerSleeve);
    for (; next < end; ++next) {
      put_line(out, content_line(line, rows[next]), kEntryChecks);
      if (++line == kFoldLine) {
        put_line(out, fold_line());
        ++line;
      }
    }
    PrintedLines closing = FINIDS(disk, line, next == rows.size());
    out.insert(out.end(), std::make_move_iterator(closing.begin()), std::make_move_iterator(closing.end()));
  } while (next < rows.size());
  return out;
}

}  // namespace print
