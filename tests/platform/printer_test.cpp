/*
 * Runs Printer against real files, devices and shell commands, then checks what landed in them.
 * write() takes bytes or throws PrinterError with the reason; release() ends the job and tells
 * through ok() whether it went well. The target comes from a setting string plus a base directory,
 * or from platform.cfg, which printer_settings() turns into a printer and a problem text.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/test_support.h"

using namespace platform;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(Printer, FileIsAppendedAndRelativeToBase) {
  TempDir dir;
  write_file(dir / "printer.out", "old\n");
  {
    Printer p("printer.out", dir.path());
    p.write("\x1b@abc");
    // The explicit length keeps the NUL, which would end a plain C string. With it the file comes
    // to 4 + 5 + 2 + 1 = 12 bytes.
    p.write(std::string("\0\f", 2));
    EXPECT_TRUE(p.release().ok());
  }
  Printer again((dir / "printer.out").string(), "/nonexistent");
  again.write("x");
  again.release();
  EXPECT_EQ(read_file(dir / "printer.out"), std::string("old\n\x1b@abc\0\fx", 12));
}

TEST(Printer, NotReadyCases) {
  TempDir dir;
  struct Case {
    std::string setting;
  } cases[] = {{""}, {"missing/dir/lpt"}, {"/dev/full"}, {"/dev/no-such-lpt"}, {"|exec 0<&-; sleep 0"}};
  for (const auto& c : cases) {
    Printer p(c.setting, dir.path());
    // A pipe whose reader has gone fails on some write; the amount makes sure.
    std::string why;
    try {
      // 256 KiB is four times the usual 64 KiB of a Linux pipe, so the bytes cannot all sit in it
      // unread.
      for (int i = 0; i < 64; ++i) p.write(std::string(4096, 'x'));
    } catch (const PrinterError& e) {
      why = e.what();
    }
    EXPECT_FALSE(why.empty()) << c.setting;
  }
  // A missing device has to be an error, not a plain file made under its name, which root could
  // do.
  EXPECT_FALSE(std::filesystem::exists("/dev/no-such-lpt"));
}

TEST(Printer, PipeFeedsTheCommand) {
  TempDir dir;
  std::string out = (dir / "piped").string();
  Printer p("|cat > '" + out + "'", dir.path());
  p.write("line one\r\n");
  p.write("\f");
  EXPECT_TRUE(p.release().ok());
  EXPECT_EQ(read_file(out), "line one\r\n\f");
  // The command reads everything, so the bad exit status can only show in release().
  Printer failing("|cat >/dev/null; exit 3", dir.path());
  failing.write("x");
  EXPECT_FALSE(failing.release().ok());
}

TEST(Printer, SettingsComeFromPlatformCfg) {
  // The last printer line counts, even an empty one, and a faulty setting is still returned beside
  // its problem.
  struct Case {
    std::string text, printer, problem;
  } cases[] = {
      {"", "", "no printer configured (platform.cfg has no printer line)"},
      {"A = auto\nprinter = |lpr -P office   # the shared one\n", "|lpr -P office", ""},
      {"printer = x.out\nprinter =\n", "", "platform.cfg line 2 (printer =): names no printer"},
      {"printer = |\n", "|", "platform.cfg line 1 (printer = |): names no command"},
      {"printer = pdf|  # lp later\n", "pdf|", "platform.cfg line 1 (printer = pdf|  # lp later): names no command"},
      {"\nprinter = pdf:\n", "pdf:", "platform.cfg line 2 (printer = pdf:): names no file"},
      {"printer = png:\n", "png:", "platform.cfg line 1 (printer = png:): names no directory"},
  };
  for (const Case& c : cases) {
    PrinterSettings s = printer_settings(PlatformConfig::parse(c.text));
    EXPECT_EQ(s.printer, c.printer) << c.text;
    EXPECT_EQ(s.problem, c.problem) << c.text;
  }
}

TEST(Printer, PlatformCfgIsReadAtEveryJobAndEveryRetry) {
  TempDir dir;
  write_file(dir / "platform.cfg", "printer = first.out\n");
  Printer p(dir.path());
  p.write("one");
  EXPECT_TRUE(p.release().ok());
  write_file(dir / "platform.cfg", "printer = pdf:\n");
  try {
    p.write("two");
    ADD_FAILURE() << "taken";
  } catch (const PrinterError& e) {
    EXPECT_STREQ(e.what(), "platform.cfg line 1 (printer = pdf:): names no file");
  }
  // Put right while the question waits: the retry prints.
  write_file(dir / "platform.cfg", "printer = second.out\n");
  p.write("two");
  EXPECT_TRUE(p.release().ok());
  EXPECT_EQ(read_file(dir / "first.out"), "one");
  EXPECT_EQ(read_file(dir / "second.out"), "two");
}

TEST(Printer, AFileThatFailsHalfwayIsCutBackSoTheRetryDoesNotDouble) {
  TempDir dir;
  write_file(dir / "printer.out", "12345");
  pid_t pid = fork();
  if (pid == 0) {
    // A file size limit makes the file full after 10 bytes.
    signal(SIGXFSZ, SIG_IGN);
    // With 5 bytes there, 5 of the 10 new ones fit, and those must go again. The hard limit stays
    // open so that the child can lift the soft one for the retry.
    rlimit small{10, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &small);
    Printer p("printer.out", dir.path());
    bool failed = false;
    try {
      p.write("abcdefghij");
    } catch (const PrinterError&) {
      failed = true;
    }
    bool same = read_file(dir / "printer.out") == "12345";
    rlimit big{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &big);
    p.write("abcdefghij");
    bool retried = p.release().ok();
    // _exit skips destructors, so the child's copy of dir cannot take away what the parent still
    // reads.
    _exit(failed && same && retried ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(dir / "printer.out"), "12345abcdefghij");
}
