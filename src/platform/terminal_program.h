// The one call that runs the program on the user's terminal: it opens the
// terminal, takes it over (raw mode, alternate screen, mouse), installs the
// signal handling, runs `program` with a TerminalConsole, and gives the
// terminal back on every way out: a normal return, SIGTERM, SIGHUP or
// SIGQUIT (seen by the key wait, which unwinds the program), an exception,
// or a crash (the signal handler restores the terminal before the program
// dies). SIGTSTP gives it back for as long as the program is stopped.
#pragma once
#include <functional>

#include "platform/console.h"

namespace platform {

// The program's exit status: what `program` returned, 128 + the signal
// after SIGTERM, SIGHUP or SIGQUIT, 1 when there is no terminal or
// `program` threw (the reason is written to stderr once the terminal is
// back).
int run_terminal_program(const std::function<int(Console&)>& program);

// True when standard input and output are both terminals.
bool has_terminal();
// True when standard output is a terminal (what a command's text output
// is read on), whatever standard input is.
bool output_is_terminal();

}  // namespace platform
