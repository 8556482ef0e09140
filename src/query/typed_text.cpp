/*
 * Converts typed UTF-8 to code page 437 one character at a time, giving up at the first it cannot
 * convert.
 */
#include "query/typed_text.h"

#include "base/utf8.h"
#include "platform/cp437.h"
#include "query/command_line.h"

namespace query {

std::optional<std::string> typed_text(std::string_view utf8) {
  std::string cp437;
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp = 0;
    const size_t length = base::decode_utf8(utf8, at, &cp);
    if (length == 0) throw UsageError("vellix: \"" + std::string(utf8) + "\" is not UTF-8 text");
    const std::optional<uint8_t> byte = platform::unicode_to_cp437(cp);
    // Returns at once, so malformed bytes after this character go unreported.
    if (!byte) return std::nullopt;
    cp437 += static_cast<char>(*byte);
    at += length;
  }
  return cp437;
}

}  // namespace query
