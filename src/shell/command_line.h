// The syntax of an ndos command line: "^" between commands, and ">", ">>",
// ">&" and ">>&" sending one command's output to a file (or nul). Double
// quotes hide all of these. A redirection may touch the word before it
// ("A:DESCRIPT.ION>&nul").
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The commands of one line, split at "^" outside quotes; each one as written.
std::vector<std::string> split_commands(std::string_view line);

struct Redirection {
  enum class Mode { None, Truncate, Append };
  Mode mode = Mode::None;
  bool with_errors = false;  // ">&": standard error goes there too
  std::string target;        // as written; "nul" is the null device
};

struct Command {
  std::string text;                // the command without its redirection, trimmed
  std::vector<std::string> words;  // text split at blanks, quotes removed
  std::string args;                // text after the first word, leading blanks removed
  Redirection output;
  std::string error;               // non-empty: the line cannot be run (e.g. ">" with no file)
};

// One command (no "^" in it) taken apart; a redirection without a file
// name gives `error`, and a second redirection replaces the first.
Command parse_command(std::string_view text);

// The first word of a command as written (before any redirection), and the
// rest of the text after it; for alias expansion.
std::string_view first_word(std::string_view text, std::string_view* rest);

}  // namespace shell
