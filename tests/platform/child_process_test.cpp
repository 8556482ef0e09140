// Children start with the signals at their defaults, whoever starts them:
// the helper itself and the printer's pipe.
#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <system_error>

#include "platform/posix_calls.h"
#include "platform/printer.h"
#include "platform/shell_pipe.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::read_file;
using testing_support::TempDir;

namespace {

// The command that writes its signal masks to a file.
const std::string kSignalLines = "grep -E '^Sig(Blk|Ign)' /proc/self/status";

// "blocked ignored" of the standard signals (1 to 31) in such a file, in
// hex: the real-time signals above them are the C library's own.
std::string standard_masks(const std::string& status) {
  std::string out;
  for (const char* name : {"SigBlk:\t", "SigIgn:\t"}) {
    size_t at = status.find(name);
    if (at == std::string::npos) return "no " + std::string(name);
    unsigned long long mask = std::stoull(status.substr(at + 8, 16), nullptr, 16) & 0x7fffffff;
    char text[16];
    std::snprintf(text, sizeof text, "%08llx", mask);
    out += (out.empty() ? "" : " ") + std::string(text);
  }
  return out;
}
const std::string kDefaults = "00000000 00000000";

// Signals as the program has them while it runs: the break key and broken
// pipes ignored, and (for good measure) SIGTERM blocked.
struct AsTheProgramHasThem {
  IgnoredSignals ignored{SIGINT, SIGPIPE};
  sigset_t old_mask;
  AsTheProgramHasThem() {
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &term, &old_mask);
  }
  ~AsTheProgramHasThem() { pthread_sigmask(SIG_SETMASK, &old_mask, nullptr); }
};

TEST(ChildProcess, StartsWithTheSignalsAtTheirDefaults) {
  TempDir dir;
  const std::string out = (dir / "signals").string();
  AsTheProgramHasThem program;
  ChildStart start;
  start.arguments = {"/bin/sh", "-c", kSignalLines + " > '" + out + "'"};
  EXPECT_EQ(wait_for_exit(start_child(start)), 0);
  EXPECT_EQ(standard_masks(read_file(out)), kDefaults);

  // The printer's command, raw and drawn, starts the same way.
  const std::string piped = (dir / "piped").string();
  Printer raw("|cat >/dev/null; " + kSignalLines + " > '" + piped + "'", dir.path());
  raw.write("x");
  EXPECT_TRUE(raw.release().ok());
  EXPECT_EQ(standard_masks(read_file(piped)), kDefaults);
}

TEST(ChildProcess, AProgramThatIsNotThereIsTheErrorOfItsStart) {
  ChildStart start;
  start.arguments = {"/nonexistent/ndos", "/C", "dir"};
  try {
    start_child(start);
    ADD_FAILURE() << "started";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), ENOENT);
  }
}

TEST(ShellPipe, AFailedCommandSaysHowItEndedAndWhatItLastComplained) {
  TempDir dir;
  struct Case {
    std::string command, error;
  } cases[] = {
      {"cat >/dev/null; exit 3", "printer command failed (status 3)"},
      {"cat >/dev/null; echo 'lp: first' >&2; echo 'lp: no default destination' >&2; echo ' ' >&2; exit 1",
       "printer command failed (status 1): lp: no default destination"},
      {"cat >/dev/null; printf 'sending 10%%\\rsending 90%%' >&2; exit 2", "printer command failed (status 2): sending 90%"},
      {"kill -9 $$", "printer command failed (ended by signal 9 (Killed))"},
  };
  for (const Case& c : cases) {
    Printer p("|" + c.command, dir.path());
    // A command gone before it took the job fails the write, with the same
    // words; otherwise the release says it.
    std::string error;
    try {
      p.write("job");
    } catch (const PrinterError& e) {
      error = e.what();
    }
    JobResult end = p.release();
    if (error.empty()) error = end.error;
    EXPECT_EQ(error, c.error) << c.command;
  }
  // The drawn form's command the same way.
  Printer drawn("pdf|cat >/dev/null; echo 'lpr: printer offline' >&2; exit 4", dir.path());
  drawn.write("job");
  EXPECT_EQ(drawn.release().error, "printer command failed (status 4): lpr: printer offline");
}

}  // namespace
