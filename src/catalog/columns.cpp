#include "catalog/columns.h"

namespace catalog {

std::string columns(std::string_view s, size_t from, size_t count) {
  std::string out(count, ' ');
  if (from >= 1 && from - 1 < s.size()) {
    std::string_view part = s.substr(from - 1, count);
    out.replace(0, part.size(), part);
  }
  return out;
}

std::string fit(std::string_view s, size_t width) { return columns(s, 1, width); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

std::string_view trim_left(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(i);
}

std::string_view trim_right(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string_view{} : s.substr(0, i + 1);
}

std::string_view trim(std::string_view s) { return trim_right(trim_left(s)); }

}  // namespace catalog
