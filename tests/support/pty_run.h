// A program on a pseudo-terminal of its own: the real terminal path
// (run_terminal_program, the TerminalConsole, the signal handling) driven
// from the test as a user at a terminal would drive it.
#pragma once
#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/console.h"

namespace testing_support {

struct PtyRun {
  std::string output;  // everything the program wrote to the terminal
  int status = 0;      // the child's wait status
  bool ready = false;  // the ready text appeared
};

// Runs `program` through platform::run_terminal_program in a child process
// on a new 100 x 30 pseudo-terminal (TERM=xterm). Once `ready_text` has
// appeared, `drive(child, master, output so far)` types, resizes or sends
// signals; then the output is read to its end. After the program the child
// prints "STATUS=<exit status> TERMIOS=restored" (or "changed"). A child
// still there once its output has stopped for 20 s is killed: a test that
// loses a key fails instead of hanging.
PtyRun run_in_pty(const std::function<int(platform::Console&)>& program, const std::string& ready_text,
                  const std::function<void(pid_t, int, std::string&)>& drive);

// The same with the program run as a job, as a shell runs one: in a
// process group of its own in the foreground of the terminal, under a
// parent that waits for it. When the job stops, the parent takes the
// terminal back and writes "JOB STOPPED TERMIOS=restored" (or "changed":
// the mode the stopped program left against the one it started in), then
// reads lines until one is "fg", gives the terminal to the job again and
// continues it, as a shell's fg does.
PtyRun run_in_pty_as_job(const std::function<int(platform::Console&)>& program, const std::string& ready_text,
                         const std::function<void(pid_t, int, std::string&)>& drive);

// Reads the terminal until `text` has appeared at or after `from`; false
// when the child has gone or nothing came for 20 s (a safety net, not a
// measure).
bool read_until(int master, std::string& out, const std::string& text, size_t from = 0);

// Waits until the program has read everything written to the terminal and
// had a moment to decode it, so that a resize cannot overtake the bytes.
bool wait_until_read(int master);

}  // namespace testing_support
