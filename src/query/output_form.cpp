#include "query/output_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

#include "base/utf8.h"
#include "platform/cp437.h"

namespace query {

namespace {

// The UTF-8 of each code page 437 byte, made once: at most three bytes.
struct Utf8OfCp437 {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<uint8_t, 256> length{};

  Utf8OfCp437() {
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      base::append_utf8(utf8, platform::cp437_to_unicode(static_cast<uint8_t>(b)));
      length[b] = static_cast<uint8_t>(utf8.size());
      std::memcpy(bytes[b].data(), utf8.data(), utf8.size());
    }
  }
};

// Made at its first use, not at every start of the program.
const Utf8OfCp437& utf8_table() {
  static const Utf8OfCp437 table;
  return table;
}

// What a form does to the bytes its quotes would end: JSON writes a quote
// and a backslash after a backslash, CSV writes a quote twice.
enum class Escapes { None, Json, Csv };

// Appends `cp437` as UTF-8, with the escapes of its form.
void append_converted(std::string& out, std::string_view cp437, Escapes escapes = Escapes::None) {
  const Utf8OfCp437& table = utf8_table();
  size_t run = 0;  // plain bytes waiting to be copied at once
  for (size_t i = 0; i < cp437.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(cp437[i]);
    const bool escape = (escapes != Escapes::None && c == '"') || (escapes == Escapes::Json && c == '\\');
    if (plain(c) && !escape) continue;
    out.append(cp437.data() + run, i - run);
    if (escape) {
      out += escapes == Escapes::Csv ? '"' : '\\';
      out += static_cast<char>(c);
    } else {
      out.append(table.bytes[c].data(), table.length[c]);  // no control character: each has its picture
    }
    run = i + 1;
  }
  out.append(cp437.data() + run, cp437.size() - run);
}

// A name's bytes as UTF-8 (see Cell::name), with the escapes of its form,
// at `w`, which has room for three bytes a byte of the name (U+FFFD for a
// byte of no character; a quote or backslash escaped takes two); where
// it ends.
char* put_name(char* w, std::string_view name, Escapes escapes = Escapes::None) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  for (size_t at = 0; at < name.size();) {
    char32_t cp = 0;
    const size_t length = base::decode_utf8(name, at, &cp);
    if (length == 0 || cp < 0x20 || cp == 0x7F) {
      std::memcpy(w, kReplacement.data(), kReplacement.size());
      w += kReplacement.size();
      at += length == 0 ? 1 : length;
      continue;
    }
    const bool escape = (escapes != Escapes::None && cp == '"') || (escapes == Escapes::Json && cp == '\\');
    if (escape) *w++ = escapes == Escapes::Csv ? '"' : '\\';
    std::memcpy(w, name.data() + at, length);
    w += length;
    at += length;
  }
  return w;
}

// The same, appended.
void append_name(std::string& out, std::string_view name, Escapes escapes = Escapes::None) {
  const size_t start = out.size();
  out.resize(start + 3 * name.size());
  out.resize(static_cast<size_t>(put_name(out.data() + start, name, escapes) - out.data()));
}

// The characters of a name, for the aligned columns.
size_t name_width(std::string_view name) {
  size_t width = 0;
  for (unsigned char c : name) width += !base::is_utf8_continuation(c);
  return width;
}

// The digits of a number (a minus first).
struct Digits {
  char text[24];
  size_t size;
  explicit Digits(int64_t n) { size = static_cast<size_t>(std::to_chars(text, text + sizeof text, n).ptr - text); }
  std::string_view view() const { return {text, size}; }
};

void append_number(std::string& out, int64_t n) { out += Digits(n).view(); }

// The characters of a number's digits (a minus first), counted without
// making them: an aligned column writes them straight into its row once
// its blanks are written (digits made on the stack and copied from there
// are read back before their stores have landed).
size_t digits_width(int64_t n) {
  static constexpr uint64_t kTens[] = {10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                       100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                       1000000000000ull, 10000000000000ull, 100000000000000ull,
                                       1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                       1000000000000000000ull, 10000000000000000000ull};
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  size_t width = 1;
  while (width <= std::size(kTens) && magnitude >= kTens[width - 1]) ++width;
  return width + (n < 0);
}


// `n` blanks at `w`, sixteen at a time: up to 15 more may be written
// past them (the row's room has them). The runs between columns are a
// few to tens of blanks, which the library's memset starts slowly on.
constexpr size_t kBlanksStep = 16;
void put_blanks(char* w, size_t n) {
  static constexpr char kBlanks[kBlanksStep + 1] = "                ";
  for (size_t at = 0; at < n; at += kBlanksStep) std::memcpy(w + at, kBlanks, kBlanksStep);
}

