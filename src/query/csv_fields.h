// The export's writers of CSV fields as nearly every field is: a text with
// no quote, or a number with no comma, no quote and no byte that is not
// plain. One code for each kind and count of steps, chosen once for a
// table's column: its record then takes no jump that a width decides.
// Texts are looked at and copied sixteen bytes at a time (SSE2), or 32
// where the processor has AVX2.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xbase/field.h"

namespace query {

// Writes the field of `width` bytes at `bytes` as a CSV field at `w`;
// where it ends, or nullptr for a field that asks for the forms' own
// writers. The field's bytes must be followed by kCsvFieldSlack bytes that
// may be read, and `w` have room for three bytes a byte of the field, two
// quotes and kCsvFieldSlack bytes more.
using CsvFieldWriter = char* (*)(char* w, const char* bytes, uint32_t width);
inline constexpr size_t kCsvFieldSlack = 32;

// The steps a text is taken in: sixteen bytes, or 32 (AVX2).
enum class VectorBytes { Sixteen, ThirtyTwo };
// The widest this processor has.
VectorBytes widest_vectors();

// The writer of a text or number field; nullptr for a field of another
// kind or wider than 128 bytes (the forms' own writers take those).
CsvFieldWriter plain_csv_writer(xbase::FieldType type, uint32_t width, VectorBytes vectors);

}  // namespace query
