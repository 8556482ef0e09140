// Typed records of the catalogue and its work tables: the one place that
// knows the tables' fields by name.
//
// A layout (DiskLayout, LineLayout, StagingLayout, ListLayout) is where a
// table's fields lie in its records. It is found once, by name, in the
// table's header, and the fields the program needs are checked then: a
// table that lacks one is not the program's, and making its layout is one
// Error(UndefinedName) naming the field and the table file. The catalogue
// tables and the work tables are checked so each time they are opened
// (core_tables.h), so what follows may count on the fields being there.
//
// A view (DiskRecord, FileLine, StagingLine, ListLine) is a layout and the
// bytes of one record, flag byte first, as the engine hands them out
// (xbase::DbfTable::record, xbase::WorkArea::record). Reading a field is a
// slice of those bytes: nothing is looked up by name per record, so a walk
// over a million lines pays for the names once. A view stays valid while
// both what it points at do: the bytes until the area moves or the table
// is written (or the next read of a DbfTable), the layout while its owner
// lives (it does not follow the table: a table opened again is a new
// layout). Texts are the field's bytes as stored, padded to its width;
// numbers are read through xbase::whole_number.
//
// Writing: a record to append is built whole on a layout (disk_record,
// RecordBuilder) and given to WorkArea::append_record; a field of the
// current record is replaced through replace(), by the engine's REPLACE.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_fields.h"
#include "xbase/dbf_format.h"
#include "xbase/field_codec.h"
#include "xbase/value.h"

namespace xbase {
class DbfTable;
class WorkArea;
}  // namespace xbase

namespace core {

// What a staged record holds: the byte its kind field (DIT) stores. The
// earlier product's typed lines use the same kinds.
enum class RecordKind : char {
  None = ' ',          // a header line, or a record not converted yet
  Title = 'V',         // the disk's title (the volume label on a first read)
  Code = 'C',          // the code typed on the supplemental form
  Remark = 'M',        // the first remark line
  SecondRemark = 'N',  // the second remark line
  FreeBytes = 'Z',     // the free byte count
  SpaceSummary = 'R',  // the space summary, FREE
  FileLine = 'F',      // one entry of the listing in the file-line layout
};

// What an entry record holds: the byte its kind field (KIND) stores.
enum class EntryKind : char {
  Top = 'T',         // first of a disk's: NAME is the folder the read started in
  File = 'F',        // a file of a folder's listing
  Folder = 'D',      // a folder, as its parent lists it
  Link = 'L',        // a symbolic link (listed, never followed)
  FolderLine = 'P',  // the line heading a folder's lines: NAME is the folder's path
  Unreadable = 'U',  // the same for a folder that could not be read
  More = '+',        // the name of the record before goes on here
};

// The field of that name in `table`; Error(UndefinedName) "Field not
// found in <file>:" <field> when it has none. The one look-up by name
// that may fail, for the layouts and whatever else needs a field.
const xbase::FieldInfo& required_field(const xbase::DbfTable& table, std::string_view name);

// Where a table's fields of `Field` lie; see the top of this file.
template <class Field, size_t N>
class TableLayout {
 public:
  static constexpr size_t kFields = N;

  // Error(UndefinedName) "Field not found in <file>:" <field> for the first
  // field the table lacks.
  explicit TableLayout(const xbase::DbfTable& table);
  // Over the table open in `area` (Error(Other) when none is).
  explicit TableLayout(xbase::WorkArea& area);
  // Whether the table has every field.
  static bool fits(const xbase::DbfTable& table);

  const xbase::FieldInfo& operator[](Field f) const { return fields_[static_cast<size_t>(f)]; }
  std::string_view text(const char* record, Field f) const { return xbase::field_bytes(record, (*this)[f]); }
  int64_t number(const char* record, Field f) const {
    return xbase::whole_number(xbase::parse_number(text(record, f)));
  }

 private:
  std::array<xbase::FieldInfo, N> fields_;
};

using DiskLayout = TableLayout<DiskField, 9>;
using LineLayout = TableLayout<LineField, 2>;
using StagingLayout = TableLayout<StagingField, 4>;
using ListLayout = TableLayout<ListField, 2>;
using EntryLayout = TableLayout<EntryField, 8>;

// One record's bytes seen through its table's layout.
template <class Layout>
class RecordView {
 public:
  RecordView(const Layout& layout, const char* record) : layout_(&layout), record_(record) {}

