// vellix find: the Find menu's criteria from the command line, with the
// same meaning: the criterion's filter (core/search_criteria.h) over its
// table, SELECTN the search text made from what was typed as the menu
// makes it, scanned by the engine. A disk criterion gives the disks found,
// as `list` shows them; a file-line criterion the lines found, each with
// its disk, in the order the file-line table holds them.
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/catalog_records.h"
#include "core/search_criteria.h"
#include "platform/terminal_program.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/subcommands.h"
#include "query/typed_text.h"

namespace query {

namespace {

int found_disks(CatalogueReading& reading, const core::Search& search, const RowWriter& writer, Output& out) {
  xbase::WorkArea& disks = reading.disks();
  const xbase::ScanResult found = disks.find_records(search.filter);
  if (found.count == 0) return 1;
  const std::unordered_map<int64_t, int64_t> files = files_per_disk(reading.lines());
  const core::DiskLayout layout(disks);
  std::vector<Cell> cells;
  for (uint32_t recno : found.records) {
    disks.go_to(recno);
    const core::DiskRecord disk(layout, disks.record());
    const auto counted = files.find(disk.count());
    disk_cells(disk, counted == files.end() ? 0 : counted->second, cells);
    writer.row(out.text(), cells);
    out.row_done();
  }
  return 0;
}

// The disks the found lines are on, by COUNT: one pass over the disk
// table, keeping only those (of two disks with one COUNT, the first). A
// line whose disk is not there (a ghost's) still shows its COUNT.
std::unordered_map<int64_t, DiskName> disks_of(xbase::WorkArea& disks, const xbase::ScanResult& found) {
  std::unordered_map<int64_t, std::optional<DiskName>> wanted;
  for (const xbase::ValueRun& run : found.runs) wanted.emplace(xbase::whole_number(run.value), std::nullopt);
  const core::DiskLayout layout(disks);
  for (disks.go_top(); !disks.eof(); disks.skip()) {
    const core::DiskRecord disk(layout, disks.record());
    const auto it = wanted.find(disk.count());
    if (it != wanted.end() && !it->second) it->second = disk_name(disk);
  }
  std::unordered_map<int64_t, DiskName> named;
  for (const auto& [count, name] : wanted) named.emplace(count, name ? *name : DiskName{"", "", count});
  return named;
}

// The found records read again, in record order, a stretch at a time: the
// found ones that lie within a megabyte of the first are read in one go
// (a tenth of every line, say, is most of each stretch), a lone one alone.
class FoundRecords {
 public:
  FoundRecords(const xbase::DbfTable& table, const xbase::Room<uint32_t>& found) : table_(table), found_(found) {}

  // The bytes of the i-th found record; i ascends from call to call.
  const char* at(uint32_t i) {
    const uint32_t recno = found_[i];
    if (recno < first_ || recno >= first_ + count_) read_from(i);
    return bytes_.data() + static_cast<size_t>(recno - first_) * table_.record_length();
  }

 private:
  void read_from(uint32_t i) {
    const uint32_t most = static_cast<uint32_t>(std::max<size_t>(1, kStretchBytes / table_.record_length()));
    first_ = found_[i];
    uint32_t last = first_;
    for (size_t j = i + 1; j < found_.size() && found_[j] - first_ < most; ++j) last = found_[j];
    count_ = last - first_ + 1;
    bytes_.resize(static_cast<size_t>(count_) * table_.record_length());
    table_.read_records(first_, count_, bytes_.data());
  }

  static constexpr size_t kStretchBytes = 1 << 20;
  const xbase::DbfTable& table_;
  const xbase::Room<uint32_t>& found_;
  std::vector<char> bytes_;
  uint32_t first_ = 0, count_ = 0;
};

int found_lines(CatalogueReading& reading, const core::Search& search, const RowWriter& writer, Output& out) {
  xbase::WorkArea& lines = reading.lines();
  const xbase::ScanResult found = lines.find_records(search.filter, core::field_name(core::LineField::Count));
  if (found.count == 0) return 1;
  const std::unordered_map<int64_t, DiskName> disks = disks_of(reading.disks(), found);
  const core::LineLayout layout(lines);
  FoundRecords records(lines.table(), found.records);
  std::vector<Cell> cells;
  for (size_t run = 0; run < found.runs.size(); ++run) {
    const DiskName& disk = disks.at(xbase::whole_number(found.runs[run].value));
    const uint32_t end = run + 1 < found.runs.size() ? found.runs[run + 1].first : found.count;
    for (uint32_t i = found.runs[run].first; i < end; ++i) {
      found_line_cells(disk, core::FileLine(layout, records.at(i)), cells);
      writer.row(out.text(), cells);
      out.row_done();
    }
  }
  return 0;
}

}  // namespace

int find_records(const Request& r, Output& out) {
  const core::Search& search = core::search(r.criterion);
  const bool lines = search.table == core::Searched::Lines;
  const RowWriter writer(r.form, lines ? found_line_columns() : disk_columns(), platform::output_is_terminal());
  CatalogueReading reading(r);
  writer.begin(out.text());
  if (r.criterion == core::kSpace) {
    reading.AF = xbase::Value::number(static_cast<double>(r.free_bytes));
    reading.SELECTN = xbase::Value::text(core::space_search_text(static_cast<long>(r.free_bytes)));
  } else {
    const std::optional<std::string> typed = typed_text(r.text);
    if (!typed) return 1;  // a character no stored text can hold
    reading.AF = xbase::Value::text(*typed);
    reading.SELECTN = xbase::Value::text(core::search_text(search, *typed));
  }
  return lines ? found_lines(reading, search, writer, out) : found_disks(reading, search, writer, out);
}

}  // namespace query
