// The real terminal path end to end, in a pseudo-terminal: the program
// takes the terminal over, reads keys through it, and gives it back on
// every way out.
#include "platform/terminal_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/command_runner.h"
#include "platform/tty.h"
#include "support/pty_run.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::PtyRun;
using testing_support::read_until;

namespace {

// Draws READY, then collects keys until 'q' (returns 7) or 'c' (crashes);
// p polls, s runs a shell, ! shows a note.
int tiny_program(Console& con) {
  con.screen().put(0, 0, "READY", 0x07);
  std::string keys;
  for (;;) {
    int k = con.wait_key();
    if (k == 'q') {
      std::printf("KEYS=%s;", keys.c_str());
      return 7;
    }
    if (k == 'c') raise(SIGSEGV);
    if (k == 'p') {
      // INKEY() between entries: the screen drawn meanwhile shows, and a
      // key typed while polling arrives.
      con.screen().put(2, 0, "POLLING", 0x07);
      int got = 0;
      while ((got = con.poll_key()) == 0) {
      }
      keys += "polled " + std::to_string(got) + ",";
      continue;
    }
    if (k == '!') {
      // A note the user must see: what was typed before it is dropped.
      con.screen().put(3, 0, "NOTE", 0x07);
      con.flush();
      con.clear_typeahead();
      keys += "after note " + std::to_string(con.wait_key()) + ",";
      continue;
    }
    if (k == 's') {
      // An interactive shell: $COMSPEC with no line, in $RUN_DIR.
      CommandRunner runner(std::getenv("RUN_DIR"), &con);
      if (!runner.run("", 256, "", "PROMPT=$P$G")) return 9;
      con.screen().put(1, 0, "BACK", 0x07);
      continue;
    }
    keys += std::to_string(k) + ",";
  }
}

PtyRun run_in_pty(const std::function<void(pid_t, int, std::string&)>& drive) {
  PtyRun r = testing_support::run_in_pty(tiny_program, "READY", drive);
  EXPECT_TRUE(r.ready);
  return r;
}

TEST(TerminalProgram, TerminalIsRestoredOnEveryWayOut) {
  struct Case {
    const char* name;
    std::function<void(pid_t, int, std::string&)> drive;
    std::string tail;  // what the child reports after the program
    int crash_signal;
  } cases[] = {
      {"keys then q",
       [](pid_t, int fd, std::string&) { ASSERT_EQ(write(fd, "\x1b[B\x1bOP\x7fq", 8), 8); },
       "KEYS=24,28,8,;STATUS=7 TERMIOS=restored", 0},
      {"polling",
       [](pid_t, int fd, std::string& seen) {
         ASSERT_EQ(write(fd, "p", 1), 1);
         ASSERT_TRUE(read_until(fd, seen, "POLLING"));
         ASSERT_EQ(write(fd, "xq", 2), 2);
       },
       "KEYS=polled 120,;STATUS=7 TERMIOS=restored", 0},
      {"SIGTERM", [](pid_t pid, int, std::string&) { kill(pid, SIGTERM); }, "STATUS=143 TERMIOS=restored", 0},
      {"SIGTERM while polling",
       [](pid_t pid, int fd, std::string& seen) {
         ASSERT_EQ(write(fd, "p", 1), 1);
         ASSERT_TRUE(read_until(fd, seen, "POLLING"));
         kill(pid, SIGTERM);
       },
       "STATUS=143 TERMIOS=restored", 0},
      {"SIGHUP", [](pid_t pid, int, std::string&) { kill(pid, SIGHUP); }, "STATUS=129 TERMIOS=restored", 0},
      {"SIGQUIT", [](pid_t pid, int, std::string&) { kill(pid, SIGQUIT); }, "STATUS=131 TERMIOS=restored", 0},
      // Ctrl-Z typed is a key (26), as on DOS: raw input sends no SIGTSTP.
      {"Ctrl-Z is a key", [](pid_t, int fd, std::string&) { ASSERT_EQ(write(fd, "\x1aq", 2), 2); },
       "KEYS=26,;STATUS=7 TERMIOS=restored", 0},
      {"SIGINT is ignored",
       [](pid_t pid, int fd, std::string&) {
         kill(pid, SIGINT);
         ASSERT_EQ(write(fd, "q", 1), 1);
       },
       "KEYS=;STATUS=7 TERMIOS=restored", 0},
      {"crash", [](pid_t, int fd, std::string&) { ASSERT_EQ(write(fd, "c", 1), 1); }, "", SIGSEGV},
  };
  const std::string on = "\x1b[?1049h";
  const std::string mouse_on = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
  const std::string off = "\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?25h\x1b[?1049l";
  for (const auto& c : cases) {
    PtyRun r = run_in_pty(c.drive);
    size_t ready = r.output.find("READY");
    EXPECT_LT(r.output.find(on), ready) << c.name;
    EXPECT_LT(r.output.find(mouse_on), ready) << c.name;
    size_t left = r.output.find(off, ready);
    EXPECT_NE(left, std::string::npos) << c.name;
    if (c.crash_signal) {
      EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == c.crash_signal) << c.name;
    } else {
      EXPECT_NE(r.output.find(c.tail, left), std::string::npos) << c.name << ": " << r.output.substr(left);
    }
  }
}

