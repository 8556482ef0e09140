// What ndos writes for people: its listings, messages and prompt are CP437,
// as the catalogue reads them from a capture file. When the output is a
// terminal they are shown in the terminal's own character set instead
// (UTF-8 mostly), so that "Caf\x82" reads "Café"; a file or a pipe still
// gets the CP437 bytes.
#pragma once
#include <cstddef>
#include <string_view>

namespace shell {

// Every byte of `cp437` to `fd`, converted when `fd` is a terminal; how
// many of the given bytes were written (all of them, or fewer when a write
// failed).
size_t write_text(int fd, std::string_view cp437);

}  // namespace shell
