// Folder lines: the file lines that head the lines of each folder below the
// one a read starts in. A disk read with its folders holds the top folder's
// lines first, as a read of one folder gives them, then for each folder
// below, depth first, the line naming its path from the root
// ("\PHOTOS\2019\", the listing's 8.3 names) and the folder's own lines. A
// DOS name holds no backslash, so no other line begins with one.
#pragma once
#include <string_view>

namespace core {

inline constexpr char kFolderMark = '\\';

inline bool is_folder_line(std::string_view line) { return !line.empty() && line[0] == kFolderMark; }

}  // namespace core