TEST(TerminalProgram, SigtstpGivesTheTerminalBackAndFgTakesItAgainAndRedraws) {
  const std::string off = "\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?25h\x1b[?1049l";
  const std::string on = "\x1b[?1049h";
  size_t stopped = 0;
  PtyRun r = testing_support::run_in_pty_as_job(tiny_program, "READY", [&](pid_t, int fd, std::string& seen) {
    ASSERT_EQ(write(fd, "a", 1), 1);  // a key before, one after
    ASSERT_TRUE(testing_support::wait_until_read(fd));
    pid_t job = 0;
    ASSERT_EQ(ioctl(fd, TIOCGPGRP, &job), 0);
    kill(-job, SIGTSTP);  // from outside, as kill -TSTP does
    ASSERT_TRUE(read_until(fd, seen, "JOB STOPPED TERMIOS=restored"));
    stopped = seen.find("JOB STOPPED");
    ASSERT_EQ(write(fd, "fg\n", 3), 3);
    ASSERT_TRUE(read_until(fd, seen, "READY", stopped));
    ASSERT_EQ(write(fd, "bq", 2), 2);
  });
  ASSERT_NE(stopped, 0u) << r.output;
  const std::string& out = r.output;
  // Left before the stop, mouse off; taken again after fg and drawn whole.
  size_t ready = out.find("READY");
  size_t left = out.find(off, ready);
  EXPECT_LT(left, stopped);
  size_t back = out.find(on, stopped);
  ASSERT_NE(back, std::string::npos);
  EXPECT_NE(out.find("\x1b[?1000h", back), std::string::npos);
  EXPECT_LT(back, out.find("READY", stopped));
  EXPECT_NE(out.find("KEYS=97,98,;STATUS=7 TERMIOS=restored", stopped), std::string::npos) << out.substr(stopped);
}

TEST(TerminalProgram, SmallTerminalShowsTheNoticeAndHoldsKeysUntilResized) {
  PtyRun r = run_in_pty([&](pid_t, int fd, std::string& seen) {
    winsize small{20, 60, 0, 0};
    ioctl(fd, TIOCSWINSZ, &small);  // the kernel sends the child SIGWINCH
    EXPECT_TRUE(read_until(fd, seen, "needs 80 x 25"));
    size_t notice = seen.find("needs 80 x 25");
    // Typed blind while only the notice shows: none of it reaches the program.
    ASSERT_EQ(write(fd, "x\x1b", 2), 2);
    usleep(100000);  // the Esc is given out alone, after its wait
    ASSERT_EQ(write(fd, "q", 1), 1);
    ASSERT_TRUE(testing_support::wait_until_read(fd));
    winsize big{25, 80, 0, 0};
    ioctl(fd, TIOCSWINSZ, &big);
    EXPECT_TRUE(read_until(fd, seen, "READY", notice));
    ASSERT_EQ(write(fd, "yq", 2), 2);
  });
  EXPECT_NE(r.output.find("this terminal is 60 x 20"), std::string::npos);
  EXPECT_NE(r.output.find("KEYS=121,;STATUS=7"), std::string::npos) << r.output.substr(r.output.find("KEYS"));
}

