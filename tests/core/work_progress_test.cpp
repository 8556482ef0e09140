// Long work on the real terminal: the screen reaches the terminal while
// the engine works, and SIGTERM or SIGHUP end the work at once.
#include "core/work_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>

#include "support/pty_run.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace {

using testing_support::read_until;

// A table of 20,000 records: each count over it is a long loop.
std::filesystem::path big_table(const testing_support::TempDir& dir) {
  const auto path = dir / "big.dbf";
  xbase::DbfWriter writer(path, {{"N", xbase::FieldType::Numeric, 6, 0}});
  char rec[8];
  for (int r = 0; r < 20000; ++r) {
    std::snprintf(rec, sizeof rec, " %6d", r);
    writer.add(rec);
  }
  writer.commit();
  return path;
}

TEST(WorkProgress, LongWorkShowsTheScreenAndEndsWithinASecondOfASignal) {
  testing_support::TempDir dir;
  const auto table = big_table(dir);
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::chrono::steady_clock::duration took{};
    auto program = [&](platform::Console& con) {
      core::WorkProgress progress(con);
      xbase::Workspace ws;
      ws.area(1).use(table);
      con.screen().put(0, 0, "READY", 0x07);
      con.flush();
      // Drawn after the last flush, with no key wait to come: only the
      // work's progress can show it.
      con.screen().put(1, 0, "COUNTING", 0x07);
      for (;;) ws.area(1).count("N < 0");
      return 0;
    };
    testing_support::PtyRun run = testing_support::run_in_pty(program, "READY", [&](pid_t child, int fd, std::string& out) {
      EXPECT_TRUE(read_until(fd, out, "COUNTING")) << "the screen did not reach the terminal";
      const auto sent = std::chrono::steady_clock::now();
      kill(child, signal);
      EXPECT_TRUE(read_until(fd, out, "STATUS="));
      took = std::chrono::steady_clock::now() - sent;
    });
    ASSERT_TRUE(run.ready);
    EXPECT_NE(run.output.find("STATUS=" + std::to_string(128 + signal) + " TERMIOS=restored"), std::string::npos);
    EXPECT_LT(took, std::chrono::seconds(1));
  }
}

}  // namespace
