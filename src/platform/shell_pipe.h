// A command run by /bin/sh that reads what we write to it: the printer's
// "|command" and "pdf|command" forms. The command is the user's own
// configuration, so it goes to the shell as written, like any command line
// in a configuration file.
//
// What the command writes to standard error is kept (it would otherwise
// land on the program's screen), and its last line is the reason given
// when the command fails.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class ShellPipe {
 public:
  // Starts the command with a pipe into its standard input (through
  // start_child: the signals at their defaults); PrinterError when it
  // cannot start.
  explicit ShellPipe(std::string command);
  // Ends the input and waits for the command when close() has not.
  ~ShellPipe();
  ShellPipe(const ShellPipe&) = delete;
  ShellPipe& operator=(const ShellPipe&) = delete;

  // All of `bytes` into the command; PrinterError when it takes no more
  // (it has ended, or closed its input). The pipe is closed then, and the
  // error is the command's failure when it failed, else the write's.
  void write(std::string_view bytes);
  // Ends the input and waits for the command; PrinterError when the pipe
  // would not close or the command did not end with status 0: "printer
  // command failed (status 3): " and the last line it wrote to standard
  // error, or "(ended by signal 9)".
  void close();

 private:
  std::string command_;
  int fd_ = -1;         // our end of the pipe; -1 once closed
  int errors_fd_ = -1;  // the command's standard error, kept in memory
  pid_t pid_ = -1;      // the shell; -1 once waited for
};

// The last line of what a command wrote to standard error that holds more
// than blanks, without its line end; empty when there is none.
std::string last_error_line(std::string_view written);

}  // namespace platform
