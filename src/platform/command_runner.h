// Runs command lines through the command processor named by COMSPEC (our
// ndos beside vellix when COMSPEC is not set): `COMSPEC /C line` in the
// program directory, waited for. No shell of ours comes between: the line
// is one argument after "/C", so nothing in it is interpreted before the
// command processor sees it. An empty line starts the processor on its own
// for the user (an interactive shell), with the terminal handed over to it
// for the time it runs.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Console;

// ndos in the directory of the running executable; a bare "ndos" (looked up
// in PATH) when that directory cannot be found.
std::filesystem::path default_comspec();

class CommandRunner {
 public:
  // `console` (may be null) is asked to hand the terminal over and take it
  // back around an interactive shell.
  CommandRunner(std::filesystem::path program_dir, Console* console = nullptr);

  // The extended-memory options of a swapping runner. Nothing is swapped
  // here, but the settings are kept as given.
  void use_extended_memory(bool use) { use_extended_memory_ = use; }
  void extended_memory_in_use(long kilobytes) { extended_memory_in_use_kb_ = kilobytes; }
  bool extended_memory() const { return use_extended_memory_; }
  long extended_memory_in_use() const { return extended_memory_in_use_kb_; }

  // Runs `line` (empty: an interactive shell) and waits for it to end.
  // `kilobytes_to_free` is the memory the command wants (nothing is swapped
  // out, so every command has what it needs); `reserved` is the third text
  // of a swapping runner's call, which every caller passes empty and which
  // changes nothing; `assignment` is one "NAME=value" set for the command
  // (empty for none). VELLIX_HOME is always set to the program directory.
  // True when the command ran (its own outcome is in exit_status()); false when
  // it could not be started or `assignment` is not one, with `major_error()`
  // and `error()` set. The signal dispositions and the terminal are as they
  // were afterwards, whatever happened.
  bool run(std::string_view line, long kilobytes_to_free, std::string_view reserved, std::string_view assignment);

  // The same, with `watch` called about every kWatchInterval while the
  // command runs (a long listing shows its count and takes Esc). Its answer
  // true asks the command processor to stop what it does: one SIGINT (ndos
  // ends a tree listing and goes on with the line); the run then waits for
  // its end as before. Anything `watch` throws is thrown on once the child
  // has been asked to stop in the same way and has ended.
  using Watch = std::function<bool()>;
  static constexpr std::chrono::milliseconds kWatchInterval{50};
  bool run(std::string_view line, long kilobytes_to_free, std::string_view reserved, std::string_view assignment,
           const Watch& watch);

  // After a false run: 12 to 14 for no space or a write error, 8 for
  // memory, another number for the other reasons; 0 after a true one.
  int major_error() const { return major_error_; }
  // After a true run: the command processor's own exit status, 128 + the
  // signal number when a signal ended it. A listing whose shell failed
  // (killed, or a medium pulled under it) is not to be trusted.
  int exit_status() const { return exit_status_; }
  // A one-line reason for the last failure, for logs and tests.
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path program_dir_;
  Console* console_;
  bool use_extended_memory_ = false;
  long extended_memory_in_use_kb_ = 0;
  int major_error_ = 0;
  int exit_status_ = 0;
  std::string error_;
};

// The major error code for the errno of a failed start: ENOSPC 12, EDQUOT
// 13, EIO 14, ENOMEM, E2BIG and EAGAIN 8, ENOENT and ENOTDIR 2, EACCES and
// EPERM 5, any other 1.
int major_error_for(int error_number);

}  // namespace platform
