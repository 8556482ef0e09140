/*
 * Turns records of the catalogue's tables into typed values and back. Reading starts from a
 * TableLayout, which looks the fields up by name once; views then slice a record's bytes through
 * it. Writing goes the other way: a RecordBuilder starts from the table's blank record,
 * disk_record and entry_records fill it, and AppendBatch gathers finished records into large
 * writes. Views and builders hold their layout by pointer, so it must outlive both.
 */
#include "core/catalog_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/work_area.h"

namespace core {

const xbase::FieldInfo& required_field(const xbase::DbfTable& table, std::string_view name) {
  const xbase::FieldInfo* found = table.field(name);
  if (!found)
    throw xbase::Error(xbase::ErrorKind::UndefinedName, "Field not found in " + table.path().filename().string() + ":",
                       std::string(name));
  return *found;
}

template <class Field, size_t N>
TableLayout<Field, N>::TableLayout(const xbase::DbfTable& table) {
  // The enumerator's value is also the index operator[] uses, so the enumerators must run from 0
  // to N-1 in one unbroken row.
  for (size_t i = 0; i < N; ++i) fields_[i] = required_field(table, field_name(static_cast<Field>(i)));
}

template <class Field, size_t N>
TableLayout<Field, N>::TableLayout(xbase::WorkArea& area) : TableLayout(area.table()) {}

template <class Field, size_t N>
bool TableLayout<Field, N>::fits(const xbase::DbfTable& table) {
  for (size_t i = 0; i < N; ++i)
    if (!table.field(field_name(static_cast<Field>(i)))) return false;
  return true;
}

// The template bodies are in this file, so a new layout used elsewhere needs its own line here, or
// the program will not link.
template class TableLayout<DiskField, DiskLayout::kFields>;
template class TableLayout<LineField, LineLayout::kFields>;
template class TableLayout<StagingField, StagingLayout::kFields>;
template class TableLayout<ListField, ListLayout::kFields>;
template class TableLayout<EntryField, EntryLayout::kFields>;

int64_t EntryRecord::size() const { return xbase::parse_integer(field_text(EntryField::Size)).value_or(-1); }

std::string_view EntryRecord::name_piece() const {
  const std::string_view name = field_text(EntryField::Name);
  const int64_t length = field_number(EntryField::Length);
  // The stored length is clamped before use, so a damaged one cannot reach outside the field: with
  // a NAME of 100 bytes, 250 would give all 100 and -3 none.
  return name.substr(0, static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(name.size()))));
}

template <class Layout, class View>
View AreaRecords<Layout, View>::current() const {
  // The view points at this object's own layout_, so it must not outlive the object, even while
  // the record's bytes are still there.
  return View(layout_, area_->record());
}

template class AreaRecords<DiskLayout, DiskRecord>;
template class AreaRecords<LineLayout, FileLine>;

DiskValues DiskValues::of(const DiskRecord& disk) {
  DiskValues v;
  v.number = disk.number();
  v.title = disk.title();
  v.code = disk.code();
  v.remark = disk.remark();
  v.second_remark = disk.second_remark();
  v.space_summary = disk.space_summary();
  v.count = disk.count();
  v.free_bytes = disk.free_bytes();
  return v;
}

template <class Layout>
RecordBuilder<Layout>::RecordBuilder(const xbase::DbfTable& table, const Layout& layout)
    : layout_(&layout), bytes_(table.blank_record(), table.record_length()) {}

template <class Layout>
void RecordBuilder<Layout>::set_text(const xbase::FieldInfo& f, std::string_view text) {
  if (f.def.type != xbase::FieldType::Character) {
    xbase::store_value(bytes_.data(), f, xbase::Value::text(std::string(text)));  // its own checks
    return;
  }
  const size_t n = std::min<size_t>(text.size(), f.def.length);
  if (n > 0) std::memcpy(bytes_.data() + f.offset, text.data(), n);  // an empty view may have no data at all
  // Without the padding, a second, shorter text set in the same field would leave the end of the
  // first behind.
  std::memset(bytes_.data() + f.offset + n, ' ', f.def.length - n);
}

template <class Layout>
void RecordBuilder<Layout>::set_integer(const xbase::FieldInfo& f, int64_t number) {
  if (!xbase::format_integer(number, f.def.length, bytes_.data() + f.offset))
    throw xbase::Error(xbase::ErrorKind::Database, "Number does not fit field", f.def.name);
}

template class RecordBuilder<DiskLayout>;
template class RecordBuilder<LineLayout>;
template class RecordBuilder<StagingLayout>;
template class RecordBuilder<ListLayout>;
template class RecordBuilder<EntryLayout>;

void AppendBatch::add(std::string_view record) {
  constexpr size_t kBatchBytes = 1 << 20;
  records_.append(record);
  // Tested after appending, so a batch can pass the megabyte by part of a record, but no record is
  // split.
  if (records_.size() >= kBatchBytes) finish();
}

