// vellix export --format csv|json DIR: the disk table into DIR/disks.csv
// and the file-line table into DIR/lines.csv (or .json), every field of
// every live record under the table's own field name, in record order:
// what another tool reading the tables finds (dbfread: a text without its
// trailing blanks, a number as a number, an empty one as none), as UTF-8.
// Each file is written beside its name and put in place whole; the tables
// are read a block of records at a time, so the memory it takes does not
// grow with the catalogue.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/subcommands.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace query {

namespace {

namespace fs = std::filesystem;

constexpr size_t kBlockBytes = 1 << 20;   // records read at a time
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

// A logical field: T, t, Y, y true; F, f, N, n false; anything else none.
std::string_view logical(std::string_view stored) {
  if (stored.empty()) return {};
  switch (stored[0]) {
    case 'T': case 't': case 'Y': case 'y': return "true";
    case 'F': case 'f': case 'N': case 'n': return "false";
    default: return {};
  }
}

class TableExport {
 public:
  TableExport(const xbase::DbfTable& table, const fs::path& target, Form form)
      : table_(table), fields_(table.fields()), form_(form), file_(target) {
    text_.reserve(kHandOnBytes + (64 << 10));
  }

  // Every live record, written as it is read.
  uint32_t write_records() {
    begin();
    const uint32_t length = table_.record_length();
    const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
    std::vector<char> block(static_cast<size_t>(per_block) * length);
    uint32_t written = 0;
    for (uint32_t first = 1; first <= table_.record_count(); first += per_block) {
      const uint32_t count = std::min(per_block, table_.record_count() - first + 1);
      table_.read_records(first, count, block.data());
      for (uint32_t i = 0; i < count; ++i) {
        const char* record = block.data() + static_cast<size_t>(i) * length;
        if (record[0] == xbase::dbf::kDeleted) continue;
        write_record(record);
        ++written;
        if (text_.size() >= kHandOnBytes) hand_on();
      }
    }
    hand_on();
    return written;
  }

  // Flushed and put in place.
  void commit() { file_.commit(); }

 private:
  void begin() {
    if (form_ != Form::Csv) return;
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (i > 0) text_ += ',';
      append_csv_field(text_, fields_[i].def.name);
    }
    text_ += "\r\n";
  }

  void write_record(const char* record) {
    if (form_ == Form::Json) text_ += '{';
    for (size_t i = 0; i < fields_.size(); ++i) {
      const xbase::FieldInfo& field = fields_[i];
      const std::string_view stored = xbase::field_bytes(record, field);
      if (i > 0) text_ += ',';
      if (form_ == Form::Json) {
        append_json_string(text_, field.def.name);
        text_ += ':';
      }
      write_value(field.def.type, stored);
    }
    text_ += form_ == Form::Json ? "}\n" : "\r\n";
  }

  void write_value(xbase::FieldType type, std::string_view stored) {
    const bool json = form_ == Form::Json;
    switch (type) {
      case xbase::FieldType::Character:
        if (json)
          append_json_string(text_, shown_text(stored));
        else
          append_csv_field(text_, shown_text(stored));
        break;
      case xbase::FieldType::Numeric:
        if (json)
          append_json_number(text_, shown_number(stored));
        else
          append_csv_field(text_, shown_number(stored));
        break;
      case xbase::FieldType::Logical: {
        const std::string_view truth = logical(stored);
        if (!truth.empty())
          text_ += truth;
        else if (json)
          text_ += "null";
        break;
      }
      case xbase::FieldType::Date: {
        const std::string_view date = shown_number(stored);
        if (json && date.empty())
          text_ += "null";
        else if (json)
          append_json_string(text_, date);
        else
          append_csv_field(text_, date);
        break;
      }
    }
  }

  void hand_on() {
    file_.write(text_);
    text_.clear();
  }

  const xbase::DbfTable& table_;
  const std::vector<xbase::FieldInfo>& fields_;
  Form form_;
  base::FileReplacement file_;
  std::string text_;
};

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
  const uint32_t written = disks.write_records() + lines.write_records();
  reading.done();  // what is left is the files' flush
  disks.commit();
  lines.commit();
  return written > 0 ? 0 : 1;
}

}  // namespace query
