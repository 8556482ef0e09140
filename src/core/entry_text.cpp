/*
 * Turns a line's entry into the text shown for its name, folder and path, and tells whether the
 * line already shows that name.
 */
#include "core/entry_text.h"

#include <algorithm>

#include "base/text.h"
#include "core/folder_lines.h"
#include "core/line_columns.h"
#include "platform/drives.h"

namespace core {

namespace {

std::string backslashed(std::string text) {
  std::replace(text.begin(), text.end(), '/', kFolderMark);
  return text;
}

}  // namespace

std::string shown_name(const LineEntry& e) {
  const std::string name = platform::dos_text(e.name);
  // Only a folder line's name is a path, so only there are slashes turned into backslashes.
  return heads_folder(e.kind) ? backslashed(name) : name;
}

std::string shown_folder(const LineEntry& e) { return backslashed(platform::dos_text(e.folder)); }

std::string shown_path(const LineEntry& e) {
  return heads_folder(e.kind) ? shown_name(e) : shown_folder(e) + shown_name(e);
}

bool line_shows_name(const LineEntry& e, std::string_view line) {
  const std::string name = shown_name(e);
  if (heads_folder(e.kind)) return base::upper(name) == base::upper(base::trim(line));
  const LineColumns c = line_columns(line);
  // The name columns match in any case, but the description must match the letters exactly.
  return base::upper(name) == base::upper(c.name) || name == base::trim(c.description);
}

std::string fit_end(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  // With three cells or fewer the dots would leave no room for text, and width - 3 could wrap
  // round below zero.
  if (width <= 3) return std::string(text.substr(text.size() - width));
  // At width 10, "\Photos\a.jpg" (13 characters) becomes "...s\a.jpg".
  return "..." + std::string(text.substr(text.size() - (width - 3)));
}

}  // namespace core
