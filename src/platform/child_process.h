// Starting a child process, the one way the program does it: the command
// runner's command processor and the printer's /bin/sh both come through
// here. The child starts with the default disposition of every signal we
// ignore or catch (the break key and broken pipes are ignored here, the
// terminal's signals caught) and with no signal blocked: a printer command
// or a shell must not inherit what we do with them.
#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct ChildStart {
  std::vector<std::string> arguments;  // arguments[0] is the program
  bool search_path = false;            // a bare program name looked up in PATH
  // The child's environment, "NAME=value" each; empty: ours.
  std::vector<std::string> environment;
  std::filesystem::path directory;  // where it starts; empty: where we are
  int stdin_fd = -1;                // its standard input; -1: ours
  bool stdin_from_null = false;     // /dev/null as its standard input
  int stderr_fd = -1;               // its standard error; -1: ours
};

// The child's process id; std::system_error with the errno when it cannot
// be started (no such program, no memory, ...).
pid_t start_child(const ChildStart& start);

}  // namespace platform
