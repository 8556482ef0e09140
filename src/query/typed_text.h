// What the user typed on the command line (UTF-8, as the terminal and the
// shell give it) as the catalogue holds text: code page 437.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace query {

// Each character as its code page 437 byte; nullopt when one has none
// (no stored text can hold it, so it finds nothing). UsageError for bytes
// that are not UTF-8.
std::optional<std::string> typed_text(std::string_view utf8);

}  // namespace query
