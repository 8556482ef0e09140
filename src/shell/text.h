// Small text and file helpers the shell's parts share.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace shell {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s);
// ASCII upper case, the way DOS compares names.
inline std::string upper(std::string_view s) { return platform::dos_upper(s); }
// The whole file; *ok false when it cannot be read.
std::string read_whole_file(const std::filesystem::path& path, bool* ok = nullptr);

}  // namespace shell
