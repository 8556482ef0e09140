// ndos: the command shell vellix hands its command lines to.
//   ndos /C line   runs the line and ends with the status of its last command
//   ndos           reads command lines from standard input until EXIT
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/platform_config.h"
#include "platform/program_dir.h"
#include "shell/prompt.h"
#include "shell/shell.h"

namespace {

std::string usage() {
  return "Usage: ndos [/C line]\n"
         "The command shell of the Vellix disk catalogue.\n"
         "  ndos /C line   run one command line and end with the status of its last command\n"
         "  ndos           read command lines from standard input until EXIT\n"
         "Drive letters come from " +
         std::string(platform::kPlatformConfigName) + " in $VELLIX_HOME; see ndos(1).\n";
}

bool is_run_line(const std::string& argument) { return argument == "/C" || argument == "/c"; }

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (argc == 2 && first == "--help") {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::puts("ndos 2.10");
    return 0;
  }
  if (argc >= 2 && !is_run_line(first)) {
    std::fputs(("ndos: unknown option " + first + "\n" + usage()).c_str(), stderr);
    return 2;
  }
  // Without its program directory ndos has no drives and no aliases: it
  // says so rather than stand in a directory of its own choosing.
  const std::filesystem::path home = platform::program_dir_path();
  std::error_code ec;
  if (home.empty() || !std::filesystem::is_directory(home, ec)) {
    shell::fail(home.empty() ? "ndos: no program directory: set VELLIX_HOME or HOME"
                             : "ndos: no program directory " + home.string() +
                                   ": start vellix once, or set VELLIX_HOME");
    return 1;
  }
  // Bare names lie where ndos was started: the program directory when
  // vellix runs it.
  std::filesystem::path here = std::filesystem::current_path(ec);
  shell::Shell sh(platform::Drives(home, ec ? home : here));
  if (argc >= 2) {
    std::string line;
    for (int i = 2; i < argc; ++i) line += (i > 2 ? " " : "") + std::string(argv[i]);
    shell::Shell::catch_break();
    return sh.run_line(line);
  }
  const char* prompt = std::getenv("PROMPT");
  return sh.interactive(std::cin, prompt && *prompt ? std::string_view(prompt) : shell::kDefaultPrompt);
}
