// The one place that decides what happens when something goes wrong that
// the operation itself does not handle. The fault reports show one line on
// row 0, wait for a key and end the program; a failed open either stops
// the program (a program file belongs beside the program) or lets the user
// retry, abort, or correct the settings.
#pragma once
#include <string>
#include <string_view>

namespace core {

struct State;

// NEWUSER.DAT, COLOUR.SET, PRINT.SET, RED.STS and FILELIST.DAT, told apart
// from data files by their names alone (any drive).
bool is_program_file(std::string_view name);

// The fault reports. `info` is a short English phrase, shown in upper case;
// `file`, the file a fault concerns, follows it as it is spelled, in full,
// running on over row 1 (and below) when the line is longer than 80.
[[noreturn]] void EXPR_ERROR(State& st, std::string_view info);
[[noreturn]] void UNDEF_ERROR(State& st, std::string_view info, std::string_view name);
[[noreturn]] void MISC_ERROR(State& st, std::string_view info, std::string_view file = {});
[[noreturn]] void DB_ERROR(State& st, std::string_view info, std::string_view file = {});

// A file that cannot be opened or created, named as it was given to the
// open ("C:FISKS.dat"). Returns when the user asked to try again; every
// other way out ends the program.
void OPEN_ERROR(State& st, std::string_view file);

// Called from a catch block: the exception in flight becomes its fault
// report. The program's own end and a test's used-up script pass through.
[[noreturn]] void report_fault(State& st);

// Whether the exception in flight is a failed open (xbase::OpenError, or a
// drive letter that names no drive).
bool failed_open_in_flight();

// Runs `attempt` until it gets through: each failed open goes to
// OPEN_ERROR with `file`, and a retry runs `attempt` again, so the program
// carries on exactly where the open was tried.
template <class Attempt>
auto open_retrying(State& st, std::string_view file, Attempt&& attempt) -> decltype(attempt()) {
  for (;;) {
    try {
      return attempt();
    } catch (...) {
      if (!failed_open_in_flight()) throw;
    }
    OPEN_ERROR(st, file);
  }
}

}  // namespace core
