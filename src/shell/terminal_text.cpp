/*
 * Writes CP437 text to a descriptor, converting it first to the locale's character set if that is
 * a terminal.
 */
#include "shell/terminal_text.h"

#include <unistd.h>

#include "platform/posix_calls.h"
#include "platform/terminal_charset.h"

namespace shell {

namespace {

// The terminal's set, from the locale, read once.
const platform::TerminalCharset& terminal_charset() {
  static const platform::TerminalCharset charset = platform::TerminalCharset::from_locale();
  return charset;
}

}  // namespace

size_t write_text(int fd, std::string_view cp437) {
  if (!isatty(fd)) return platform::write_all(fd, cp437);
  const std::string shown = terminal_charset().text(cp437);
  // "Caf\x82" is 4 bytes but 5 in UTF-8, so success reports the given length and a short write 0.
  return platform::write_all(fd, shown) == shown.size() ? cp437.size() : 0;
}

}  // namespace shell
