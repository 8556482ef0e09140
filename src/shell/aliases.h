// The shell's aliases: a name that, as the first word of a command, stands
// for its value. Names compare without regard to case and may hold any
// byte but blanks and "="; they are listed in the order they were defined,
// one "name=value" line each, which is also what "alias /r" reads back.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

class Aliases {
 public:
  // "name value" or "name=value"; an empty value removes the alias.
  // Returns an error text, empty when the definition was taken.
  std::string define(std::string_view definition);
  // False when there was no such alias.
  bool remove(std::string_view name);
  void clear() { definitions_.clear(); }
  // The value of an alias; nullopt when there is none.
  std::optional<std::string> find(std::string_view name) const;

  // "name=value" lines.
  std::string text() const;
  // Adds the definitions of a text in that form (blank lines skipped);
  // returns the number of lines it could not take.
  int load(std::string_view text);

 private:
  std::vector<std::pair<std::string, std::string>> definitions_;  // name, value; in definition order
};

}  // namespace shell