TEST(TerminalProgram, APasteLongerThanTheKeyQueueArrivesWhole) {
  // No c, p, q or s: those are the tiny program's commands.
  const std::string typed = "abdefghijklmnortuvwxyz0123456789 ";
  std::string paste;
  for (size_t i = 0; i < 200; ++i) paste += typed[i % typed.size()];
  PtyRun r = run_in_pty([&](pid_t, int fd, std::string&) {
    ASSERT_EQ(write(fd, (paste + "q").data(), paste.size() + 1), static_cast<ssize_t>(paste.size() + 1));
  });
  std::string keys;
  for (char ch : paste) keys += std::to_string(static_cast<int>(ch)) + ",";
  EXPECT_NE(r.output.find("KEYS=" + keys + ";STATUS=7"), std::string::npos) << r.output.substr(r.output.size() - 300);
}

// Keys typed before a note reached the screen (the x and the Up, sent with
// the ! that brings the note) do not answer it; the first key after it does.
TEST(TerminalProgram, ClearTypeaheadDropsWhatWasTypedBeforeIt) {
  PtyRun r = run_in_pty([](pid_t, int fd, std::string& seen) {
    ASSERT_EQ(write(fd, "!x\x1b[A", 5), 5);
    ASSERT_TRUE(read_until(fd, seen, "NOTE"));
    ASSERT_TRUE(testing_support::wait_until_read(fd));
    ASSERT_EQ(write(fd, "yq", 2), 2);
  });
  EXPECT_NE(r.output.find("KEYS=after note 121,;STATUS=7"), std::string::npos) << r.output.substr(r.output.find("KEYS"));
}

TEST(TerminalProgram, InteractiveShellGetsTheTerminalInItsNormalModeAndGivesItBack) {
  testing_support::TempDir dir;
  // The shell reports the terminal's mode as it finds it.
  testing_support::write_file(dir / "shell",
                              "#!/bin/sh\nprintf 'CHILD:'; stty -a | tr ' ;' '\\n\\n' | "
                              "grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '; echo $PROMPT\n");
  chmod((dir / "shell").c_str(), 0755);
  setenv("COMSPEC", (dir / "shell").c_str(), 1);
  setenv("RUN_DIR", dir.path().c_str(), 1);
  PtyRun r = run_in_pty([](pid_t, int fd, std::string& seen) {
    ASSERT_EQ(write(fd, "s", 1), 1);
    EXPECT_TRUE(read_until(fd, seen, "BACK"));
    ASSERT_EQ(write(fd, "q", 1), 1);
  });
  unsetenv("COMSPEC");
  unsetenv("RUN_DIR");
  const std::string& out = r.output;
  size_t child = out.find("CHILD:");
  ASSERT_NE(child, std::string::npos) << out;
  EXPECT_EQ(out.substr(child, 22), "CHILD:icanon echo $P$G") << out.substr(child);
  // Our screen left before the child, taken again after it and drawn whole.
  size_t left = out.rfind("\x1b[?1049l", child);
  size_t back = out.find("\x1b[?1049h", child);
  ASSERT_NE(left, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_NE(out.find("\x1b[?1000l", left), std::string::npos);
  size_t redraw = out.find("READY", back);
  EXPECT_NE(redraw, std::string::npos);
  EXPECT_LT(redraw, out.find("BACK", back));
  EXPECT_NE(out.find("STATUS=7 TERMIOS=restored"), std::string::npos);
}

}  // namespace
