/*
 * Trims blanks and tabs by narrowing the view, without copying, and reads whole files in binary,
 * so carriage returns survive.
 */
#include "shell/text.h"

#include <fstream>
#include <sstream>

namespace shell {

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string read_whole_file(const std::filesystem::path& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  // Taken right after the open, so an empty file still counts as read.
  if (ok) *ok = static_cast<bool>(in);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace shell
