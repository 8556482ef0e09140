// vellix: the disk catalogue. main only checks how it was started: with
// arguments it is a query from the command line (`vellix list`, `vellix
// --help`, ...), without any the full-screen program, to which it hands the
// terminal; start-up itself lives in the core.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "core/program.h"
#include "core/state.h"
#include "find/find.h"
#include "print/print.h"
#include "platform/terminal_program.h"
#include "query/query.h"
#include "utils/utils.h"

namespace {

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
  if (argc > 1) return query::run(std::vector<std::string>(argv + 1, argv + argc));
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
