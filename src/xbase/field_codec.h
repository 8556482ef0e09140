// Reading and writing the bytes of one field of a record: character
// fields as they stand, numbers as right-aligned ASCII, logicals as T/F,
// dates as YYYYMMDD.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

// A field's place in the record; `offset` counts the deletion flag.
struct FieldInfo {
  FieldDef def;
  uint32_t offset = 0;
};

// The field's bytes, a view into `record`.
inline std::string_view field_bytes(const char* record, const FieldInfo& f) {
  return {record + f.offset, f.def.length};
}

// The numeric value of a field's text; blanks read as 0. Anything strtod
// reads counts, "inf" and "1e999" included: make a whole number of it
// only through whole_number().
double parse_number(std::string_view text);

// The largest whole number the program takes from what it reads: what a
// numeric field of 15 digits (FREEZ) holds.
constexpr int64_t kLargestWhole = 999'999'999'999'999;

// A number read from a field, a capture, an old file or an expression as a
// whole number: truncated toward zero and kept within +-kLargestWhole
// (infinities too); NaN is 0. Every conversion to an integer of a number
// the program reads goes through here, since a cast of one out of range
// is undefined.
int64_t whole_number(double value);

// Whole numbers read and written exactly, past what a double holds (a
// file's 64-bit size in a field of 19 digits). format_integer: `n`
// right-aligned in `width` columns at `out`; false when it does not fit
// (`out` untouched). parse_integer: blanks around an optional "-" and
// digits, all blanks being 0; nothing for any other text or a number
// past what 64 bits hold.
bool format_integer(int64_t n, int width, char* out);
std::optional<int64_t> parse_integer(std::string_view text);

// `value` right-aligned in `width` columns with `decimals` places, the way
// str() writes it, into the `width` bytes at `out`. False when it does not
// fit or is no number (infinite, NaN): nothing is cut, `out` is untouched.
bool format_number(double value, int width, int decimals, char* out);

// The field's value as the expression language sees it.
Value field_value(const char* record, const FieldInfo& f);

// Stores `value` into the field of `record`. Text is padded or cut to the
// width as xBase does; a number that does not fit and a value of the wrong
// type are Error(Database) naming the field.
void store_value(char* record, const FieldInfo& f, const Value& value);

}  // namespace xbase
