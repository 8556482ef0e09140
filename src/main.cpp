// vellix: the disk catalogue. main only checks how it was started and hands
// the terminal to the program; start-up itself lives in the core.
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/terminal_program.h"

namespace {

constexpr const char* kVersion = "vellix 2.10";

// Stands in for the application until start-up is built: shows that the
// terminal works and ends with Esc.
int placeholder(platform::Console& con) {
  platform::Screen& s = con.screen();
  s.clear(platform::make_attr(7, 1));
  s.put(11, 34, kVersion, platform::make_attr(15, 1));
  s.put(13, 30, "Press Esc to end.", platform::make_attr(7, 1));
  s.set_cursor(23, 0);
  while (con.wait_key() != platform::key::Esc) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (std::strcmp(argv[1], "--version") == 0) {
      std::puts(kVersion);
      return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
      std::puts("Usage: vellix\nThe disk catalogue, a full-screen program for an 80 x 25 terminal.\n"
                "Its files live in $VELLIX_HOME (default ~/.local/share/vellix).");
      return 0;
    }
    std::fprintf(stderr, "vellix: unknown option %s (try --help)\n", argv[1]);
    return 2;
  }
  if (!platform::has_terminal()) {
    std::fputs("vellix: needs a terminal: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  return platform::run_terminal_program(placeholder);
}
