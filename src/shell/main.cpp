// ndos: the command shell vellix hands its command lines to.
//   ndos /C line   runs the line and ends with the status of its last command
//   ndos           reads command lines from standard input until EXIT
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "shell/prompt.h"
#include "shell/shell.h"

namespace {

std::filesystem::path program_directory() {
  if (const char* home = std::getenv("VELLIX_HOME"); home && *home) return home;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::filesystem::path(data) / "vellix";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / ".local/share/vellix";
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::current_path(ec);
  shell::Shell sh(platform::Drives(program_directory(), ec ? program_directory() : here));
  if (argc >= 2 && (std::string(argv[1]) == "/C" || std::string(argv[1]) == "/c")) {
    std::string line;
    for (int i = 2; i < argc; ++i) line += (i > 2 ? " " : "") + std::string(argv[i]);
    return sh.run_line(line);
  }
  const char* prompt = std::getenv("PROMPT");
  return sh.interactive(std::cin, prompt && *prompt ? std::string_view(prompt) : shell::kDefaultPrompt);
}
