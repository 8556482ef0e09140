// Changes the description editor makes to a staged file line.
#pragma once
#include <string>
#include <string_view>

namespace catalog {

// Columns 1-32 of the line followed by `description` in the 40 columns
// 33-72; anything after column 72 (an omit mark) is cleared.
std::string with_description(std::string_view line, std::string_view description);

// The line cut to 72 columns with the omit mark set in column 73, or
// cleared when it was set.
std::string with_omit_toggled(std::string_view line);

}  // namespace catalog
