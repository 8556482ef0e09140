// The three forms of a row, byte for byte: the aligned columns with and
// without their header, RFC 4180 quoting, JSON escapes, and code page 437
// decoded to UTF-8 in each.
#include <gtest/gtest.h>

#include <cstdint>

#include "query/output_form.h"

namespace {

using query::Cell;
using query::Column;
using query::Form;
using query::RowWriter;

const std::vector<Column> kColumns = {
    {"number", "No", 4, true},
    {"title", "Title", 6, false},
    {"bytes", "Bytes", 3, true},
    {"note", "Note", 0, false},
};

std::string written(Form form, bool header, const std::vector<std::vector<Cell>>& rows) {
  const RowWriter writer(form, kColumns, header);
  std::string out;
  writer.begin(out);
  for (const auto& row : rows) writer.row(out, row);
  return out;
}

const std::vector<std::vector<Cell>> kRows = {
    {Cell::of("1"), Cell::of("A, \"B\""), Cell::of(int64_t{7}), Cell::of("x")},
    // Code page 437: e acute, a box corner, a picture for byte 1, a
    // backslash; a value wider than its column; no value at all.
    {Cell::of("12345"), Cell::of("\x82\xC9\x01\\"), Cell::of(int64_t{-1234}), Cell::none()},
    {Cell::of(""), Cell::none(), Cell::none(), Cell::of("last")},
};

TEST(OutputForm, AlignedColumns) {
  EXPECT_EQ(written(Form::Columns, true, kRows),
            "  No  Title   Bytes  Note\n"
            "   1  A, \"B\"      7  x\n"
            "12345  \u00e9\u2554\u263a\\    -1234\n"
            "                     last\n");
  EXPECT_EQ(written(Form::Columns, false, {kRows[0]}), "   1  A, \"B\"      7  x\n") << "no header off a terminal";
}

TEST(OutputForm, AlignedNumbersTakeTheWidthOfTheirDigits) {
  const std::vector<Column> columns = {{"n", "N", 3, true}, {"x", "X", 1, false}};
  const RowWriter writer(Form::Columns, columns, false);
  std::string out;
  for (const int64_t n : {int64_t{0}, int64_t{9}, int64_t{10}, int64_t{-10}, int64_t{99999},
                          int64_t{999999999999999999}, int64_t{1000000000000000000}, INT64_MAX, INT64_MIN})
    writer.row(out, {Cell::of(n), Cell::of("a")});
  EXPECT_EQ(out,
            "  0  a\n"
            "  9  a\n"
            " 10  a\n"
            "-10  a\n"
            "99999  a\n"
            "999999999999999999  a\n"
            "1000000000000000000  a\n"
            "9223372036854775807  a\n"
            "-9223372036854775808  a\n");
}

TEST(OutputForm, Csv) {
  EXPECT_EQ(written(Form::Csv, false, kRows),
            "number,title,bytes,note\r\n"
            "1,\"A, \"\"B\"\"\",7,x\r\n"
            "12345,\u00e9\u2554\u263a\\,-1234,\r\n"
            ",,,last\r\n");
}

TEST(OutputForm, Json) {
  EXPECT_EQ(written(Form::Json, true, kRows),
            "{\"number\":\"1\",\"title\":\"A, \\\"B\\\"\",\"bytes\":7,\"note\":\"x\"}\n"
            "{\"number\":\"12345\",\"title\":\"\u00e9\u2554\u263a\\\\\",\"bytes\":-1234,\"note\":null}\n"
            "{\"number\":\"\",\"title\":null,\"bytes\":null,\"note\":\"last\"}\n");
}

TEST(OutputForm, EveryByteOfCodePage437HasItsCharacter) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8;
  query::append_utf8_of_cp437(utf8, all);
  // 255 characters, none of them a control character: the pictures of
  // 1-31 and 127 stand for those bytes.
  size_t characters = 0;
  for (unsigned char c : utf8) characters += (c & 0xC0) != 0x80;
  EXPECT_EQ(characters, 255u);
  for (unsigned char c : utf8) EXPECT_FALSE(c < 0x20 || c == 0x7F) << int(c);
  EXPECT_EQ(utf8.substr(0, 3), "\u263a");                // 1
  EXPECT_EQ(utf8.substr(utf8.size() - 2), "\u00a0");     // 255
}

}  // namespace

TEST(OutputForm, ANameIsItsUtf8WithWhatIsNoCharacterReplaced) {
  // A name as Linux has it: a character of three bytes, a tab, a byte
  // that starts no character, a quote, a comma and a backslash.
  const std::vector<std::vector<Cell>> rows = {
      {Cell::of("1"), Cell::name("\xe2\x98\x95\t\xff\"a,b\\"), Cell::none(), Cell::name("\xc3\xa9")}};
  EXPECT_EQ(written(Form::Columns, false, rows), "   1  \u2615\ufffd\ufffd\"a,b\\         \u00e9\n");
  EXPECT_EQ(written(Form::Csv, false, rows),
            "number,title,bytes,note\r\n1,\"\u2615\ufffd\ufffd\"\"a,b\\\",,\u00e9\r\n");
  EXPECT_EQ(written(Form::Json, false, rows),
            "{\"number\":\"1\",\"title\":\"\u2615\ufffd\ufffd\\\"a,b\\\\\",\"bytes\":null,\"note\":\"\u00e9\"}\n");
}
