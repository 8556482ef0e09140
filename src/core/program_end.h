// The one way the program ends below `main`: a confirmed exit, a fault
// report, a refused printer retry. `main` catches it, closes what is open
// and gives the terminal back.
#pragma once
#include <string>
#include <utility>

namespace core {

struct ProgramEnd {
  ProgramEnd(int end_status = 0, std::string end_reason = {}) : status(end_status), reason(std::move(end_reason)) {}
  int status = 0;
  // Said on the terminal once it is given back (empty: nothing), as a start
  // that is refused before the terminal is taken says it.
  std::string reason;
};

}  // namespace core