  bool deleted() const { return record_[0] == xbase::dbf::kDeleted; }
  const char* bytes() const { return record_; }
  const Layout& layout() const { return *layout_; }

 protected:
  template <class Field>
  std::string_view field_text(Field f) const { return layout_->text(record_, f); }
  template <class Field>
  int64_t field_number(Field f) const { return layout_->number(record_, f); }

 private:
  const Layout* layout_;
  const char* record_;
};

// A record of the disk table.
class DiskRecord : public RecordView<DiskLayout> {
 public:
  using RecordView::RecordView;
  std::string_view number() const { return field_text(DiskField::Number); }
  std::string_view title() const { return field_text(DiskField::Title); }
  std::string_view code() const { return field_text(DiskField::Code); }
  std::string_view remark() const { return field_text(DiskField::Remark); }
  std::string_view second_remark() const { return field_text(DiskField::SecondRemark); }
  std::string_view space_summary() const { return field_text(DiskField::SpaceSummary); }
  std::string_view mark() const { return field_text(DiskField::Mark); }
  long count() const { return field_number(DiskField::Count); }
  int64_t free_bytes() const { return field_number(DiskField::FreeBytes); }
  // COUNT's bytes as stored (see SameDisk).
  std::string_view count_bytes() const { return field_text(DiskField::Count); }
  // Any field's bytes as stored.
  std::string_view text(DiskField f) const { return field_text(f); }
};

// A record of the file-line table.
class FileLine : public RecordView<LineLayout> {
 public:
  using RecordView::RecordView;
  std::string_view text() const { return field_text(LineField::Text); }
  long count() const { return field_number(LineField::Count); }
  std::string_view count_bytes() const { return field_text(LineField::Count); }
};

// A record of the staging table.
class StagingLine : public RecordView<StagingLayout> {
 public:
  using RecordView::RecordView;
  std::string_view text() const { return field_text(StagingField::Text); }
  // The kind byte as stored: a byte that is no RecordKind stays what it is.
  RecordKind kind() const { return static_cast<RecordKind>(field_text(StagingField::Kind)[0]); }
  std::string_view number() const { return field_text(StagingField::Number); }
  // Text that spilled into the number reads as what its digits say.
  long count() const { return field_number(StagingField::Count); }
};

// A record of FILELIST.DAT.
class ListLine : public RecordView<ListLayout> {
 public:
  using RecordView::RecordView;
  std::string_view line() const { return field_text(ListField::Line); }
  std::string_view number() const { return field_text(ListField::Number); }
};

// A table open in a work area, read through a layout made once: the
// current record's view at any time (valid until the area moves). The
// object is valid while the table stays open as it was, not across a USE
// of the area.
template <class Layout, class View>
class AreaRecords {
 public:
  explicit AreaRecords(xbase::WorkArea& area) : area_(&area), layout_(area) {}
  xbase::WorkArea& area() const { return *area_; }
  const Layout& layout() const { return layout_; }
  View current() const;

 private:
  xbase::WorkArea* area_;
  Layout layout_;
};

using DiskArea = AreaRecords<DiskLayout, DiskRecord>;
using LineArea = AreaRecords<LineLayout, FileLine>;

// A record of the entry table.
class EntryRecord : public RecordView<EntryLayout> {
 public:
  using RecordView::RecordView;
  long count() const { return field_number(EntryField::Count); }
  // The kind byte as stored: a byte that is no EntryKind stays what it is.
  EntryKind kind() const { return static_cast<EntryKind>(field_text(EntryField::Kind)[0]); }
  std::string_view line_start() const { return field_text(EntryField::Line); }
  // SIZE read exactly; a field that holds no whole number reads as -1.
  int64_t size() const;
  std::string_view date() const { return field_text(EntryField::Date); }  // YYYYMMDD, blank for none
  std::string_view time() const { return field_text(EntryField::Time); }  // hh:mm:ss
  // The bytes of the name this record holds (NLEN of NAME, at most all).
  std::string_view name_piece() const;
};

// What a disk record holds, as the program writes it whole. Texts longer
// than their field are cut, shorter ones padded, as REPLACE does.
struct DiskValues {
  std::string number = {}, title = {}, code = {}, remark = {}, second_remark = {}, space_summary = {};
  long count = 0;
  int64_t free_bytes = 0;

