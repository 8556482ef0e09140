#include "base/text.h"

namespace base {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper_char(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower_char(c);
  return out;
}

std::string title_case(std::string_view words) {
  std::string out(words);
  bool word_start = true;
  for (char& c : out) {
    if (word_start) c = upper_char(c);
    word_start = c == ' ' || c == '-';
  }
  return out;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  return true;
}

std::string_view trim_left(std::string_view s, std::string_view white_space) {
  size_t i = s.find_first_not_of(white_space);
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view trim_right(std::string_view s, std::string_view white_space) {
  size_t i = s.find_last_not_of(white_space);
  return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

std::string_view trim(std::string_view s, std::string_view white_space) {
  return trim_right(trim_left(s, white_space), white_space);
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

std::string pad_right(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string pad_left(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}

std::string_view present_columns(std::string_view s, size_t from, size_t count) {
  if (from < 1 || from > s.size()) return {};
  return s.substr(from - 1, count);
}

std::string columns(std::string_view s, size_t from, size_t count) {
  std::string out(count, ' ');
  const std::string_view part = present_columns(s, from, count);
  out.replace(0, part.size(), part);
  return out;
}

std::string fit(std::string_view s, size_t width) { return columns(s, 1, width); }

}  // namespace base