// The aligned form of one row (the header row's too), written into room
// made for it at the end of `out` at once: a row is a few cells, and a
// million rows are written a cell at a time.
void columns_row(std::string& out, const std::vector<Column>& columns, const std::vector<Cell>& cells) {
  // The most the row can take: every column's blanks and two between
  // columns, and three bytes a byte of text (UTF-8).
  size_t room = 1 + kBlanksStep;  // the last run of blanks is written a step at a time
  for (size_t i = 0; i < columns.size(); ++i) {
    const Cell& cell = cells[i];
    const bool text = cell.kind == Cell::Kind::Text || cell.kind == Cell::Kind::Name;
    room += 2 + std::max(static_cast<size_t>(columns[i].width), columns[i].title.size()) +
            (text ? 3 * cell.text.size() : sizeof(Digits::text));
  }
  const size_t start = out.size();
  out.resize(start + room);
  char* const begin = out.data() + start;
  char* w = begin;
  size_t pending_blanks = 0;  // written only when something follows them
  for (size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    const Cell& cell = cells[i];
    const bool digits = cell.kind == Cell::Kind::Number;
    // The width a cell takes: a character a byte of code page 437, or a
    // character of a name.
    const size_t width = cell.kind == Cell::Kind::Text ? cell.text.size()
                         : cell.kind == Cell::Kind::Name ? name_width(cell.text)
                         : digits                        ? digits_width(cell.number)
                                                         : 0;
    const size_t column_room = std::max(static_cast<size_t>(column.width), column.title.size());
    const size_t fill = column_room > width ? column_room - width : 0;
    if (i > 0) pending_blanks += 2;
    if (column.right) pending_blanks += fill;
    if (width > 0) {
      put_blanks(w, pending_blanks);
      w += pending_blanks;
      pending_blanks = 0;
      if (digits) {
        w = std::to_chars(w, w + width, cell.number).ptr;
      } else if (cell.kind == Cell::Kind::Name) {
        w = put_name(w, cell.text);
      } else {
        w = put_utf8_of_cp437(w, cell.text);
      }
    }
    if (!column.right) pending_blanks += fill;
  }
  *w++ = '\n';
  out.resize(start + static_cast<size_t>(w - begin));
}

}  // namespace

char* put_utf8_of_cp437(char* w, std::string_view cp437) {
  if (!holds(cp437).not_plain) {
    copy_bytes(w, cp437.data(), cp437.size());
    return w + cp437.size();
  }
  const Utf8OfCp437& table = utf8_table();
  for (const char c : cp437) {
    const unsigned char b = static_cast<unsigned char>(c);
    std::memcpy(w, table.bytes[b].data(), 3);
    w += table.length[b];
  }
  return w;
}

void append_utf8_converted(std::string& out, std::string_view cp437) { append_converted(out, cp437); }

void append_json_converted(std::string& out, std::string_view cp437) {
  out += '"';
  append_converted(out, cp437, Escapes::Json);
  out += '"';
}

void append_csv_converted(std::string& out, std::string_view cp437) {
  const TextHolds h = holds(cp437);
  const bool quoted = h.comma || h.quote;
  if (quoted) out += '"';
  append_converted(out, cp437, Escapes::Csv);
  if (quoted) out += '"';
}

void append_json_name(std::string& out, std::string_view name) {
  out += '"';
  append_name(out, name, Escapes::Json);
  out += '"';
}

void append_csv_name(std::string& out, std::string_view name) {
  // A control character is written as U+FFFD, so only a comma or a quote
  // asks for quotes.
  const bool quoted = name.find_first_of(",\"") != std::string_view::npos;
  if (quoted) out += '"';
  append_name(out, name, Escapes::Csv);
  if (quoted) out += '"';
}

RowWriter::RowWriter(Form form, const std::vector<Column>& columns, bool header)
    : form_(form), columns_(columns), header_(header) {}

void RowWriter::begin(std::string& out) const {
  if (form_ == Form::Csv) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (i > 0) out += ',';
      append_csv_field(out, columns_[i].name);
    }
    out += "\r\n";
  } else if (form_ == Form::Columns && header_) {
    std::vector<Cell> titles;
    for (const Column& column : columns_) titles.push_back(Cell::of(column.title));
    columns_row(out, columns_, titles);
  }
}

void RowWriter::row(std::string& out, const std::vector<Cell>& cells) const {
  switch (form_) {
    case Form::Columns: columns_row(out, columns_, cells); break;
    case Form::Csv:
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) out += ',';
        if (cells[i].kind == Cell::Kind::Text) append_csv_field(out, cells[i].text);
        if (cells[i].kind == Cell::Kind::Name) append_csv_name(out, cells[i].text);
        if (cells[i].kind == Cell::Kind::Number) append_number(out, cells[i].number);
      }
      out += "\r\n";
      break;
    case Form::Json:
      out += '{';
      for (size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) out += ',';
        append_json_string(out, columns_[i].name);
        out += ':';
        if (cells[i].kind == Cell::Kind::Text) append_json_string(out, cells[i].text);
        if (cells[i].kind == Cell::Kind::Name) append_json_name(out, cells[i].text);
        if (cells[i].kind == Cell::Kind::Number) append_number(out, cells[i].number);
        if (cells[i].kind == Cell::Kind::None) out += "null";
      }
      out += "}\n";
      break;
  }
}

}  // namespace query
