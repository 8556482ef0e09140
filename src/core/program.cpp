/*
 * Brings the program from process start to exit status. The directory is found and prepared, then
 * locked, and only then is the terminal taken. The drives, printer, line output and runner are
 * locals of the terminal callback; State holds bare pointers to them and is declared after them,
 * so it is destroyed first. A refused start and a reason given by ProgramEnd both reach stderr
 * through refuse.
 */
#include "core/program.h"

#include <cstdio>
#include <string>

#include "core/program_end.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/work_progress.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "platform/printer.h"
#include "platform/program_dir.h"
#include "platform/terminal_program.h"

namespace core {

namespace {

int refuse(const std::string& why) {
  std::fprintf(stderr, "vellix: %s\n", why.c_str());
  return 1;
}

}  // namespace

int run_vellix(const std::function<void(State&)>& link_subsystems) {
  const std::filesystem::path dir = platform::program_dir_path();
  if (dir.empty()) return refuse("no program directory: set VELLIX_HOME or HOME");
  platform::PreparedDir prepared = platform::prepare_program_dir(dir, platform::shipped_files_dir());
  if (!prepared.ok) return refuse(prepared.error);

  // Two programs on one catalogue would write the same tables: the second
  // one stops before it touches anything.
  platform::ProgramLock lock(dir);
  if (lock.status() == platform::ProgramLock::Status::InUse)
    return refuse("the catalogue in " + dir.string() + " is in use by another vellix");
  // The lock is a local of this function, so it is held until after the terminal run has ended.
  if (lock.status() != platform::ProgramLock::Status::Held) return refuse(lock.error());

  std::string farewell;  // why the program ended, for the terminal once it is back
  const int status = platform::run_terminal_program([&](platform::Console& con) {
    platform::Drives drives(dir);
    platform::Printer printer(dir);
    platform::LineOutput out(con.screen(), &printer);
    platform::CommandRunner runner(dir, &con);
    State st(con);
    WorkProgress work_progress(con);
    st.drives = &drives;
    st.out = &out;
    st.runner = &runner;
    if (link_subsystems) link_subsystems(st);
    try {
      run_program(st);
    } catch (const ProgramEnd& end) {
      farewell = end.reason;
      return end.status;
    }
  });
  // Only the message of refuse is wanted here: its 1 is dropped, and the status the run ended with
  // is returned.
  if (!farewell.empty()) refuse(farewell);
  return status;
}

}  // namespace core
