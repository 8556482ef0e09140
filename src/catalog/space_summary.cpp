/*
 * Cuts the listing's totals line and free line into catalogue values by fixed columns and digit
 * scans. summary_text and free_count_columns make the staged texts; space_summary and free_bytes
 * later turn those into FREE and FREEZ.
 */
#include "catalog/space_summary.h"

#include "catalog/columns.h"
#include "core/catalog_schema.h"
#include "xbase/field_codec.h"

namespace catalog {

namespace {
constexpr size_t kCountColumns = 13;
constexpr size_t kTotalsColumns = 34;
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string summary_text(std::string_view totals_line, std::string_view free_line) {
  std::string kept(trim(columns(totals_line, 1, kTotalsColumns)));
  return upper(kept + " WITH " + std::string(trim_left(free_line)));
}

std::string free_count_columns(std::string_view free_line) {
  // A digit in column 13 may have more behind it: a 14-digit count starting in column 1 moves
  // `end` to 14, while one ending in column 13 leaves it at 13.
  size_t end = kCountColumns;
  if (end <= free_line.size() && is_digit(free_line[end - 1]))
    while (end < free_line.size() && (is_digit(free_line[end]) || free_line[end] == ',')) ++end;
  return columns(free_line, 1, end);
}

std::string without_commas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

int64_t free_bytes(std::string_view z_text) {
  // Commas go first because the scan stops at the first non-digit: "1,234 bytes" would otherwise
  // give 1, not 1234.
  std::string digits = without_commas(z_text);
  std::string_view s = trim_left(digits);
  size_t end = 0;
  while (end < s.size() && is_digit(s[end])) ++end;
  return xbase::whole_number(xbase::parse_number(s.substr(0, end)));
}

std::string space_summary(std::string_view r_text) { return fit(r_text, core::kFreeWidth); }

}  // namespace catalog
