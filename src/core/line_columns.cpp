/*
 * Cuts a stored line into column views, so the line's characters must outlive the result.
 */
#include "core/line_columns.h"

#include "base/text.h"
#include "core/folder_lines.h"

namespace core {

namespace {

constexpr std::string_view kFolder = "<DIR>";

// Columns `from`..`from + count - 1`, counted from 1, as far as the line reaches.
std::string_view slice(std::string_view line, size_t from, size_t count) {
  // Tested first because substr throws when its start lies past the end; a 20-character line thus
  // gives an empty date.
  if (line.size() < from) return {};
  return line.substr(from - 1, count);
}

}  // namespace

LineColumns line_columns(std::string_view line) {
  LineColumns c;
  if (is_folder_line(line)) {
    c.name = base::trim_right(line);
    c.folder = true;
    return c;
  }
  // Settled before the name, whose width depends on it.
  c.folder = slice(line, 9, 5) == kFolder;
  c.name = base::trim(slice(line, 1, c.folder ? 8 : 12));
  c.size = c.folder ? kFolder : base::trim(slice(line, 13, 9));
  c.date = base::trim(slice(line, 23, 9));
  c.description = base::trim_right(slice(line, 33, 40));
  return c;
}

}  // namespace core
