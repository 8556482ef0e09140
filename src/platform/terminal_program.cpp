/*
 * Runs a callback on a console over the opened terminal and turns its return value, an end signal
 * or an exception into an exit status.
 */
#include "platform/terminal_program.h"

#include <cstdio>
#include <exception>
#include <unistd.h>

#include "platform/terminal_console.h"
#include "platform/tty.h"

namespace platform {

bool has_terminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

bool output_is_terminal() { return isatty(STDOUT_FILENO); }

int run_terminal_program(const std::function<int(Console&)>& program) {
  std::string error;
  std::unique_ptr<Tty> tty = Tty::open(&error);
  if (!tty) {
    std::fprintf(stderr, "vellix: %s\n", error.c_str());
    return 1;
  }
  tty->enter();
  int status = 1;
  std::string failure;
  {
    // The console holds a reference to the Tty, so this block ends its life first.
    TerminalConsole console(*tty);
    try {
      status = program(console);
    } catch (const TerminalEnd& end) {
      // SIGTERM (15) gives 143.
      status = 128 + end.signal;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unexpected failure";
    }
  }
  tty->leave();
  tty.reset();
  // Held back until now because text written on the alternate screen vanishes when the normal one
  // returns.
  if (!failure.empty()) std::fprintf(stderr, "vellix: %s\n", failure.c_str());
  return status;
}

}  // namespace platform
