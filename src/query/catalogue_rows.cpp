/*
 * Pairs lists of columns with functions that fill a row of cells for a disk or a file line. A
 * caller takes a column list once, then refills one vector of cells for each record; cells match
 * columns by position alone, so a list and its filler must change together. The entry functions
 * work differently: they append to a row already filled with the line's own cells, just as their
 * columns follow the line's own.
 */
#include "query/catalogue_rows.h"

#include "base/text.h"
#include "core/catalog_schema.h"
#include "core/line_columns.h"

namespace query {

namespace {

constexpr int kCountColumn = core::kCountWidth;
constexpr int kFreeColumn = core::kFreezWidth;
constexpr int kFilesColumn = 7;
// The widths of a file line's columns (core/line_columns.h).
constexpr int kNameColumn = 12, kSizeColumn = 9, kDateColumn = 8;

}  // namespace

DiskName disk_name(const core::DiskRecord& disk) {
  return {shown_number(disk.number()), shown_text(disk.title()), disk.count()};
}

const std::vector<Column>& disk_columns() {
  // Built on the first call and kept, so the reference returned stays valid for later callers.
  static const std::vector<Column> columns = {
      {"number", "Number", core::kDiskNumberWidth, true}, {"title", "Title", core::kTitleWidth, false},
      {"code", "Code", core::kCodeWidth, false},           {"count", "Count", kCountColumn, true},
      {"files", "Files", kFilesColumn, true},              {"free", "Free", kFreeColumn, true},
  };
  return columns;
}

// The file count comes from the caller, since it is a tally over the file lines and not part of
// the disk record. Whatever the vector held before is replaced.
void disk_cells(const core::DiskRecord& disk, int64_t files, std::vector<Cell>& cells) {
  cells = {Cell::of(shown_number(disk.number())), Cell::of(shown_text(disk.title())), Cell::of(shown_text(disk.code())),
           Cell::of(static_cast<int64_t>(disk.count())), Cell::of(files), Cell::of(disk.free_bytes())};
}

const std::vector<Column>& found_line_columns() {
  static const std::vector<Column> columns = {
      {"number", "Number", core::kDiskNumberWidth, true},
      {"title", "Title", core::kTitleWidth, false},
      {"count", "Count", kCountColumn, true},
      {"name", "Name", kNameColumn, false},
      {"size", "Size", kSizeColumn, true},
      {"date", "Date", kDateColumn, true},
      {"description", "Description", 0, false},
  };
  return columns;
}

void found_line_cells(const DiskName& disk, const core::FileLine& line, std::vector<Cell>& cells) {
  // The line's one text is cut into its columns here; the disk's three cells come from a DiskName,
  // which can serve all the lines of that disk.
  const core::LineColumns c = core::line_columns(line.text());
  // Each cell stored in its place: a list of them made on the stack and
  // copied from there would be read back before its stores had landed.
  cells.resize(7);
  // These indexes follow found_line_columns, whose seven entries also give the size above.
  cells[0] = Cell::of(disk.number);
  cells[1] = Cell::of(disk.title);
  cells[2] = Cell::of(disk.count);
  cells[3] = Cell::of(c.name);
  cells[4] = Cell::of(c.size);
  cells[5] = Cell::of(c.date);
  cells[6] = Cell::of(c.description);
}

const std::vector<Column>& shown_disk_columns() {
  static const std::vector<Column> columns = {
      {"number", "Number", core::kDiskNumberWidth, true},
      {"title", "Title", core::kTitleWidth, false},
      {"code", "Code", core::kCodeWidth, false},
      {"remark", "Remark", 0, false},
      {"remark2", "Second remark", 0, false},
      {"count", "Count", kCountColumn, true},
      {"summary", "Space", 0, false},
      {"free", "Free", kFreeColumn, true},
  };
  return columns;
}

void shown_disk_cells(const core::DiskRecord& disk, std::vector<Cell>& cells) {
  cells = {Cell::of(shown_number(disk.number())),
           Cell::of(shown_text(disk.title())),
           Cell::of(shown_text(disk.code())),
           Cell::of(shown_text(disk.remark())),
           Cell::of(shown_text(disk.second_remark())),
           Cell::of(static_cast<int64_t>(disk.count())),
           Cell::of(shown_text(disk.space_summary())),
           Cell::of(disk.free_bytes())};
}

const std::vector<Column>& shown_line_columns() {
  static const std::vector<Column> columns = {
      {"name", "Name", kNameColumn, false},
      {"size", "Size", kSizeColumn, true},
      {"date", "Date", kDateColumn, true},
      {"description", "Description", 0, false},
  };
  return columns;
}

void shown_line_cells(const core::FileLine& line, std::vector<Cell>& cells) {
  const core::LineColumns c = core::line_columns(line.text());
  cells = {Cell::of(c.name), Cell::of(c.size), Cell::of(c.date), Cell::of(c.description)};
}

namespace {

constexpr int kBytesColumn = 19;     // the digits of 2^63 - 1
constexpr int kModifiedColumn = 19;  // YYYY-MM-DD hh:mm:ss
constexpr int kDescriptionColumn = 40;

}  // namespace

std::vector<Column> entry_columns(const std::vector<Column>& line_columns, size_t name_width) {
  // A copy, because the lists passed in may be the shared static ones, which must keep their own
  // description width.
  std::vector<Column> columns = line_columns;
  // The description has width 0 in the line lists above, where it comes last. With four columns
  // after it, it needs a fixed width for them to line up; the folder, now last, takes the 0.
  for (Column& c : columns)
    if (c.name == "description") c.width = kDescriptionColumn;
  columns.push_back({"bytes", "Bytes", kBytesColumn, true});
  columns.push_back({"modified", "Modified", kModifiedColumn, false});
  columns.push_back({"real_name", "Real name", static_cast<int>(name_width), false});
  columns.push_back({"folder", "Folder", 0, false});
  return columns;
}

void append_entry_cells(const core::LineEntry& e, std::string& modified, std::vector<Cell>& cells) {
  // A folder line still gets four cells, three of them empty, so that its path lands under the
  // folder column.
  if (core::heads_folder(e.kind)) {
    cells.insert(cells.end(), {Cell::none(), Cell::none(), Cell::none(), Cell::name(e.folder)});
    return;
  }
  // The text belongs to the caller because the cell only views it. It must stay unchanged until
  // the row has been used, so rows held at the same time need a string each.
  modified.clear();
  // A date "20190704" with the time "12:30:00" becomes "2019-07-04 12:30:00". A date of another
  // length leaves the text empty, and the cell is then none.
  if (e.date.size() == 8)
    modified = e.date.substr(0, 4) + "-" + e.date.substr(4, 2) + "-" + e.date.substr(6, 2) + " " + e.time;
  cells.insert(cells.end(), {Cell::of(e.size), modified.empty() ? Cell::none() : Cell::of(std::string_view(modified)),
                             Cell::name(e.name), Cell::name(e.folder)});
}

// Keeps the row as long as its column list when a line has no entry.
void append_no_entry_cells(std::vector<Cell>& cells) { cells.resize(cells.size() + kEntryColumns); }

}  // namespace query
