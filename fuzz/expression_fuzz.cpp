// Compiling and evaluating expressions: the first line of the input is the
// text, compiled in the scope of a small table of every field type (the
// rest of the input is the text of the variable MAC, for &MAC), then
// evaluated on each record. Anything either compiles or is an expression
// or name error; a result whose width the text fixes has that width.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/expression.h"
#include "xbase/workspace.h"

namespace {

// Three records over the field types the catalogue uses, made once.
const std::filesystem::path& table() {
  static const std::filesystem::path path = [] {
    const auto p = fuzz::scratch_dir() / "fields.dbf";
    const xbase::Schema schema = {{"L1", xbase::FieldType::Character, 20, 0},
                                  {"COUNT", xbase::FieldType::Numeric, 7, 0},
                                  {"SIZE", xbase::FieldType::Numeric, 10, 2},
                                  {"OK", xbase::FieldType::Logical, 1, 0},
                                  {"WHEN", xbase::FieldType::Date, 8, 0}};
    xbase::DbfTable::create(p, schema);
    xbase::Workspace ws;
    xbase::WorkArea& area = ws.area(1);
    area.use(p);
    area.append_record({{"L1", xbase::Value::text("README.TXT  1,234")}, {"COUNT", xbase::Value::number(42)},
                        {"SIZE", xbase::Value::number(-12.5)}, {"OK", xbase::Value::logical(true)},
                        {"WHEN", xbase::Value::text("19970501")}});
    area.append_blank();
    area.append_record({{"L1", xbase::Value::text("zip")}, {"COUNT", xbase::Value::number(9999999)}});
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t line_end = std::min(input.find('\n'), input.size());
  const std::string_view text = input.substr(0, line_end);
  const xbase::Value mac = xbase::Value::text(std::string(input.substr(std::min(line_end + 1, input.size()))));
  const xbase::Value selectn = xbase::Value::text("ZIP"), af = xbase::Value::number(3);
  xbase::Workspace ws([&](std::string_view name) -> const xbase::Value* {
    if (name == "MAC") return &mac;
    if (name == "SELECTN") return &selectn;
    if (name == "AF") return &af;
    return nullptr;
  });
  xbase::WorkArea& area = ws.area(1);
  area.use(table());
  try {
    xbase::Expression expression = xbase::Expression::compile(text, ws);
    const int width = expression.width();
    for (uint32_t record = 1; record <= area.lastrec(); ++record) {
      area.go_to(record);
      try {
        const xbase::Value value = expression.value();
        if (width >= 0 && value.is_text())
          fuzz::expect(value.text().size() == static_cast<size_t>(width), "a text result is not as wide as width()");
      } catch (const xbase::Error& e) {
        fuzz::expect(e.kind() == xbase::ErrorKind::Expression, "evaluation fails other than as an expression");
      }
    }
  } catch (const xbase::Error& e) {
    fuzz::expect(e.kind() == xbase::ErrorKind::Expression || e.kind() == xbase::ErrorKind::UndefinedName,
                 "compiling fails other than as an expression or a name");
  }
  return 0;
}
