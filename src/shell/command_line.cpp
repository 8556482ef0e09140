/*
 * Takes a command line apart by walking its characters with a flag that each double quote flips.
 * split_commands comes first and leaves the quotes in, because parse_command needs them to tell a
 * quoted ">" from a redirection. parse_command then lifts the redirections out and splits what is
 * left into words, and only there do the command's quotes disappear.
 */
#include "shell/command_line.h"

#include "base/text.h"

namespace shell {

namespace {

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, in_word = false;  // "" is a word too
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (base::is_blank_or_tab(c) && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> split_commands(std::string_view line) {
  std::vector<std::string> commands;
  std::string current;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == '^' && !quoted) {
      commands.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last command has no "^" after it. An empty line gives one empty command, and "a^^b" gives
  // three, the middle one empty.
  commands.push_back(current);
  return commands;
}

Command parse_command(std::string_view text) {
  Command cmd;
  std::string without_redirection;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') quoted = !quoted;
    if (c != '>' || quoted) {
      without_redirection += c;
      continue;
    }
    Redirection redirection;
    redirection.mode = Redirection::Mode::Truncate;
    if (i + 1 < text.size() && text[i + 1] == '>') {
      redirection.mode = Redirection::Mode::Append;
      ++i;
    }
    if (i + 1 < text.size() && text[i + 1] == '&') {
      redirection.with_errors = true;
      ++i;
    }
    size_t j = i + 1;
    while (j < text.size() && base::is_blank_or_tab(text[j])) ++j;
    bool target_quoted = false;
    for (; j < text.size(); ++j) {
      char t = text[j];
      if (t == '"') {
        target_quoted = !target_quoted;
        continue;
      }
      // Quotes may close before the name does: >"my file".txt goes to my file.txt.
      if (!target_quoted && (base::is_blank_or_tab(t) || t == '>')) break;
      redirection.target += t;
    }
    if (redirection.target.empty()) cmd.error = "Syntax error: no file after >";
    cmd.output = redirection;
    without_redirection += ' ';
    // The loop's ++i lands on j, the character that ended the name, so in "dir>a>b" the second ">"
    // is seen and b replaces a.
    i = j - 1;
  }
  cmd.text = std::string(base::trim(without_redirection, base::kBlankOrTab));
  cmd.words = split_words(cmd.text);
  std::string_view after;
  first_word(cmd.text, &after);
  cmd.args = std::string(base::trim(after, base::kBlankOrTab));
  return cmd;
}

std::string_view first_word(std::string_view text, std::string_view* rest) {
  size_t start = 0;
  while (start < text.size() && base::is_blank_or_tab(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !base::is_blank_or_tab(text[end]) && text[end] != '>') ++end;
  // The rest begins with the blank or ">" that ended the word: "dir>nul" gives "dir" and ">nul".
  // Both views point into the caller's text.
  if (rest) *rest = text.substr(end);
  return text.substr(start, end - start);
}

}  // namespace shell
