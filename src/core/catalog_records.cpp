#include "core/catalog_records.h"

#include <cstring>

#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/work_area.h"

namespace core {

template <class Field, size_t N>
TableLayout<Field, N>::TableLayout(const xbase::DbfTable& table) {
  for (size_t i = 0; i < N; ++i) {
    const std::string_view name = field_name(static_cast<Field>(i));
    const xbase::FieldInfo* found = table.field(name);
    if (!found)
      throw xbase::Error(xbase::ErrorKind::UndefinedName,
                         "Field not found in " + table.path().filename().string() + ":", std::string(name));
    fields_[i] = *found;
  }
}

template <class Field, size_t N>
TableLayout<Field, N>::TableLayout(xbase::WorkArea& area) : TableLayout(area.table()) {}

template <class Field, size_t N>
bool TableLayout<Field, N>::fits(const xbase::DbfTable& table) {
  for (size_t i = 0; i < N; ++i)
    if (!table.field(field_name(static_cast<Field>(i)))) return false;
  return true;
}

template class TableLayout<DiskField, DiskLayout::kFields>;
template class TableLayout<LineField, LineLayout::kFields>;
template class TableLayout<StagingField, StagingLayout::kFields>;
template class TableLayout<ListField, ListLayout::kFields>;

template <class Layout, class View>
View AreaRecords<Layout, View>::current() const {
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
  std::memcpy(bytes_.data() + f.offset, text.data(), n);
  std::memset(bytes_.data() + f.offset + n, ' ', f.def.length - n);
}

template class RecordBuilder<DiskLayout>;
template class RecordBuilder<LineLayout>;
template class RecordBuilder<StagingLayout>;
template class RecordBuilder<ListLayout>;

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
  same_width_ = disk.length == line.length && disk.decimals == line.decimals;
}

long SameDisk::set(const DiskRecord& disk) {
  count_ = disk.count();
  bytes_ = disk.count_bytes();
  return count_;
}

}  // namespace core
