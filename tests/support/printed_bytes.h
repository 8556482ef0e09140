// The bytes a label or sleeve run sends for its printed lines, in order:
// each line after a line break (CR LF), a form feed alone, as the run
// writes them through the print job.
#pragma once
#include <string>

#include "print/printed_lines.h"

namespace testing_support {

inline std::string bytes_of(const print::PrintedLines& lines) {
  std::string out;
  for (const print::PrintedLine& l : lines) {
    if (l.form_feed) {
      out += '\f';
      continue;
    }
    out += "\r\n";
    out += l.text;
  }
  return out;
}

}  // namespace testing_support
