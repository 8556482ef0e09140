/*
 * Converts a printer code between its stored field and the entry the user edits: code_entry gives
 * the decimal form, code_field checks and reverses it. load_printer_codes copies the stored fields
 * into the State unconverted.
 */
#include "print/printer_codes.h"

#include "base/text.h"
#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/state.h"

namespace print {

namespace {

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

std::string field_of(char code) {
  std::string f(core::kPrinterCodeWidth, ' ');
  f[0] = code;
  return f;
}

}  // namespace

std::string code_entry(std::string_view field) {
  if (base::trim(field).empty()) return std::string(core::kPrinterCodeWidth, ' ');
  // Through unsigned char, so that character 200 shows as 200 and not as a negative number.
  std::string number = std::to_string(static_cast<unsigned char>(field.front()));
  number.resize(core::kPrinterCodeWidth, ' ');
  return number;
}

std::optional<std::string> code_field(std::string_view entry) {
  const std::string_view typed = base::trim(entry);
  if (typed.empty()) return std::string(core::kPrinterCodeWidth, ' ');
  if (all_digits(typed)) {
    // Checked before stoi, which throws on a number too long for an int; "0077" is refused too.
    if (typed.size() > 3) return std::nullopt;
    const int code = std::stoi(std::string(typed));
    if (code > 255) return std::nullopt;
    return field_of(static_cast<char>(code));
  }
  // A lone digit was taken as a number above: "7" stores character 7, not the digit.
  if (typed.size() == 1) return field_of(typed.front());
  return std::nullopt;
}

void load_printer_codes(core::State& st) {
  core::open_table(st, core::Area::PrinterCodes, "PRINT.SET");
  xbase::WorkArea& codes = st.ws.area(core::Area::PrinterCodes);
  using F = core::PrinterCodeField;
  const std::pair<F, std::string*> variables[] = {
      {F::Elite, &st.CPI},      {F::Pica, &st.CPII}, {F::Enlarged, &st.DDW},   {F::DoubleHigh, &st.DDH},
      {F::Condensed, &st.CCPI}, {F::Subscript, &st.SUB}, {F::LineFeed, &st.LFED}};
  for (const auto& [field, variable] : variables) *variable = codes.value(core::field_name(field)).text();
}

}  // namespace print
