// The columns of a stored file line (L1), as the shell's listing laid them
// out and every reader of file lines takes them: the name with its
// extension in 1-12, the size ending in column 21, the date in 24-31 and
// the description in 33-72; a folder has its name in 1-8 and "<DIR>" in
// 9-13. A line cut short reads as blanks where it ends. A folder line of a
// disk read with its folders (core/folder_lines.h) is its path alone.
#pragma once
#include <string_view>

namespace core {

struct LineColumns {
  std::string_view name;         // "README.TXT", or a folder's "GAMES"; blanks around it trimmed
  std::string_view size;         // as listed: "42,166", "1234K"; "<DIR>" for a folder
  std::string_view date;         // as listed: "12-31-93", " 1-05-94" without the leading blank
  std::string_view description;  // its trailing blanks trimmed, leading ones kept
  bool folder = false;       // a folder's entry ("<DIR>") or a folder line
};

// Views into `line`.
LineColumns line_columns(std::string_view line);

}  // namespace core
