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
