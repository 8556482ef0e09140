/*
 * Reads the bytes of a description file into a map in one pass. read_descriptions finds the line
 * ends and hands each line to read_description_line, which adds one entry at most and passes over
 * a line with an unclosed quote.
 */
#include "shell/descriptions.h"

#include "base/text.h"

namespace shell {

namespace {

// One line's name and description into `out` (none for a line without a name).
void read_description_line(std::string_view line, std::map<std::string, std::string>& out) {
  line = base::trim_left(line, base::kBlankOrTab);
  std::string name;
  size_t i = 0;
  if (!line.empty() && line.front() == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return;
    name = std::string(line.substr(1, close - 1));
    i = close + 1;
  } else {
    while (i < line.size() && !base::is_blank_or_tab(line[i]) && line[i] != ',') ++i;
    name = std::string(line.substr(0, i));
  }
  if (name.empty()) return;
  if (i < line.size()) ++i;  // the one separator
  std::string_view text = base::trim(line.substr(i), base::kBlankOrTab);
  // emplace does nothing when the key is already there, which is how the first description of a
  // name wins.
  out.emplace(base::upper(name), std::string(text));
}

}  // namespace

std::map<std::string, std::string> read_descriptions(std::string_view bytes) {
  std::map<std::string, std::string> out;
  bytes = bytes.substr(0, bytes.find('\x1A'));
  size_t start = 0;
  // i runs up to size() itself, so that a last line without a line end is read too.
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
    read_description_line(bytes.substr(start, i - start), out);
    if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return out;
}

}  // namespace shell
