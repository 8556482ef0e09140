// What a field holds, found sixteen bytes at a time: the same answers as
// a look at each byte would give, for fields shorter than, as long as and
// longer than a step, padded with blanks or NULs on either side.
#include <gtest/gtest.h>

#include <string>

#include "query/byte_classes.h"

namespace {

struct Case {
  std::string field;
  size_t begin, end;  // the text without the padding around it
  bool comma, care;
  size_t unpadded;  // without the padding after it
};

TEST(ByteClasses, ScanField) {
  const Case cases[] = {
      {"", 0, 0, false, false, 0},
      {"   ", 0, 0, false, false, 0},
      {"  12", 2, 4, false, false, 4},
      {"A", 0, 1, false, false, 1},
      {"abc  ", 0, 3, false, false, 3},
      {"1,024           ", 0, 5, true, false, 5},     // 16: a whole step
      {" x              y", 1, 17, false, false, 17},  // 17: the last byte in the second step
      {std::string(40, ' ') + "tail" + std::string(28, ' '), 40, 44, false, false, 44},
      {"say \"hi\"", 0, 8, false, true, 8},
      {"Caf\x82", 0, 4, false, true, 4},
      {"tab\there", 0, 8, false, true, 8},
      {"del\x7F", 0, 4, false, true, 4},
      {std::string("nul\0pad  ", 9), 0, 7, false, true, 7},   // a NUL in the text asks for care
      {std::string("pad\0\0\0\0", 7), 0, 3, false, true, 3},  // so does one in the padding
      // A file line's width (72) and the other widths a field's bits are
      // gathered in: the first and second 64 bytes, and past 128 bytes.
      {std::string(63, ' ') + "x", 63, 64, false, false, 64},
      {"x" + std::string(63, ' ') + "y" + std::string(7, ' '), 0, 65, false, false, 65},
      {"NAME.TXT" + std::string(58, ' ') + "9,605 ", 0, 71, true, false, 71},
      {std::string(70, ' ') + "\"", 70, 71, false, true, 71},
      {std::string(127, ' ') + "z", 127, 128, false, false, 128},
      {std::string(100, ' ') + "wide" + std::string(40, ' '), 100, 104, false, false, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.field + "\"");
    // Followed by bytes that are read but are not the field's: a comma
    // and a quote, which must not count.
    const std::string record = c.field + std::string(16, ',') + "\"";
    const query::FieldScan f = query::scan_field(record.data(), c.field.size());
    EXPECT_EQ(f.begin, c.begin);
    EXPECT_EQ(f.end, c.end);
    EXPECT_EQ(f.comma, c.comma);
    EXPECT_EQ(f.care, c.care);
    EXPECT_EQ(query::unpadded_length(c.field), c.unpadded);
    EXPECT_EQ(query::holds(c.field).comma, c.comma);
  }
}

// A text shorter than a step is read in loads that overlap: a comma, a
// quote, a backslash or a byte that is not plain is found wherever it
// stands, and nothing is found in the plain letters around it.
TEST(ByteClasses, HoldsFindsEachClassAnywhereInAShortText) {
  for (size_t size = 1; size < 16; ++size) {
    EXPECT_FALSE(query::holds(std::string(size, 'a')).not_plain) << size;
    for (size_t at = 0; at < size; ++at) {
      for (const char c : {',', '"', '\\', '\x82', '\x01'}) {
        std::string text(size, 'a');
        text[at] = c;
        const query::TextHolds h = query::holds(text);
        SCOPED_TRACE(testing::Message() << size << " bytes, " << int(static_cast<unsigned char>(c)) << " at " << at);
        EXPECT_EQ(h.comma, c == ',');
        EXPECT_EQ(h.quote, c == '"');
        EXPECT_EQ(h.backslash, c == '\\');
        EXPECT_EQ(h.not_plain, c == '\x82' || c == '\x01');
      }
    }
  }
}

// A field copied whole, in the steps of its width: its bytes, and at most
// 15 written past them (room the buffers keep), for the widths of one
// step, several, the most that are unrolled and more.
TEST(ByteClasses, CopyFieldWritesTheWholeFieldInItsSteps) {
  const std::string from = "AUTOEXEC.TXT    9,605  10-23-91 Commander Keen release notes, disk 2" + std::string(100, '#');
  for (size_t width : {size_t{0}, size_t{1}, size_t{7}, size_t{16}, size_t{17}, size_t{72}, size_t{128}, size_t{150}}) {
    std::string to(176, '.');
    query::copy_field(to.data(), from.data(), width);
    EXPECT_EQ(to.substr(0, width), from.substr(0, width)) << width;
    EXPECT_EQ(to.find_first_not_of('.', width + 15), std::string::npos) << width;
  }
}

TEST(ByteClasses, CopyBytesOfEveryLength) {
  std::string from;
  for (int i = 0; i < 80; ++i) from += static_cast<char>('A' + i % 26);
  for (size_t n = 0; n <= 70; ++n) {
    std::string to(96, '.');
    query::copy_bytes(to.data(), from.data(), n);
    EXPECT_EQ(to.substr(0, n), from.substr(0, n)) << n;
    EXPECT_EQ(to.substr(n), std::string(96 - n, '.')) << n;
  }
}

}  // namespace
