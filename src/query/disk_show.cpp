// vellix show N: the disks numbered N (a number typed by hand may be given
// twice), each with every field of its record and its file lines in the
// order they are stored.
//
//   Columns  the record's fields one a line ("Title    GAMES 1"), then its
//            lines as columns; a blank line between disks.
//   Csv      a row per file line, the disk's fields repeated before the
//            line's; a disk without lines is one row whose line fields
//            are empty.
//   Json     one object a disk, its lines an array under "lines".
//
// The lines of a disk read with its folders have their entries' columns
// after their own (catalogue_rows.h: exact size, time, real name and
// folder); in CSV every row has them when any disk shown has entries.
#include <vector>

#include "base/text.h"
#include "base/utf8.h"
#include "core/catalog_records.h"
#include "core/scanned_entries.h"
#include "core/search_criteria.h"
#include "platform/terminal_program.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/subcommands.h"
#include "query/typed_text.h"

namespace query {

namespace {

// The record numbers of the disks numbered `number`, in record order.
std::vector<uint32_t> disks_numbered(xbase::WorkArea& disks, const core::DiskLayout& layout, std::string_view number) {
  std::vector<uint32_t> found;
  for (disks.go_top(); !disks.eof(); disks.skip())
    if (shown_number(core::DiskRecord(layout, disks.record()).number()) == number) found.push_back(disks.recno());
  return found;
}

// Each visible line of the disk, in record order, found by the engine's
// scan, with its place among them.
template <class Fn>
void for_each_line(CatalogueReading& reading, const core::LineLayout& layout, const core::DiskRecord& disk, Fn fn) {
  reading.AF = xbase::Value::number(static_cast<double>(disk.count()));
  xbase::WorkArea& lines = reading.lines();
  const xbase::ScanResult found = lines.find_records(core::kLinesOfDisk);
  for (size_t i = 0; i < found.records.size(); ++i) {
    lines.go_to(found.records[i]);
    fn(core::FileLine(layout, lines.record()), i);
  }
}

// The entries of the disk's lines in record order; none when it has none.
std::vector<core::LineEntry> entries_of(CatalogueReading& reading, const core::DiskRecord& disk) {
  xbase::WorkArea* entries = reading.entries();
  if (!entries || entries->lastrec() == 0) return {};
  const long count = disk.count();
  return core::ScannedDisks(reading.lines(), *entries, {count}).paired(count);
}

// The line's cells, and its entry's when the disk has entries (or,
// `with_entries`, empty ones in their place).
void line_cells(const core::FileLine& line, size_t i, const std::vector<core::LineEntry>& entries,
                bool with_entries, std::string& modified, std::vector<Cell>& cells) {
  shown_line_cells(line, cells);
  if (i < entries.size())
    append_entry_cells(entries[i], modified, cells);
  else if (with_entries)
    append_no_entry_cells(cells);
}

// The line columns of a disk with these entries.
std::vector<Column> line_columns_of(const std::vector<core::LineEntry>& entries) {
  if (entries.empty()) return shown_line_columns();
  size_t widest = 0;
  for (const core::LineEntry& e : entries) {
    size_t characters = 0;
    for (unsigned char c : e.name) characters += !base::is_utf8_continuation(c);
    widest = std::max(widest, characters);
  }
  return entry_columns(shown_line_columns(), widest);
}

void show_as_columns(CatalogueReading& reading, const core::LineLayout& line_layout, const core::DiskRecord& disk,
                     Output& out, bool first) {
  std::string& text = out.text();
  if (!first) text += '\n';
  std::vector<Cell> cells;
  shown_disk_cells(disk, cells);
  const std::vector<Column>& columns = shown_disk_columns();
  size_t widest = 0;
  for (const Column& c : columns) widest = std::max(widest, c.title.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string line = base::pad_right(columns[i].title, widest + 2);
    if (cells[i].kind == Cell::Kind::Text) append_utf8_of_cp437(line, cells[i].text);
    if (cells[i].kind == Cell::Kind::Number) line += std::to_string(cells[i].number);
    text += base::trim_right(line);
    text += '\n';
  }
  const std::vector<core::LineEntry> entries = entries_of(reading, disk);
  const std::vector<Column> line_columns = line_columns_of(entries);
  const RowWriter writer(Form::Columns, line_columns, true);
  bool header = false;
  std::string modified;
  for_each_line(reading, line_layout, disk, [&](const core::FileLine& line, size_t i) {
    if (!header) {
      text += '\n';
      writer.begin(text);
      header = true;
    }
    line_cells(line, i, entries, false, modified, cells);
    writer.row(text, cells);
    out.row_done();
  });
}

void show_as_csv(CatalogueReading& reading, const core::LineLayout& line_layout, const core::DiskRecord& disk,
                 const RowWriter& writer, bool with_entries, Output& out) {
  std::vector<Cell> disk_part, line_part, row;
  shown_disk_cells(disk, disk_part);
  const std::vector<core::LineEntry> entries = entries_of(reading, disk);
  bool any = false;
  std::string modified;
  for_each_line(reading, line_layout, disk, [&](const core::FileLine& line, size_t i) {
    line_cells(line, i, entries, with_entries, modified, line_part);
    row = disk_part;
    row.insert(row.end(), line_part.begin(), line_part.end());
    writer.row(out.text(), row);
    out.row_done();
    any = true;
  });
  if (any) return;
  row = disk_part;
  row.resize(disk_part.size() + shown_line_columns().size() + (with_entries ? kEntryColumns : 0));
  writer.row(out.text(), row);
}

void show_as_json(CatalogueReading& reading, const core::LineLayout& line_layout, const core::DiskRecord& disk,
                  Output& out) {
  std::vector<Cell> cells;
  shown_disk_cells(disk, cells);
  std::string one_row;
  const RowWriter disk_writer(Form::Json, shown_disk_columns(), false);
  disk_writer.row(one_row, cells);
  // {"number":...,"free":N}\n becomes {"number":...,"free":N,"lines":[...]}\n
  std::string& text = out.text();
  text.append(one_row, 0, one_row.size() - 2);
  text += ",\"lines\":[";
  const std::vector<core::LineEntry> entries = entries_of(reading, disk);
  const std::vector<Column> line_columns = line_columns_of(entries);
  const RowWriter line_writer(Form::Json, line_columns, false);
  bool first = true;
  std::string modified;
  for_each_line(reading, line_layout, disk, [&](const core::FileLine& line, size_t i) {
    if (!first) text += ',';
    first = false;
    line_cells(line, i, entries, false, modified, cells);
    one_row.clear();
    line_writer.row(one_row, cells);
    text.append(one_row, 0, one_row.size() - 1);
    out.row_done();
  });
  text += "]}\n";
}

}  // namespace

int show_disk(const Request& r, Output& out) {
  CatalogueReading reading(r);
  xbase::WorkArea& disks = reading.disks();
  const core::DiskLayout disk_layout(disks);
  const core::LineLayout line_layout(reading.lines());
  const std::optional<std::string> number = typed_text(r.disk);
  const std::vector<uint32_t> numbered =
      number ? disks_numbered(disks, disk_layout, base::trim(*number)) : std::vector<uint32_t>();
  // CSV has one header: the entries' columns when any disk shown has entries.
  bool with_entries = false;
  if (r.form == Form::Csv)
    for (uint32_t recno : numbered) {
      disks.go_to(recno);
      with_entries = with_entries || !entries_of(reading, core::DiskRecord(disk_layout, disks.record())).empty();
    }
  std::vector<Column> csv_columns = shown_disk_columns();
  const std::vector<Column> line_columns = with_entries ? entry_columns(shown_line_columns(), 0) : shown_line_columns();
  csv_columns.insert(csv_columns.end(), line_columns.begin(), line_columns.end());
  const RowWriter csv(Form::Csv, csv_columns, true);
  if (r.form == Form::Csv) csv.begin(out.text());
  for (size_t i = 0; i < numbered.size(); ++i) {
    disks.go_to(numbered[i]);
    const core::DiskRecord disk(disk_layout, disks.record());
    switch (r.form) {
      case Form::Columns: show_as_columns(reading, line_layout, disk, out, i == 0); break;
      case Form::Csv: show_as_csv(reading, line_layout, disk, csv, with_entries, out); break;
      case Form::Json: show_as_json(reading, line_layout, disk, out); break;
    }
    out.row_done();
  }
  return numbered.empty() ? 1 : 0;
}

}  // namespace query
