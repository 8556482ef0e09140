// The export's CSV field writers, byte for byte, in steps of sixteen bytes
// and of 32 where the processor has them: padding left out, a comma
// quoted, code page 437 as UTF-8, and the bytes past the field (quotes,
// commas, letters) never looked at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "query/csv_fields.h"

namespace {

using query::VectorBytes;

struct FieldCase {
  xbase::FieldType type;
  uint32_t width;
  std::string stored;  // padded with blanks to the width
  std::string written;  // "-": left to the forms' own writers
};

std::string written(const FieldCase& c, VectorBytes vectors) {
  std::string bytes = c.stored;
  bytes.resize(c.width, ' ');
  for (size_t i = 0; i < query::kCsvFieldSlack; ++i) bytes += "\",\x82x"[i % 4];  // past the field
  const query::CsvFieldWriter writer = query::plain_csv_writer(c.type, c.width, vectors);
  if (writer == nullptr) return "(no writer)";
  std::string out(3 * c.width + 2 + query::kCsvFieldSlack, '\0');
  char* const end = writer(out.data(), bytes.data(), c.width);
  return end == nullptr ? "-" : std::string(out.data(), static_cast<size_t>(end - out.data()));
}

TEST(CsvFields, EachKindAndWidthInBothSteps) {
  using T = xbase::FieldType;
  const std::vector<FieldCase> cases = {
      {T::Character, 72, "PKZIP.EXE     42,166  12-31-93", "\"PKZIP.EXE     42,166  12-31-93\""},
      {T::Character, 10, "  lead", "  lead"},
      {T::Character, 10, "", ""},
      {T::Character, 6, std::string("abc\0\0\0", 6), "abc"},
      {T::Character, 33, "x" + std::string(31, ' ') + "y", "x" + std::string(31, ' ') + "y"},
      {T::Character, 64, std::string(64, 'a'), std::string(64, 'a')},
      {T::Character, 65, std::string(64, 'a') + ",", "\"" + std::string(64, 'a') + ",\""},
      {T::Character, 128, std::string(127, 'b') + "c", std::string(127, 'b') + "c"},
      {T::Character, 20, "Caf\x82, \xA5", "\"Caf\u00e9, \u00d1\""},
      {T::Character, 5, "a\x01" "b", "a\u263a" "b"},
      {T::Character, 12, "say \"hi\"", "-"},
      {T::Character, 129, "wider", "(no writer)"},
      {T::Numeric, 7, "   1234", "1234"},
      {T::Numeric, 7, "  -12.5", "-12.5"},
      {T::Numeric, 7, "  1,234", "-"},
      {T::Numeric, 7, "", ""},
      {T::Logical, 1, "T", "(no writer)"},
  };
  std::vector<VectorBytes> widths = {VectorBytes::Sixteen};
  if (query::widest_vectors() == VectorBytes::ThirtyTwo) widths.push_back(VectorBytes::ThirtyTwo);
  for (const VectorBytes vectors : widths)
    for (const FieldCase& c : cases)
      EXPECT_EQ(written(c, vectors), c.written)
          << "width " << c.width << ", \"" << c.stored << "\", steps of " << (vectors == VectorBytes::Sixteen ? 16 : 32);
}

}  // namespace
