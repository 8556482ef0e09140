// A command run by /bin/sh that reads what we write to it: the printer's
// "|command" and "pdf|command" forms. The command is the user's own
// configuration, so it goes to the shell as written, like any command line
// in a configuration file.
#pragma once
#include <string>
#include <sys/types.h>

namespace platform {

// Starts the command with a pipe into its standard input: *fd is our end
// of the pipe, *pid the shell. False, with *error, when it cannot start.
bool start_shell_pipe(const std::string& command, int* fd, pid_t* pid, std::string* error);

}  // namespace platform
