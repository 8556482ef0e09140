#include "shell/descriptions.h"

#include "shell/text.h"

namespace shell {

namespace {

void read_line(std::string_view line, std::map<std::string, std::string>& out) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  std::string name;
  size_t i = 0;
  if (!line.empty() && line.front() == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return;
    name = std::string(line.substr(1, close - 1));
    i = close + 1;
  } else {
    while (i < line.size() && !is_blank(line[i]) && line[i] != ',') ++i;
    name = std::string(line.substr(0, i));
  }
  if (name.empty()) return;
  if (i < line.size()) ++i;  // the one separator
  while (i < line.size() && is_blank(line[i])) ++i;
  std::string_view text = line.substr(i);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  out.emplace(upper(name), std::string(text));
}

}  // namespace

std::map<std::string, std::string> read_descriptions(std::string_view bytes) {
  std::map<std::string, std::string> out;
  bytes = bytes.substr(0, bytes.find('\x1A'));
  size_t start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    read_line(bytes.substr(start, i - start), out);
    if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return out;
}

}  // namespace shell
