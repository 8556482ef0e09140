// vellix export --format csv|json DIR: the disk table into DIR/disks.csv
// and the file-line table into DIR/lines.csv (or .json), every field of
// every live record under the table's own field name, in record order:
// what another tool reading the tables finds (dbfread: a text without its
// trailing blanks, a number as a number, an empty one as none), as UTF-8.
// A catalogue with disks read with their folders has DIR/entries.csv as
// well: a row for each line of those disks (its disk's COUNT and its place
// among the disk's lines in lines.csv, from 1), with what the entry table
// knows of it: its kind, exact size, time, real name and folder.
// Each file is written beside its name and put in place whole, not flushed
// to the disk (as `cat > file` leaves it: an export is made again at will);
// the tables are read a block of records at a time (live_records.h), so
// the memory it takes does not grow with the catalogue.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/files.h"
#include "core/scanned_entries.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/csv_fields.h"
#include "query/live_records.h"
#include "query/subcommands.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace query {

namespace {

namespace fs = std::filesystem;

constexpr size_t kHandOnBytes = 1 << 20;  // text written at a time

// A number as a JSON number when it is one as stored ("-12", "3.50"),
// else as a string; an empty field is null.
void append_json_number(std::string& out, std::string_view digits) {
  if (digits.empty()) {
    out += "null";
    return;
  }
  size_t i = digits[0] == '-' ? 1 : 0;
  const size_t first = i;
  while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i;
  bool json = i > first && !(digits[first] == '0' && i - first > 1);
  if (json && i < digits.size() && digits[i] == '.') {
    const size_t fraction = ++i;
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i;
    json = i > fraction;
  }
  if (json && i == digits.size())
    out += digits;
  else
    append_json_string(out, digits);
}

// A number as stored (digits, a sign, a point) is a CSV field as it
// stands; anything else another tool left there is quoted as text must be.
bool as_digits(std::string_view digits) {
  for (char c : digits)
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) return false;
  return true;
}

void append_csv_number(std::string& out, std::string_view digits) {
  if (as_digits(digits))
    out += digits;
  else
    append_csv_field(out, digits);
}

// A logical field: T, t, Y, y true; F, f, N, n false; anything else none.
std::string_view logical(std::string_view stored) {
  if (stored.empty()) return {};
  switch (stored[0]) {
    case 'T': case 't': case 'Y': case 'y': return "true";
    case 'F': case 'f': case 'N': case 'n': return "false";
    default: return {};
  }
}

static_assert(kLiveRecordSlack >= kCsvFieldSlack, "a block's slack covers the field writers' reads");

// The text of a table's records, made in a buffer and written to the
// file a megabyte at a time while it is still in the cache (handing it to
// a thread of its own was slower: that thread's copy read it from another
// core). A CSV record is written straight into the buffer, field by field;
// a JSON one is made as a string first.
class TableExport {
 public:
  TableExport(const xbase::DbfTable& table, const fs::path& target, Form form)
      : table_(table), fields_(table.fields()), form_(form), file_(target, base::Flush::LeftToTheSystem) {
    // The most a record's text can take: three bytes a byte of text (the
    // UTF-8 of code page 437; a doubled quote or an escape takes two), the
    // field names of JSON as well, quotes, separators and the line end.
    // kCsvFieldSlack more a field: its bytes are copied in steps of 16 or 32.
    const VectorBytes vectors = widest_vectors();
    for (const xbase::FieldInfo& field : fields_) {
      record_room_ += 3 * (field.def.length + field.def.name.size()) + 8 + kCsvFieldSlack;
      csv_columns_.push_back({field.offset, field.def.length, plain_csv_writer(field.def.type, field.def.length, vectors)});
    }
    record_room_ += 8;
    buffer_.resize(kHandOnBytes + record_room_);
  }

  // Every live record, written as it is read, a block at a time (with
  // room after it for the sixteen-byte reads past a record's last field).
  uint32_t write_records() {
    begin();
    uint32_t written = 0;
    read_live_records(table_, [&](const char* record) {
      if (used_ + record_room_ > buffer_.size()) hand_on();
      if (form_ == Form::Csv)
        used_ = static_cast<size_t>(write_csv(buffer_.data() + used_, record) - buffer_.data());
      else
        write_json(record);
      ++written;
      return true;
    });
    hand_on();
    return written;
  }

  // Put in place.
  void commit() { file_.commit(); }

 private:
  void put(std::string_view text) {
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }

