/*
 * Asks for a sort order and rewrites the file lines in it, with the entry table kept in step.
 * file_order() reads the answer, sorter_key() picks the columns to compare, and line_key() puts
 * the folder part before them. sort_file_lines() uses line_key() both for the entries' plan and
 * for the table's own sort, because the two must arrive at the same order; one commit then puts
 * both results in place.
 */
#include "utils/file_sorting.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/state.h"
#include "platform/keys.h"
#include "utils/entry_rewrite.h"
#include "utils/rebuild.h"
#include "xbase/field_codec.h"
#include "xbase/ntx_index.h"

namespace utils {

namespace {

constexpr std::string_view kLetters = "NIESD";  // the order their sorts are made in

// The sort key of one letter, or nothing for an E line without a dot in
// positions 2 to 9. Columns past the line's end are left out: the key is
// blanks there.
std::optional<std::string_view> letter_key(char letter, std::string_view l1) {
  switch (letter) {
    case 'N': return base::present_columns(l1, 1, 13);
    case 'I': return base::present_columns(l1, 33, 10);
    case 'S': return base::present_columns(l1, 12, 10);
    case 'D': return base::present_columns(l1, 23, 10);
    case 'E': {
      // The search starts at column 2, so the extension begins at index + 3: in "readme.txt" the
      // dot is at index 5 and the key is columns 8 to 10, "txt".
      const size_t dot = base::present_columns(l1, 2, 8).find('.');
      if (dot == std::string_view::npos) return std::nullopt;
      return base::present_columns(l1, dot + 3, 3);
    }
    default: return std::nullopt;
  }
}

}  // namespace

FileOrder file_order(std::string_view answer) {
  FileOrder order;
  const std::string given = base::upper(answer);
  // Walking kLetters rather than the answer fixes the order and drops repeats: "dsd" gives "SD".
  for (char letter : kLetters)
    if (given.find(letter) != std::string::npos) order.letters += letter;
  order.descending = !answer.empty() && answer[0] == '-';
  return order;
}

std::string sorter_key(const FileOrder& order, std::string_view l1) {
  std::string key(core::kSorterWidth, ' ');
  for (char letter : order.letters) {
    std::optional<std::string_view> k = letter_key(letter, l1);
    if (!k) continue;
    // A later letter replaces the key instead of extending it. Under "NE" a line "readme.txt" is
    // keyed "txt" alone, while a line without a dot keeps its name as key.
    key.assign(core::kSorterWidth, ' ');
    key.replace(0, k->size(), *k);
  }
  return key;
}

std::string line_key(const FileOrder& order, FolderGroups& groups, const core::FileLine& line) {
  std::string key = groups.key(line.count(), line.text());
  const std::string sorter = sorter_key(order, line.text());
  // Complementing the bytes reverses their order ('A' 41h becomes BEh, 'B' 42h becomes BDh) while
  // equal keys stay in record order. The folder part is left as it is, so a folder line still
  // comes before its files in a descending sort.
  for (char c : sorter) key += order.descending ? static_cast<char>(~c) : c;
  return key;
}

void sort_file_lines(core::State& st, const FileOrder& order) {
  core::open_catalog_tables(st);
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  const core::LineLayout layout(lines);
  const xbase::FieldInfo& count = layout[core::LineField::Count];
  // Must equal the length line_key() returns: both sorts reserve this many bytes for it.
  constexpr size_t kKeyLength = FolderGroups::kKeyLength + core::kSorterWidth;
  // Each of the two walks over the lines has its own folder counter, starting at 0.
  FolderGroups entry_groups;
  const EntryRewrite entries(st, kKeyLength, [&](const core::FileLine& line, uint32_t) {
    return std::optional<std::string>(line_key(order, entry_groups, line));
  });
  const std::filesystem::path sorted = core::resolve(st, core::on_drive(st.DD, kSortedLines));
  core::CatalogChange change(st);
  change.replace_at_commit(core::Area::FileLines, sorted);
  // The key: COUNT as the index stores numbers, the folder (the sort walks
  // the records in record order, so each disk's lines come in their own
  // order), then the sorter.
  const size_t count_width = count.def.length;
  FolderGroups groups;
  lines.sort_to(sorted, count_width + kKeyLength, [&](const char* record, char* key) {
    const core::FileLine line(layout, record);
    // COUNT leads the key and is not complemented, so disks stand in ascending order whatever the
    // direction.
    xbase::encode_numeric_key(xbase::parse_number(line.count_bytes()), static_cast<int>(count_width),
                              count.def.decimals, key);
    const std::string rest = line_key(order, groups, line);
    std::copy(rest.begin(), rest.end(), key + count_width);
  });
  // Before the commit, so that lines and entries change together.
  entries.write(st, change);
  change.commit();
  core::select_area(st, core::Area::FileLines);
}

void file_sorting(core::State& st) {
  st.ANS = "  ";
  const bool answered = core::ask(st, "What New Order? {E/I/S/D/N and -}", st.ANS, 3,
                                  "{This Will Not Effect The Add Sorting Order!}");
  if (!answered || base::trim(st.ANS).empty()) return;
  const FileOrder order = file_order(st.ANS);
  if (!order.valid()) return;
  core::WORK(st);
  sort_file_lines(st, order);
}

}  // namespace utils
