// The three forms a query writes its rows in, all UTF-8 (the catalogue's
// code page 437 decoded as the screen shows it, platform/cp437.h):
//
//   Columns  aligned columns for a person: each column as wide as its
//            field or its title (a wider value is kept whole and pushes
//            the rest of its row on), numbers right-aligned, two blanks
//            between columns, none at the end of a line; a header row of
//            the titles on a terminal only, so that `| wc -l` counts rows.
//   Csv      RFC 4180: a header row of the column names, fields separated
//            by commas, a field holding a comma or a quote quoted (quotes
//            doubled), lines ended by CR LF; an empty field for no value.
//   Json     one JSON object a line: the column names as keys, texts as
//            strings, numbers as numbers, no value as null.
//
// Rows are appended to a text buffer (the caller hands it on when it has
// grown, see Output): nothing is gathered, so a million rows cost what a
// buffer holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "query/byte_classes.h"

namespace query {

enum class Form { Columns, Csv, Json };

struct Column {
  std::string_view name;   // the CSV header and the JSON key: "number"
  std::string_view title;  // the header of the aligned columns: "Number"
  int width = 0;           // of the aligned column, in characters (at least the title's)
  bool right = false;      // right-aligned (numbers, the disk number)
};

// One value of a row: code page 437 text, a file system's name (UTF-8 or
// any bytes), a number, or nothing.
struct Cell {
  enum class Kind { Text, Name, Number, None };
  Kind kind = Kind::None;
  std::string_view text;  // Text: code page 437 bytes; Name: the name's bytes
  int64_t number = 0;

  static Cell of(std::string_view cp437) { return {Kind::Text, cp437, 0}; }
  // A name as the file system has it: written as its UTF-8, each byte that
  // is not part of a well-formed character, and each control character,
  // as U+FFFD (a name may hold any byte but "/" and NUL).
  static Cell name(std::string_view bytes) { return {Kind::Name, bytes, 0}; }
  static Cell of(int64_t n) { return {Kind::Number, {}, n}; }
  static Cell none() { return {}; }
};

// `cp437` as UTF-8, appended.
void append_utf8_converted(std::string& out, std::string_view cp437);  // one that is not plain
[[gnu::always_inline]] inline void append_utf8_of_cp437(std::string& out, std::string_view cp437) {
  if (holds(cp437).not_plain) return append_utf8_converted(out, cp437);
  out.append(cp437);
}
// `cp437` as UTF-8 written at `w`, which has room for three bytes a byte
// (up to two more may be written past its end); where it ends.
char* put_utf8_of_cp437(char* w, std::string_view cp437);
// `cp437` as the characters of a JSON string, quotes around it, appended.
void append_json_converted(std::string& out, std::string_view cp437);  // one that asks for escapes
[[gnu::always_inline]] inline void append_json_string(std::string& out, std::string_view cp437) {
  const TextHolds h = holds(cp437);
  if (h.not_plain || h.quote || h.backslash) return append_json_converted(out, cp437);
  out += '"';
  out.append(cp437);
  out += '"';
}
// `cp437` as one CSV field, quoted when it must be, appended. Code page
// 437 has pictures for CR and LF, so only a comma or a quote asks for
// quotes. Plain text, the common case, is inlined where it is written.
void append_csv_converted(std::string& out, std::string_view cp437);  // one that is not plain, or holds a quote
[[gnu::always_inline]] inline void append_csv_field(std::string& out, std::string_view cp437) {
  const TextHolds h = holds(cp437);
  if (h.not_plain || h.quote) return append_csv_converted(out, cp437);
  if (h.comma) out += '"';
  out.append(cp437);
  if (h.comma) out += '"';
}

// A name (Cell::name) as a JSON string, and as one CSV field, appended.
void append_json_name(std::string& out, std::string_view name);
void append_csv_name(std::string& out, std::string_view name);

class RowWriter {
 public:
  // `columns` must outlive the writer. `header` is whether the aligned
  // columns get their header row (the other forms always have theirs, the
  // JSON none).
  RowWriter(Form form, const std::vector<Column>& columns, bool header);

  // The header row, when the form has one; then each row, one cell per column.
  void begin(std::string& out) const;
  void row(std::string& out, const std::vector<Cell>& cells) const;

  Form form() const { return form_; }

 private:
  Form form_;
  const std::vector<Column>& columns_;
  bool header_;
};

}  // namespace query