  // The values of a stored record (its mark is not among them).
  static DiskValues of(const DiskRecord& disk);
};

// A record to append to a table, built on its layout: blank (and live)
// to begin with, then set field by field. Error(Database) naming the field
// for a number that does not fit it.
template <class Layout>
class RecordBuilder {
 public:
  RecordBuilder(const xbase::DbfTable& table, const Layout& layout);

  // A text is cut or padded to the field, as REPLACE stores it.
  template <class Field>
  RecordBuilder& set(Field f, std::string_view text) {
    set_text((*layout_)[f], text);
    return *this;
  }
  template <class Field>
  RecordBuilder& set(Field f, int64_t number) {
    xbase::store_value(bytes_.data(), (*layout_)[f], xbase::Value::number(static_cast<double>(number)));
    return *this;
  }
  // A whole number written digit for digit, past what a double holds.
  template <class Field>
  RecordBuilder& set_exact(Field f, int64_t number) {
    set_integer((*layout_)[f], number);
    return *this;
  }
  // What WorkArea::append_record and DbfWriter::add take.
  std::string_view bytes() const { return bytes_; }

 private:
  void set_text(const xbase::FieldInfo& f, std::string_view text);
  void set_integer(const xbase::FieldInfo& f, int64_t number);

  const Layout* layout_;
  std::string bytes_;
};

// The disk record of `disk`, its mark blank.
RecordBuilder<DiskLayout> disk_record(const xbase::DbfTable& table, const DiskLayout& layout, const DiskValues& disk);

// Records appended to a table a megabyte at a time, each batch one write
// (WorkArea::append_records): a disk of half a million lines is not a
// million writes. finish() writes what is left; records not finished are
// never written.
class AppendBatch {
 public:
  explicit AppendBatch(xbase::WorkArea& area) : area_(&area) {}
  void add(std::string_view record);
  void finish();

 private:
  xbase::WorkArea* area_;
  std::string records_;
};

// What one entry of a listing is stored as.
struct EntryValues {
  long count = 0;
  EntryKind kind = EntryKind::File;
  std::string_view line;  // its file line (columns 1-12 are kept)
  int64_t size = 0;
  int64_t stamp = 0;      // YYYYMMDDhhmmss; 0 for none (a folder line)
  std::string_view name;  // any length
};

// The records of one entry: its own, then a More record for each piece of
// its name that NAME cannot hold. A name that is UTF-8 is cut between
// characters, so that each piece is text of its own.
std::vector<std::string> entry_records(const xbase::DbfTable& table, const EntryLayout& layout,
                                       const EntryValues& entry);

// REPLACE field WITH value on the current record of `area` (see
// WorkArea::replace: nothing at EOF, Error(Database) for a value of the
// wrong type or one that does not fit).
void replace(xbase::WorkArea& area, DiskField f, std::string_view text);
void replace(xbase::WorkArea& area, DiskField f, int64_t number);
void replace(xbase::WorkArea& area, LineField f, std::string_view text);
void replace(xbase::WorkArea& area, LineField f, int64_t number);

// Whether file lines belong to one disk. Its COUNT's bytes are compared as
// they stand when both tables give COUNT the same width and decimals (far
// cheaper than reading a number from every line), the numbers otherwise.
class SameDisk {
 public:
  SameDisk(const DiskLayout& disks, const LineLayout& lines);
  // The disk the lines are tested against; returns its COUNT.
  long set(const DiskRecord& disk);
  long count() const { return count_; }
  bool holds(const FileLine& line) const {
    if (same_width_ && line.count_bytes() == bytes_) return true;
    return line.count() == count_;
  }

 private:
  bool same_width_;
  long count_ = 0;
  std::string bytes_;
};

}  // namespace core
