/*
 * Sends bytes through Printer to real files, devices and shell commands, and judges by what
 * arrives there. Each test gets its own TempDir, which is also the base directory that a relative
 * setting or platform.cfg is looked up in. Output is read back after release, whose result covers
 * what single writes cannot tell, such as how a piped command ended.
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
    EXPECT_TRUE(p.write("\x1b@abc"));
    // The explicit length keeps the NUL: built from the literal alone, the string would end before
    // its first byte.
    EXPECT_TRUE(p.write(std::string("\0\f", 2)));
    EXPECT_TRUE(p.release());
  }
  // The setting is absolute here, so a base directory that does not exist does no harm.
  Printer again((dir / "printer.out").string(), "/nonexistent");
  EXPECT_TRUE(again.write("x"));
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
    bool ok = true;
    // At most 64 x 4096 bytes, 256 KiB, are written, more than a Linux pipe holds by default. The
    // loop stops at the first failure, so error() is read straight after it.
    for (int i = 0; i < 64 && ok; ++i) ok = p.write(std::string(4096, 'x'));
    EXPECT_FALSE(ok) << c.setting;
    EXPECT_FALSE(p.error().empty()) << c.setting;
  }
  EXPECT_FALSE(std::filesystem::exists("/dev/no-such-lpt"));
}

TEST(Printer, PipeFeedsTheCommand) {
  TempDir dir;
  std::string out = (dir / "piped").string();
  Printer p("|cat > '" + out + "'", dir.path());
  EXPECT_TRUE(p.write("line one\r\n"));
  EXPECT_TRUE(p.write("\f"));
  EXPECT_TRUE(p.release());
  EXPECT_EQ(read_file(out), "line one\r\n\f");
  // cat takes all the input, so the write succeeds; the exit status 3 exists only once the command
  // has ended, which leaves release to report it.
  Printer failing("|cat >/dev/null; exit 3", dir.path());
  EXPECT_TRUE(failing.write("x"));
  EXPECT_FALSE(failing.release());
}

TEST(Printer, SettingComesFromPlatformCfg) {
  TempDir dir;
  EXPECT_EQ(configured_printer(dir.path()), "");
  write_file(dir / "platform.cfg", "A = auto\nprinter = |lpr -P office   # the shared one\n");
  EXPECT_EQ(configured_printer(dir.path()), "|lpr -P office");
}

TEST(Printer, AFileThatFailsHalfwayIsCutBackSoTheRetryDoesNotDouble) {
  TempDir dir;
  write_file(dir / "printer.out", "12345");
  pid_t pid = fork();
  if (pid == 0) {
    // A file size limit makes the file full after 10 bytes.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays infinite, so the child may raise the
    // soft one again for the retry.
    rlimit small{10, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &small);
    Printer p("printer.out", dir.path());
    // The file holds 5 bytes, so "abcde" still fits and the rest does not; the partial text must
    // be gone again before write returns.
    bool failed = !p.write("abcdefghij");
    bool same = read_file(dir / "printer.out") == "12345";
    rlimit big{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &big);
    bool retried = p.write("abcdefghij") && p.release();
    _exit(failed && same && retried ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(dir / "printer.out"), "12345abcdefghij");
}
