// Lines of the shell's directory listing and of the file-line layout, built
// column by column for the tables of cases.
#pragma once
#include <string>

#include "catalog/columns.h"

namespace listing_lines {

// One entry as the shell's dir writes it: name 1-12, size ending in 21 (or
// <DIR> in 14-18), date 24-31, time 33-38, blank, description from 40.
inline std::string dir_entry(const std::string& name, const std::string& size, const std::string& date,
                             const std::string& description = "") {
  std::string head = size == "<DIR>" ? catalog::fit(name, 13) + "<DIR>" + std::string(3, ' ')
                                     : catalog::fit(name, 12) + std::string(9 - size.size(), ' ') + size;
  std::string line = head + "  " + date + "  14:30";
  if (!description.empty()) line += " " + description;
  return line;
}

// A file line as the catalogue holds it: name 1-12 upper case (1-8 and
// <DIR> in 9-13 for a subdirectory), size ending in 21, date 24-31,
// description from 33, padded to the staging width.
inline std::string file_line(const std::string& name, const std::string& size, const std::string& date,
                             const std::string& description = "") {
  std::string head = size == "<DIR>" ? catalog::fit(name, 8) + "<DIR>" + std::string(8, ' ')
                                     : catalog::fit(name, 12) + std::string(9 - size.size(), ' ') + size;
  return catalog::fit(head + "  " + date + " " + description, 80);
}

}  // namespace listing_lines