  void begin() {
    if (form_ != Form::Csv) return;
    std::string header;
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) header += ',';
      append_csv_field(header, fields_[i].def.name);
    }
    header += "\r\n";
    put(header);
  }

  // A CSV record written at `w`; where it ends. Everything it reads is
  // in locals and in the plan of columns, which the stores into the
  // buffer cannot change (a char store may alias anything the compiler
  // cannot see is its own).
  char* write_csv(char* w, const char* record) {
    const CsvColumn* columns = csv_columns_.data();
    const size_t count = csv_columns_.size();
    for (size_t i = 0; i < count; ++i) {
      const CsvColumn column = columns[i];
      *w = ',';
      w += i > 0;
      char* const end = column.plain ? column.plain(w, record + column.offset, column.width) : nullptr;
      w = end ? end : write_field_with_care(w, record, i);
    }
    w[0] = '\r';
    w[1] = '\n';
    return w + 2;
  }

  // Field `i` of `record` through the forms' own writers.
  [[gnu::noinline]] char* write_field_with_care(char* w, const char* record, size_t i) {
    const xbase::FieldInfo& field = fields_[i];
    value_.clear();
    write_value(field.def.type, xbase::field_bytes(record, field));
    std::memcpy(w, value_.data(), value_.size());
    return w + value_.size();
  }

  void write_json(const char* record) {
    value_.clear();
    value_ += '{';
    for (size_t i = 0; i < fields_.size(); ++i) {
      const xbase::FieldInfo& field = fields_[i];
      if (i > 0) value_ += ',';
      append_json_string(value_, field.def.name);
      value_ += ':';
      write_value(field.def.type, xbase::field_bytes(record, field));
    }
    value_ += "}\n";
    put(value_);
  }

  void hand_on() {
    file_.write({buffer_.data(), used_});
    used_ = 0;
  }

  // A field's value appended to value_.
  void write_value(xbase::FieldType type, std::string_view stored) {
    const bool json = form_ == Form::Json;
    switch (type) {
      case xbase::FieldType::Character:
        if (json)
          append_json_string(value_, shown_text(stored));
        else
          append_csv_field(value_, shown_text(stored));
        break;
      case xbase::FieldType::Numeric:
        if (json)
          append_json_number(value_, shown_number(stored));
        else
          append_csv_number(value_, shown_number(stored));
        break;
      case xbase::FieldType::Logical: {
        const std::string_view truth = logical(stored);
        if (!truth.empty())
          value_ += truth;
        else if (json)
          value_ += "null";
        break;
      }
      case xbase::FieldType::Date: {
        const std::string_view date = shown_number(stored);
        if (json && date.empty())
          value_ += "null";
        else if (json)
          append_json_string(value_, date);
        else
          append_csv_field(value_, date);
        break;
      }
    }
  }

  // A field as the CSV writer takes it.
  struct CsvColumn {
    uint32_t offset, width;
    CsvFieldWriter plain;  // nullptr: always the forms' own writers
  };

  const xbase::DbfTable& table_;
  const std::vector<xbase::FieldInfo>& fields_;
  std::vector<CsvColumn> csv_columns_;
  Form form_;
  base::FileReplacement file_;
  size_t record_room_ = 0;
  std::string buffer_;  // its first used_ bytes are text to write
  size_t used_ = 0;
  std::string value_;   // one field's text, or one JSON record's
};

// The entries' rows of every disk that has entries, a disk at a time.
uint32_t write_entries(CatalogueReading& reading, const fs::path& target, Form form) {
  xbase::WorkArea& entries = *reading.entries();
  std::vector<long> order;  // the disks as their entries stand
  std::unordered_set<long> disks;
  for (const xbase::ValueRun& run : entries.find_runs(core::field_name(core::EntryField::Count)).runs)
    if (const long count = xbase::whole_number(run.value); disks.insert(count).second) order.push_back(count);
  const core::ScannedDisks scanned(reading.lines(), entries, disks);
  static const std::vector<Column> kColumns = entry_columns(
      {{"count", "Count", 0, true}, {"line", "Line", 0, true}, {"kind", "Kind", 0, false}}, 0);
  const RowWriter writer(form, kColumns, true);
  base::FileReplacement file(target, base::Flush::LeftToTheSystem);
  std::string text;
  writer.begin(text);
  std::vector<Cell> cells;
  std::string modified;
  uint32_t written = 0;
  for (long count : order) {
    const std::vector<core::LineEntry> paired = scanned.paired(count);
    for (size_t i = 0; i < paired.size(); ++i) {
      const char kind = static_cast<char>(paired[i].kind);
      cells = {Cell::of(static_cast<int64_t>(count)), Cell::of(static_cast<int64_t>(i + 1)), Cell::of({&kind, 1})};
      append_entry_cells(paired[i], modified, cells);
      writer.row(text, cells);
      ++written;
      if (text.size() >= kHandOnBytes) {
        file.write(text);
        text.clear();
      }
    }
  }
  file.write(text);
  file.commit();
  return written;
}

}  // namespace

int export_tables(const Request& r, Output&) {
  const fs::path dir = r.dir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec))
    throw xbase::Error(xbase::ErrorKind::Other, "No such directory to export into:", dir.string());
  const std::string extension = r.form == Form::Json ? ".json" : ".csv";
  CatalogueReading reading(r);
  TableExport disks(reading.disks().table(), dir / ("disks" + extension), r.form);
  TableExport lines(reading.lines().table(), dir / ("lines" + extension), r.form);
  uint32_t written = disks.write_records() + lines.write_records();
  if (reading.entries() && reading.entries()->lastrec() > 0)
    written += write_entries(reading, dir / ("entries" + extension), r.form);
  reading.done();  // what is left is the files' flush
  disks.commit();
  lines.commit();
  return written > 0 ? 0 : 1;
}

}  // namespace query
