// Printer streams kept as golden files in tests/print/golden, one file per
// label kind, sample and sleeve case (golden/README.md has the format).
// A run or a builder is checked against them byte for byte.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace print_test {

// The bytes of golden file `name` ("labels/names_large"): each of its
// lines after a CR LF, as the printer gets it.
std::string golden(std::string_view name);
// The bytes of `count` of its lines from line `first` (counted from 0).
std::string golden_lines(std::string_view name, size_t first, size_t count);
// The bytes of its first `count` lines.
inline std::string golden_head(std::string_view name, size_t count) { return golden_lines(name, 0, count); }
// The text of its line `index` (counted from 0), without a form feed at
// its end.
std::string golden_line(std::string_view name, size_t index);

// `bytes` against `expected` line by line, naming the first line that
// differs in the golden files' escaped form.
::testing::AssertionResult same_stream(const std::string& bytes, const std::string& expected);

// The run's closing line: end of condensed print (18), ESC @.
inline const std::string kEndOfRun = "\r\n\x12\x1b@";

}  // namespace print_test
