/*
 * Converts one field's bytes to a Value and back. field_value reads, handing numeric text to
 * parse_number; store_value checks the value's type, then writes, with format_number laying out
 * digits and passing whole numbers below 1e15 to format_integer. whole_number and parse_integer
 * stand apart from both paths, for callers that need integers.
 */
#include "xbase/field_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xbase/errors.h"

namespace xbase {

double parse_number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  // Whole numbers are by far the common case (COUNT, FREEZ).
  bool negative = false;
  size_t j = i;
  if (text[j] == '-') { negative = true; ++j; }
  double whole = 0;
  size_t digits_start = j;
  while (j < text.size() && text[j] >= '0' && text[j] <= '9') whole = whole * 10 + (text[j++] - '0');
  // Taken only when digits ran to the very end: "-12" returns here, while "12.5", "+3", trailing
  // blanks or a lone "-" go on to strtod.
  if (j == text.size() && j > digits_start) return negative ? -whole : whole;
  char buf[64];
  // strtod needs a terminating zero, which a view into a record lacks, so at most 63 bytes are
  // copied and any beyond them are ignored.
  size_t n = std::min(text.size() - i, sizeof buf - 1);
  std::memcpy(buf, text.data() + i, n);
  buf[n] = 0;
  return std::strtod(buf, nullptr);
}

int64_t whole_number(double value) {
  // Tested first because clamp hands NaN through unchanged, and casting it to an integer is
  // undefined.
  if (std::isnan(value)) return 0;
  constexpr double kLargest = static_cast<double>(kLargestWhole);
  return static_cast<int64_t>(std::clamp(value, -kLargest, kLargest));
}

bool format_integer(int64_t n, int width, char* out) {
  const bool negative = n < 0;
  // The magnitude as unsigned: -INT64_MIN does not fit a signed one.
  uint64_t rest = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  char digits[21];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (negative) digits[count++] = '-';
  // Checked before anything is written, so a failure leaves out untouched. The digits lie lowest
  // first: -42 in width 5 is held as "24-" and copied from the right edge leftward, after two
  // blanks.
  if (count > width) return false;
  std::memset(out, ' ', static_cast<size_t>(width - count));
  for (int i = 0; i < count; ++i) out[width - 1 - i] = digits[i];
  return true;
}

std::optional<int64_t> parse_integer(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  const bool negative = text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  uint64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Asks before multiplying whether the step would wrap: after 1844674407370955161 a digit 5
    // still fits 64 unsigned bits, a 6 is refused.
    if (magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // The negative side reaches one further: -9223372036854775808 is accepted, the same digits
  // without the sign are not.
  const uint64_t limit = negative ? uint64_t{1} << 63 : static_cast<uint64_t>(INT64_MAX);
  if (magnitude > limit) return std::nullopt;
  return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

bool format_number(double value, int width, int decimals, char* out) {
  if (!std::isfinite(value)) return false;  // "inf" and "nan" are no numbers to a reader
  char buf[400];
  double scale = std::pow(10.0, decimals);
  // Round half away from zero, as xBase does, not to even.
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0"
  // A whole number of fewer than 16 digits, as "%*.0f" writes it, without
  // the cost of formatting a double.
  if (decimals == 0 && std::fabs(rounded) < 1e15) return format_integer(static_cast<int64_t>(rounded), width, out);
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, rounded);
  // The width given to snprintf is a minimum, so a larger n means the number would have to be cut.
  if (n < 0 || n > width) return false;
  std::memcpy(out, buf, static_cast<size_t>(width));
  return true;
}

Value field_value(const char* record, const FieldInfo& f) {
  std::string_view bytes = field_bytes(record, f);
  switch (f.def.type) {
    case FieldType::Character: return Value::text(std::string(bytes));
    case FieldType::Numeric: return Value::number(parse_number(bytes));
    case FieldType::Logical: return Value::logical(bytes[0] == 'T' || bytes[0] == 't' || bytes[0] == 'Y' || bytes[0] == 'y');
    case FieldType::Date: return Value::date(std::string(bytes));
  }
  return {};
}

void store_value(char* record, const FieldInfo& f, const Value& value) {
  char* out = record + f.offset;
  const size_t width = f.def.length;
  auto mismatch = [&] { throw Error(ErrorKind::Database, "Data type mismatch in field", f.def.name); };
  switch (f.def.type) {
    case FieldType::Character:
    case FieldType::Date: {
      if (f.def.type == FieldType::Character ? !value.is_text() : value.type() != ValueType::Date && !value.is_text())
        mismatch();
      const std::string& t = value.text();
      // n never exceeds width, so the padding length cannot wrap: "AB" in a field of 4 gets two
      // blanks, "ABCDE" loses its E.
      size_t n = std::min(t.size(), width);
      std::memcpy(out, t.data(), n);
      std::memset(out + n, ' ', width - n);
      return;
    }
    case FieldType::Numeric:
      if (!value.is_number()) mismatch();
      if (!format_number(value.number(), static_cast<int>(width), f.def.decimals, out))
        throw Error(ErrorKind::Database, "Numeric value does not fit field", f.def.name);
      return;
    case FieldType::Logical:
      if (!value.is_logical()) mismatch();
      *out = value.logical() ? 'T' : 'F';
      return;
  }
}

}  // namespace xbase
