// A command run by /bin/sh that reads what we write to it: the printer's
// "|command" and "pdf|command" forms. The command is the user's own
// configuration, so it goes to the shell as written, like any command line
// in a configuration file.
#pragma once
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class ShellPipe {
 public:
  // Starts the command with a pipe into its standard input; PrinterError
  // when it cannot start.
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
  // would not close or the command did not end with status 0.
  void close();

 private:
  std::string command_;
  int fd_ = -1;    // our end of the pipe; -1 once closed
  pid_t pid_ = -1;  // the shell; -1 once waited for
};

}  // namespace platform
