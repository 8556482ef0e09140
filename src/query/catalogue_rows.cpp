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
  static const std::vector<Column> columns = {
      {"number", "Number", core::kDiskNumberWidth, true}, {"title", "Title", core::kTitleWidth, false},
      {"code", "Code", core::kCodeWidth, false},           {"count", "Count", kCountColumn, true},
      {"files", "Files", kFilesColumn, true},              {"free", "Free", kFreeColumn, true},
  };
  return columns;
}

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
  const core::LineColumns c = core::line_columns(line.text());
  cells = {Cell::of(disk.number), Cell::of(disk.title), Cell::of(disk.count), Cell::of(c.name),
           Cell::of(c.size),      Cell::of(c.date),     Cell::of(c.description)};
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

}  // namespace query
