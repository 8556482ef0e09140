/*
 * Keeps the aliases in one vector that is searched from the front without regard to case. New
 * entries come in through define, which replaces the value of a name it finds before it would
 * append one, so no two names differ by case alone. load hands its lines to define one by one, and
 * text writes the entries out in vector order.
 */
#include "shell/aliases.h"

#include <algorithm>

#include "base/text.h"

namespace shell {

std::string Aliases::define(std::string_view definition) {
  definition = base::trim_left(definition, base::kBlankOrTab);
  size_t end = 0;
  while (end < definition.size() && !base::is_blank_or_tab(definition[end]) && definition[end] != '=') ++end;
  std::string name(definition.substr(0, end));
  std::string_view value = definition.substr(end);
  if (!value.empty() && value.front() == '=') {
    value.remove_prefix(1);
  } else {
    // Blanks may stand on either side of the "=": "d = dir" and "d=dir" both give "dir". One "="
    // is dropped, so "d==x" has the value "=x".
    value = base::trim_left(value, base::kBlankOrTab);
    if (!value.empty() && value.front() == '=') value.remove_prefix(1);
  }
  // A line end of a DOS file may be left at the end of a definition.
  value = base::trim_right(base::trim_left(value, base::kBlankOrTab), " \t\r");
  if (name.empty()) return "Syntax error: alias name missing";
  // text() writes one line per alias, so a value with a line end would come back through load as
  // two definitions.
  if (value.find('\n') != std::string_view::npos) return "Syntax error: alias value holds a line end";
  if (value.empty()) {
    remove(name);
    return {};
  }
  for (auto& [n, v] : definitions_) {
    if (base::iequals(n, name)) {
      v = std::string(value);
      return {};
    }
  }
  definitions_.emplace_back(std::move(name), std::string(value));
  return {};
}

bool Aliases::remove(std::string_view name) {
  auto it = std::find_if(definitions_.begin(), definitions_.end(), [&](const auto& a) { return base::iequals(a.first, name); });
  if (it == definitions_.end()) return false;
  definitions_.erase(it);
  return true;
}

std::optional<std::string> Aliases::find(std::string_view name) const {
  for (const auto& [n, v] : definitions_)
    if (base::iequals(n, name)) return v;
  return std::nullopt;
}

std::string Aliases::text() const {
  std::string out;
  for (const auto& [n, v] : definitions_) out += n + "=" + v + "\n";
  return out;
}

int Aliases::load(std::string_view text) {
  int bad = 0;
  for (std::string_view line : base::split_lines(text)) {
    if (base::trim(line, base::kBlankOrTab).empty()) continue;
    if (!define(line).empty()) ++bad;
  }
  return bad;
}

}  // namespace shell
