// vellix: the disk catalogue. main only checks how it was started and hands
// the terminal to the program; start-up itself lives in the core.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalog/catalog.h"
#include "core/program.h"
#include "core/state.h"
#include "find/find.h"
#include "print/print.h"
#include "platform/terminal_program.h"
#include "utils/utils.h"

namespace {

constexpr const char* kVersion = "vellix 2.10";

// The subsystems the main menu hands control to are hooked in here, as
// they are built; an empty hook returns to the menu at once.
void link_subsystems(core::State& st) {
  catalog::link(st);
  find::link(st);
  print::link(st);
  utils::link(st);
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
  if (const char* term = std::getenv("TERM"); term && std::strcmp(term, "dumb") == 0) {
    std::fputs("vellix: this terminal (TERM=dumb) cannot place text on the screen; start vellix in a terminal emulator\n",
               stderr);
    return 1;
  }
  if (!platform::has_terminal()) {
    std::fputs("vellix: needs a terminal: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  return core::run_vellix(link_subsystems);
}
