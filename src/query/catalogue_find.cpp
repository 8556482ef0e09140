// vellix find: the Find menu's criteria from the command line, with the
// same meaning: the criterion's filter (core/search_criteria.h) over its
// table, SELECTN the search text made from what was typed as the menu
// makes it, scanned by the engine. A disk criterion gives the disks found,
// as `list` shows them; a file-line criterion the lines found, each with
// its disk, in the order the file-line table holds them.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/catalog_records.h"
#include "core/lines_found.h"
#include "core/record_stretches.h"
#include "core/paired_disks.h"
#include "core/search_criteria.h"
#include "platform/terminal_program.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/live_records.h"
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

// The disks the found lines are on, by COUNT, named in one pass over the
// disk table that ends when each is named: the counts the runs name,
// sorted, and the number and title of the first disk of each (of two
// disks with one COUNT, the first) kept in one text, so that a catalogue
// of many disks costs a few bytes a disk named. A line whose disk is not
// there (a ghost's) shows its COUNT alone.
class FoundDisks {
 public:
  FoundDisks(xbase::WorkArea& disks, const xbase::ScanResult& found) {
    counts_.reserve(found.runs.size());
    for (const xbase::ValueRun& run : found.runs) counts_.push_back(xbase::whole_number(run.value));
    std::sort(counts_.begin(), counts_.end());
    counts_.erase(std::unique(counts_.begin(), counts_.end()), counts_.end());
    names_.resize(counts_.size());
    size_t unnamed = counts_.size();
    const core::DiskLayout layout(disks);
    read_live_records(disks.table(), [&](const char* record) {
      const core::DiskRecord disk(layout, record);
      const auto it = std::lower_bound(counts_.begin(), counts_.end(), disk.count());
      if (it == counts_.end() || *it != disk.count()) return true;
      Name& name = names_[static_cast<size_t>(it - counts_.begin())];
      if (name.named) return true;
      const DiskName shown = disk_name(disk);
      name = {text_.size(), shown.number.size(), shown.title.size(), true};
      text_ += shown.number;
      text_ += shown.title;
      return --unnamed > 0;
    });
  }

  // The disk of a COUNT the runs name; its texts stay valid while this lives.
  DiskName of(int64_t count) const {
    const auto it = std::lower_bound(counts_.begin(), counts_.end(), count);
    if (it == counts_.end() || *it != count) return {{}, {}, count};
    const Name& name = names_[static_cast<size_t>(it - counts_.begin())];
    const std::string_view text(text_);
    return {text.substr(name.at, name.number_size), text.substr(name.at + name.number_size, name.title_size), count};
  }

 private:
  struct Name {
    size_t at = 0, number_size = 0, title_size = 0;  // in text_
    bool named = false;
  };
  std::vector<int64_t> counts_;
  std::vector<Name> names_;  // of each count
  std::string text_;
};

// Whether the catalogue has entries at all: the rows of found lines have
// their columns then.
bool has_entries(CatalogueReading& reading) { return reading.entries() && reading.entries()->lastrec() > 0; }

int found_lines(CatalogueReading& reading, core::LinesSought sought, Form form, Output& out) {
  xbase::WorkArea& lines = reading.lines();
  // The found lines' disks paired with their entries by the find itself.
  std::optional<core::PairedDisks> pairs;
  sought.pairs = &pairs;
  sought.pair_every_found_disk = true;
  const xbase::ScanResult found = core::find_lines(lines, sought);
  const bool entry_columns_too = has_entries(reading);
  const std::vector<Column> columns =
      entry_columns_too ? entry_columns(found_line_columns(), 0) : found_line_columns();
  const RowWriter writer(form, columns, platform::output_is_terminal());
  writer.begin(out.text());
  if (found.count == 0) return 1;
  const FoundDisks disks(reading.disks(), found);
  const core::LineLayout layout(lines);
  core::RecordStretches records(lines.table(), {found.records.begin(), found.records.end()});
  std::vector<Cell> cells;
  std::string modified;
  for (size_t run = 0; run < found.runs.size(); ++run) {
    const long count = xbase::whole_number(found.runs[run].value);
    const DiskName disk = disks.of(count);
    const uint32_t first = found.runs[run].first;
    const uint32_t end = run + 1 < found.runs.size() ? found.runs[run + 1].first : found.count;
    const std::vector<core::LineEntry> entries =
        pairs ? pairs->entries_of(count, {found.records.begin() + first, found.records.begin() + end})
              : std::vector<core::LineEntry>{};
    for (uint32_t i = first; i < end; ++i) {
      found_line_cells(disk, core::FileLine(layout, records.at(i)), cells);
      if (entry_columns_too) {
        if (!entries.empty())
          append_entry_cells(entries[i - first], modified, cells);
        else
          append_no_entry_cells(cells);
      }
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
  const RowWriter writer(r.form, disk_columns(), platform::output_is_terminal());
  CatalogueReading reading(r);
  // The rows of found lines have the entries' columns when the catalogue
  // has entries: their header is written once that is known.
  if (!lines) writer.begin(out.text());
  if (r.criterion == core::kSpace) {
    reading.AF = xbase::Value::number(static_cast<double>(r.free_bytes));
    reading.SELECTN = xbase::Value::text(core::space_search_text(static_cast<long>(r.free_bytes)));
  } else {
    const std::optional<std::string> typed = typed_text(r.text);
    if (typed) {
      reading.AF = xbase::Value::text(*typed);
      reading.SELECTN = xbase::Value::text(core::search_text(search, *typed));
    } else if (!search.real_names) {
      // A character no stored text can hold: nothing is found.
      if (lines) RowWriter(r.form, found_line_columns(), platform::output_is_terminal()).begin(out.text());
      return 1;
    }
    if (lines) {
      // A character that code page 437 lacks can stand in a real name only.
      const core::LinesSought sought{.search = &search,
                                     .by_filter = typed.has_value(),
                                     .entries = reading.entries(),
                                     .name_text = core::name_search_text_of_utf8(r.text),
                                     .name_text_variable = &reading.name_text};
      return found_lines(reading, sought, r.form, out);
    }
  }
  return found_disks(reading, search, writer, out);
}

}  // namespace query
