// DESCRIPT.ION, the file in which the shell keeps one description per file
// name of a directory: a name, a blank, tab or comma, then the description.
// Lines end with CR, LF or CR LF; a Ctrl-Z ends the file; a name may be put
// in double quotes when it holds blanks.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kDescriptionFile = "DESCRIPT.ION";

// Upper-case name -> description (trailing blanks dropped). A name that
// appears twice keeps its first description.
std::map<std::string, std::string> read_descriptions(std::string_view bytes);

}  // namespace shell
