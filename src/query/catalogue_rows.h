// What a query shows of a disk and of a file line, in every form: the
// columns and how a record fills them. This is the one place that knows
// it, so the folders, real names and exact sizes of today's media join
// the rows here (a file line's columns, and the line of `show`).
//
// Texts are the fields' code page 437 bytes with their trailing blanks
// trimmed (leading ones are part of what was typed); the disk number is
// trimmed on both sides, as it is stored right-aligned.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog_entries.h"
#include "core/catalog_records.h"
#include "query/byte_classes.h"
#include "query/output_form.h"

namespace query {

// A stored text as a query shows it.
inline std::string_view shown_text(std::string_view field) { return field.substr(0, unpadded_length(field)); }
inline std::string_view shown_number(std::string_view field) {
  field = shown_text(field);
  size_t start = 0;
  while (start < field.size() && (field[start] == ' ' || field[start] == '\0')) ++start;
  return field.substr(start);
}

// A disk as the rows of found lines name it.
struct DiskName {
  std::string_view number, title;  // as shown
  int64_t count = 0;
};
// Views of the record's bytes.
DiskName disk_name(const core::DiskRecord& disk);

// list, and find by a disk criterion: number, title, code, count, files, free.
const std::vector<Column>& disk_columns();
void disk_cells(const core::DiskRecord& disk, int64_t files, std::vector<Cell>& cells);

// find by a file-line criterion: the line's disk (number, title, count),
// then its name, size, date and description.
const std::vector<Column>& found_line_columns();
void found_line_cells(const DiskName& disk, const core::FileLine& line, std::vector<Cell>& cells);

// show: every field of the disk record, then its lines.
const std::vector<Column>& shown_disk_columns();  // number, title, code, remark, remark2, count, summary, free
void shown_disk_cells(const core::DiskRecord& disk, std::vector<Cell>& cells);
const std::vector<Column>& shown_line_columns();  // name, size, date, description
void shown_line_cells(const core::FileLine& line, std::vector<Cell>& cells);

// What the entry table knows of a line of a disk read with its folders
// (core/catalog_entries.h): its exact size, its time with a four-digit
// year, its real name and its folder ("/Photos/2019/"; a folder line's is
// its own path, and it has no real name, size or time). The columns
// follow a line's own; `name_width` is the aligned column of the real
// names (their widest), and the description before them takes its 40.
std::vector<Column> entry_columns(const std::vector<Column>& line_columns, size_t name_width);
inline constexpr size_t kEntryColumns = 4;
// The cells appended; `modified` holds the time's text while they are used.
void append_entry_cells(const core::LineEntry& e, std::string& modified, std::vector<Cell>& cells);
// The cells of a line without entries: none.
void append_no_entry_cells(std::vector<Cell>& cells);

}  // namespace query
