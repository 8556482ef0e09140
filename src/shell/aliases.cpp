#include "shell/aliases.h"

#include <algorithm>
#include <cctype>

#include "shell/text.h"

namespace shell {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string Aliases::define(std::string_view definition) {
  while (!definition.empty() && is_blank(definition.front())) definition.remove_prefix(1);
  size_t end = 0;
  while (end < definition.size() && !is_blank(definition[end]) && definition[end] != '=') ++end;
  std::string name(definition.substr(0, end));
  std::string_view value = definition.substr(end);
  if (!value.empty() && value.front() == '=') {
    value.remove_prefix(1);
  } else {
    while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
    if (!value.empty() && value.front() == '=') value.remove_prefix(1);
  }
  while (!value.empty() && is_blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && (is_blank(value.back()) || value.back() == '\r')) value.remove_suffix(1);
  if (name.empty()) return "Syntax error: alias name missing";
  if (value.find('\n') != std::string_view::npos) return "Syntax error: alias value holds a line end";
  if (value.empty()) {
    remove(name);
    return {};
  }
  for (auto& [n, v] : list_) {
    if (same_name(n, name)) {
      v = std::string(value);
      return {};
    }
  }
  list_.emplace_back(std::move(name), std::string(value));
  return {};
}

bool Aliases::remove(std::string_view name) {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& a) { return same_name(a.first, name); });
  if (it == list_.end()) return false;
  list_.erase(it);
  return true;
}

std::optional<std::string> Aliases::find(std::string_view name) const {
  for (const auto& [n, v] : list_)
    if (same_name(n, name)) return v;
  return std::nullopt;
}

std::string Aliases::text() const {
  std::string out;
  for (const auto& [n, v] : list_) out += n + "=" + v + "\n";
  return out;
}

int Aliases::load(std::string_view text) {
  int bad = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!define(line).empty()) ++bad;
  }
  return bad;
}

}  // namespace shell
