// The one way the program ends below `main`: a confirmed exit, a fault
// report, a refused printer retry. `main` catches it, closes what is open
// and gives the terminal back.
#pragma once

namespace core {

struct ProgramEnd {
  int status = 0;
};

}  // namespace core