void AppendBatch::finish() {
  if (!records_.empty()) area_->append_records(records_);
  records_.clear();
}

namespace {

// Where a piece of at most `width` bytes of `name` from `at` ends: before
// a character's continuation bytes, so that a UTF-8 name is cut between
// characters (a run of continuation bytes as long as the piece is cut
// where it must be).
size_t piece_end(std::string_view name, size_t at, size_t width) {
  // Width 4 on "abcéd", whose é takes bytes 3 and 4: end is 4, byte 4 is a continuation byte, so
  // back goes to 3 and the piece is "abc"; the next call, from 3, takes the rest.
  size_t end = std::min(name.size(), at + width);
  if (end == name.size()) return end;
  size_t back = end;
  while (back > at && (static_cast<unsigned char>(name[back]) & 0xC0) == 0x80 && end - back < 3) --back;
  // Returning `at` itself would make an empty piece, and the loop in entry_records would never
  // advance.
  return back > at ? back : end;
}

// A stamp of 20190704153005 gives 20190704 here and, from the remainder 153005, 15:30:05 in
// time_text.
std::string date_text(int64_t stamp) { return stamp ? std::to_string(stamp / 1000000) : std::string(); }

std::string time_text(int64_t stamp) {
  if (!stamp) return {};
  char text[16];
  const int64_t t = stamp % 1000000;
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(t / 10000), static_cast<int>(t / 100 % 100),
                static_cast<int>(t % 100));
  return text;
}

}  // namespace

std::vector<std::string> entry_records(const xbase::DbfTable& table, const EntryLayout& layout,
                                       const EntryValues& entry) {
  const size_t width = layout[EntryField::Name].def.length;
  std::vector<std::string> records;
  size_t at = 0;
  // A do loop, so that an empty name still gets its one record. A plain ASCII name of 250 bytes
  // with a NAME field of 100 gives pieces of 100, 100 and 50, the last two in More records.
  do {
    const size_t end = piece_end(entry.name, at, width);
    RecordBuilder<EntryLayout> r(table, layout);
    r.set(EntryField::Count, int64_t{entry.count})
        .set(EntryField::Length, static_cast<int64_t>(end - at))
        .set(EntryField::Name, entry.name.substr(at, end - at));
    if (at == 0) {
      r.set(EntryField::Kind, std::string_view(reinterpret_cast<const char*>(&entry.kind), 1))
          .set(EntryField::Line, entry.line)
          .set_exact(EntryField::Size, entry.size)
          .set(EntryField::Time, time_text(entry.stamp));
      if (entry.stamp) r.set(EntryField::Date, date_text(entry.stamp));
    } else {
      r.set(EntryField::Kind, std::string_view("+", 1));
    }
    records.emplace_back(r.bytes());
    at = end;
  } while (at < entry.name.size());
  return records;
}

// In the order the disk has always been stored in: a COUNT that does not
// fit is the fault named before a FREEZ that does not.
RecordBuilder<DiskLayout> disk_record(const xbase::DbfTable& table, const DiskLayout& layout, const DiskValues& disk) {
  RecordBuilder<DiskLayout> r(table, layout);
  r.set(DiskField::Title, disk.title)
      .set(DiskField::Code, disk.code)
      .set(DiskField::Remark, disk.remark)
      .set(DiskField::SecondRemark, disk.second_remark)
      .set(DiskField::Count, disk.count)
      .set(DiskField::Number, disk.number)
      .set(DiskField::SpaceSummary, disk.space_summary)
      .set(DiskField::FreeBytes, disk.free_bytes);
  return r;
}

void replace(xbase::WorkArea& area, DiskField f, std::string_view text) {
  area.replace(field_name(f), xbase::Value::text(std::string(text)));
}
void replace(xbase::WorkArea& area, DiskField f, int64_t number) {
  area.replace(field_name(f), xbase::Value::number(static_cast<double>(number)));
}
void replace(xbase::WorkArea& area, LineField f, std::string_view text) {
  area.replace(field_name(f), xbase::Value::text(std::string(text)));
}
void replace(xbase::WorkArea& area, LineField f, int64_t number) {
  area.replace(field_name(f), xbase::Value::number(static_cast<double>(number)));
}

SameDisk::SameDisk(const DiskLayout& disks, const LineLayout& lines) {
  const xbase::FieldDef& disk = disks[DiskField::Count].def;
  const xbase::FieldDef& line = lines[LineField::Count].def;
  // Decimals count as well as width: in four columns, 12 is "  12" with none and "12.0" with one,
  // so equal numbers would differ in their bytes.
  same_width_ = disk.length == line.length && disk.decimals == line.decimals;
}

long SameDisk::set(const DiskRecord& disk) {
  count_ = disk.count();
  // Kept as a copy, so holds() still works after the disk area has moved on.
  bytes_ = disk.count_bytes();
  return count_;
}

}  // namespace core
