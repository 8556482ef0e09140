/*
 * Keeps the entry records that give a disk's file lines their names, sizes, dates and folders, and
 * reads them back matched to those lines. DiskEntries::read gathers one disk's entries and lines
 * by COUNT, pair_entries walks both in step, and of_line then looks up the entry of a line by its
 * record number. Pairing is all or nothing: a single mismatch leaves the disk without entries, so
 * that no line is shown with another's details.
 */
#include "core/catalog_entries.h"

#include <algorithm>

#include "base/text.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/folder_lines.h"
#include "core/state.h"
#include "core/work_areas.h"
#include "xbase/work_area.h"

namespace core {

// One value can become several records. The index pages are held back during the batch and written
// only after finish(), when the last records have been added.
void append_entries(xbase::WorkArea& entries, std::span<const EntryValues> values) {
  const EntryLayout layout(entries);
  entries.hold_index_pages();
  AppendBatch batch(entries);
  for (const EntryValues& value : values)
    for (const std::string& record : entry_records(entries.table(), layout, value)) batch.add(record);
  batch.finish();
  entries.write_held_index_pages();
}

// Relies on the index keeping a disk's entries together: it marks them from the first match until
// the COUNT changes, and the pack then takes them out. Does nothing when the entry table is not
// open.
void delete_disk_entries(State& st, long count) {
  if (!entries_open(st)) return;
  xbase::WorkArea& entries = st.ws.area(Area::Entries);
  const EntryLayout layout(entries);
  for (entries.seek(xbase::Value::number(static_cast<double>(count)));
       !entries.eof() && EntryRecord(layout, entries.record()).count() == count; entries.skip())
    entries.delete_record();
  entries.pack();
}

bool beside_a_line(EntryKind kind) { return kind != EntryKind::Top && kind != EntryKind::More; }

bool stands_beside(const EntryRecord& r, std::string_view line) {
  // SHORT is the line's first columns as base::fit pads them, compared
  // where they lie: this is asked of every line of a disk.
  const std::string_view start = r.line_start(), columns = line.substr(0, kShortNameWidth);
  // A line shorter than the name width still matches if the record is blank from there on: for the
  // line "AB", the record must hold "AB" and then only spaces.
  if (start.size() != kShortNameWidth || start.substr(0, columns.size()) != columns) return false;
  for (size_t i = columns.size(); i < start.size(); ++i)
    if (start[i] != ' ') return false;
  return heads_folder(r.kind()) == is_folder_line(line);
}

// The records must begin with a Top entry, whose name, joined with the More pieces after it, is
// the folder of the first lines. For Top "A", a file, folder "B" and a file, the folders given are
// A, B and B: a folder's own line already carries its own name.
std::vector<LineEntry> pair_entries(std::span<const std::string_view> lines, std::span<const EntryRecord> records) {
  std::vector<LineEntry> out;
  if (records.empty() || records.front().kind() != EntryKind::Top) return out;
  std::string folder(records.front().name_piece());
  for (size_t at = 1; at < records.size() && records[at].kind() == EntryKind::More; ++at)
    folder += records[at].name_piece();
  out.reserve(lines.size());
  size_t line = 0;
  for (size_t at = 0; at < records.size(); ++at) {
    const EntryRecord& r = records[at];
    if (!beside_a_line(r.kind())) continue;
    // More entries than lines, or lines left over after the loop, make the whole result empty.
    if (line == lines.size()) return {};
    if (!stands_beside(r, lines[line++])) return {};
    LineEntry e;
    e.kind = r.kind();
    e.name = r.name_piece();
    for (size_t more = at + 1; more < records.size() && records[more].kind() == EntryKind::More; ++more)
      e.name += records[more].name_piece();
    e.size = r.size();
    if (heads_folder(e.kind)) {
      folder = e.name;
    } else {
      e.date = std::string(r.date());
      e.time = std::string(r.time());
    }
    e.folder = folder;
    out.push_back(std::move(e));
  }
  if (line != lines.size()) return {};
  return out;
}

DiskEntries DiskEntries::read(State& st, long count) {
  DiskEntries disk;
  xbase::WorkArea& lines = st.ws.area(Area::FileLines);
  xbase::WorkArea& entries = st.ws.area(Area::Entries);
  if (!lines.is_open() || !entries_open(st)) return disk;
  const uint32_t lines_were = lines.recno(), entries_were = entries.recno();
  const xbase::Value key = xbase::Value::number(static_cast<double>(count));

  // The entries first: a disk without them (most, in a catalogue of
  // floppies) costs one seek, however many lines it has.
  const EntryLayout entry_layout(entries);
  std::vector<std::string> bytes;  // the records' bytes: a view is valid only until the area moves
  for (entries.seek(key); !entries.eof(); entries.skip()) {
    const EntryRecord entry(entry_layout, entries.record());
    if (entry.count() != count) break;
    bytes.emplace_back(entries.record(), entries.table().record_length());
  }
  entries.go_to(entries_were);
  if (bytes.empty()) return disk;
  const LineLayout line_layout(lines);
  std::vector<std::string> texts;
  for (lines.seek(key); !lines.eof(); lines.skip()) {
    const FileLine line(line_layout, lines.record());
    if (line.count() != count) break;
    texts.emplace_back(line.text());
    disk.line_records_.push_back(lines.recno());
  }
  lines.go_to(lines_were);

  // Made only once texts is full, since a growing vector may move its strings and leave earlier
  // views dangling.
  std::vector<std::string_view> line_views(texts.begin(), texts.end());
  std::vector<EntryRecord> records;
  records.reserve(bytes.size());
  for (const std::string& b : bytes) records.emplace_back(entry_layout, b.data());
  disk.entries_ = pair_entries(line_views, records);
  // Both vectors run in parallel, so the record numbers go when pairing failed; otherwise of_line
  // would index into an empty entries_.
  if (disk.entries_.empty()) disk.line_records_.clear();
  return disk;
}

const LineEntry* DiskEntries::of_line(uint32_t line_record) const {
  // The binary search needs line_records_ ascending. With records 12, 13 and 14, asking for 13
  // gives the second entry and asking for 20 gives null.
  auto it = std::lower_bound(line_records_.begin(), line_records_.end(), line_record);
  if (it == line_records_.end() || *it != line_record) return nullptr;
  return &entries_[static_cast<size_t>(it - line_records_.begin())];
}

}  // namespace core
