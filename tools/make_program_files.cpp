// Build step: writes the program files that ship beside vellix into the
// directory given, from the table layouts the program itself uses.
#include <cstdio>
#include <exception>

#include "core/program_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_program_files DIR\n");
    return 2;
  }
  try {
    core::write_program_files(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_program_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
