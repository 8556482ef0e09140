/*
 * Checks how the program's directory is found, filled and kept to one holder. program_dir_path()
 * and shipped_files_dir() pick paths from the environment, prepare_program_dir() sets up a
 * directory from the shipped files, and ProgramLock and FileLock hold a lock for as long as the
 * object lives. Failures come back as a flag or status with an error text, which the tests search
 * for a telling phrase. Where another process or an ordinary user is needed, a forked child does
 * the check and answers by its exit status.
 */
#include "platform/program_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform_config.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;
namespace fs = std::filesystem;

namespace {

// share and home are built from tmp, so tmp must stay declared first. SetUp makes share but
// neither home nor its parent, so a first start has to create both levels.
struct ProgramDirTest : ::testing::Test {
  TempDir tmp;
  fs::path share = tmp / "share";
  fs::path home = tmp / "data" / "vellix";
  void SetUp() override {
    fs::create_directories(share);
    write_file(share / "COLOUR.SET", "colours");
    write_file(share / "PRINT.SET", "codes");
    fs::create_directory(share / "not-a-file");
  }
};

TEST_F(ProgramDirTest, FirstStartCopiesTheShippedFilesSecondStartLeavesItAlone) {
  PreparedDir first = prepare_program_dir(home, share);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(first.created);
  EXPECT_EQ(read_file(home / "COLOUR.SET"), "colours");
  EXPECT_EQ(read_file(home / "PRINT.SET"), "codes");
  EXPECT_FALSE(fs::exists(home / "not-a-file"));
  // share holds no drives and no platform.cfg, so these come from prepare_program_dir() itself.
  EXPECT_TRUE(fs::is_directory(home / "drives" / "A"));
  EXPECT_TRUE(fs::is_directory(home / "drives" / "C"));
  PlatformConfig cfg = PlatformConfig::load(home / "platform.cfg");
  EXPECT_EQ(cfg.drive('A'), "auto");
  EXPECT_EQ(cfg.drive('C'), "drives/C");
  EXPECT_EQ(cfg.printer(), "printer.out");
  // Nothing is left beside it.
  int entries = 0;
  // Each entry other than home adds 1, so a working copy left next to it would show.
  for (const auto& e : fs::directory_iterator(home.parent_path())) entries += e.path() != home;
  EXPECT_EQ(entries, 0);

  // A missing program file is the program's to report: nothing is copied.
  fs::remove(home / "COLOUR.SET");
  // PRINT.SET is still in home, which is enough for the directory to count as set up.
  write_file(share / "COLOUR.SET", "newer");
  PreparedDir second = prepare_program_dir(home, share);
  EXPECT_TRUE(second.ok);
  EXPECT_FALSE(second.created);
  EXPECT_FALSE(fs::exists(home / "COLOUR.SET"));
}

// A directory made beforehand that holds none of the program files (empty,
// or with the user's own platform.cfg) is set up as a missing one is; the
// user's files stay as they are.
TEST_F(ProgramDirTest, ADirectoryWithoutProgramFilesIsSetUp) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> there;  // files before the start
    const char* printer;                                     // from platform.cfg afterwards
  };
  const Case cases[] = {
      {"empty", {}, "printer.out"},
      {"only the user's platform.cfg", {{"platform.cfg", "printer = mine.out\n"}}, "mine.out"},
      {"unrelated files", {{"notes.txt", "mine"}}, "printer.out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the files of the turn before would make home count as set up, and created would
    // be false.
    fs::remove_all(home);
    fs::create_directories(home);
    for (const auto& [name, bytes] : c.there) write_file(home / name, bytes);
    PreparedDir r = prepare_program_dir(home, share);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.created);
    EXPECT_EQ(read_file(home / "COLOUR.SET"), "colours");
    EXPECT_EQ(read_file(home / "PRINT.SET"), "codes");
    EXPECT_TRUE(fs::is_directory(home / "drives" / "C"));
    // The default printer.out appears only where the user brought no platform.cfg.
    EXPECT_EQ(PlatformConfig::load(home / "platform.cfg").printer(), c.printer);
    for (const auto& [name, bytes] : c.there) EXPECT_EQ(read_file(home / name), bytes) << name;
    for (const auto& e : fs::directory_iterator(home))
      EXPECT_EQ(e.path().filename().string().find("new~"), std::string::npos) << e.path();
  }
}

TEST_F(ProgramDirTest, FailedFirstStartsLeaveNothingBehind) {
  struct Case {
    const char* name;
    fs::path dir, share;
    const char* says;
  } cases[] = {
      {"no shipped files", home, tmp / "missing", "program files"},
      {"empty shipped dir", home, tmp / "data", "program files"},
      {"a file in the way", tmp / "share" / "COLOUR.SET", share, "not a directory"},
      {"no directory at all", fs::path(), share, "VELLIX_HOME"},
  };
  // This directory is both the empty shipped directory of the second case and the parent of home,
  // so the last check also sees anything left beside home.
  fs::create_directories(tmp / "data");
  for (const auto& c : cases) {
    PreparedDir r = prepare_program_dir(c.dir, c.share);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.name << ": " << r.error;
  }
  EXPECT_FALSE(fs::exists(home));
  EXPECT_TRUE(fs::is_empty(tmp / "data"));
}

TEST(ProgramDirPath, FromTheEnvironment) {
  struct Case {
    // nullptr leaves the variable unset, while "" sets it to nothing; both fall through to the
    // next choice, as does a relative XDG path.
    const char *vellix_home, *xdg, *home;
    std::string want;
  } cases[] = {
      {"/v/h", "/x", "/u", "/v/h"},
      {nullptr, "/x", "/u", "/x/vellix"},
      {"", "/x", "/u", "/x/vellix"},
      {nullptr, "relative", "/u", "/u/.local/share/vellix"},
      {nullptr, nullptr, "/u", "/u/.local/share/vellix"},
  };
  // setenv() needs a real string, so a null value has to go to unsetenv().
  auto set = [](const char* name, const char* v) { v ? setenv(name, v, 1) : unsetenv(name); };
  // Copied, because the pointer from getenv() may not outlast the setenv() calls below.
  std::string saved_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  for (const auto& c : cases) {
    set("VELLIX_HOME", c.vellix_home);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(program_dir_path(), c.want);
  }
  unsetenv("VELLIX_HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", saved_home.c_str(), 1);

  setenv("VELLIX_SHARE", "/somewhere/share", 1);
  EXPECT_EQ(shipped_files_dir(), "/somewhere/share");
  unsetenv("VELLIX_SHARE");
  EXPECT_EQ(shipped_files_dir().filename(), "vellix");
}

TEST(ProgramLock, SecondHolderIsRefusedUntilTheFirstEnds) {
  TempDir dir;
  {
    ProgramLock first(dir.path());
    ASSERT_EQ(first.status(), ProgramLock::Status::Held) << first.error();
    // Two objects in one process must exclude each other too. Locks owned by the process, as
    // fcntl() record locks are, would let the second one in.
    ProgramLock second(dir.path());
    EXPECT_EQ(second.status(), ProgramLock::Status::InUse);
    // Another process sees it the same way.
    pid_t pid = fork();
    // Leaving by _exit keeps the destructor of the inherited first from running in the child.
    if (pid == 0) _exit(ProgramLock(dir.path()).status() == ProgramLock::Status::InUse ? 0 : 1);
    int status;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ProgramLock again(dir.path());
  EXPECT_EQ(again.status(), ProgramLock::Status::Held);
}

// The lock beside the catalogue tables: held by one holder at a time; on a
// medium that cannot be written, a lock file already there still locks (a
// read-only descriptor does), and none there is a failure that says why.
TEST(FileLock, OneHolderAtATimeAlsoOnAReadOnlyMedium) {
  TempDir tmp;
  {
    FileLock first(tmp / ".VOSKS.lock");
    ASSERT_EQ(first.status(), FileLock::Status::Held) << first.error();
    EXPECT_EQ(FileLock(tmp / ".VOSKS.lock").status(), FileLock::Status::InUse);
    EXPECT_EQ(FileLock(tmp / ".OTHER.lock").status(), FileLock::Status::Held) << "another catalogue";
  }
  fs::path ro = tmp / "ro";
  fs::create_directory(ro);
  // Made now, since the child cannot create files in ro.
  write_file(ro / ".VOSKS.lock", "");
  chmod(tmp.path().c_str(), 0755);
  chmod(ro.c_str(), 0555);
  pid_t pid = fork();
  if (pid == 0) {
    // Permissions do not bind root, so the child gives it up; this cannot be undone, hence the
    // fork. Status 3 tells a failed change of user from a failed check, which gives 1.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    FileLock there(ro / ".VOSKS.lock");
    FileLock again(ro / ".VOSKS.lock");
    FileLock missing(ro / ".NONE.lock");
    bool ok = there.status() == FileLock::Status::Held && again.status() == FileLock::Status::InUse &&
              missing.status() == FileLock::Status::Failed && missing.error().find("permission denied") != std::string::npos;
    _exit(ok ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
  // Entries in ro can be deleted by an ordinary user only once it is writable again.
  chmod(ro.c_str(), 0755);
}

// Readers share the lock and leave no file behind; a holder alone keeps
// them out, and the waiting kinds wait for whoever holds it.
TEST(FileLock, SharedBesideSharedWaitingForTheExclusive) {
  TempDir tmp;
  const fs::path file = tmp / "change.lock";
  EXPECT_EQ(FileLock(file, FileLock::Kind::Shared).status(), FileLock::Status::Missing);
  // Even the waiting kind returns at once when there is no file: it waits for a holder, not for
  // the file to appear.
  EXPECT_EQ(FileLock(file, FileLock::Kind::SharedWaiting).status(), FileLock::Status::Missing);
  EXPECT_FALSE(fs::exists(file)) << "a reader makes no file";
  {
    FileLock writer(file, FileLock::Kind::ExclusiveWaiting);
    ASSERT_EQ(writer.status(), FileLock::Status::Held) << writer.error();
    EXPECT_EQ(FileLock(file, FileLock::Kind::Shared).status(), FileLock::Status::InUse);
  }
  {
    // Held rather than Missing: the file the writer made stays after its lock is gone.
    FileLock reader(file, FileLock::Kind::Shared), other(file, FileLock::Kind::Shared);
    EXPECT_EQ(reader.status(), FileLock::Status::Held);
    EXPECT_EQ(other.status(), FileLock::Status::Held);
    EXPECT_EQ(FileLock(file, FileLock::Kind::Exclusive).status(), FileLock::Status::InUse);
  }
  // Each waiting kind gets the lock once the holder lets go: a child holds
  // it for 300 ms, and the wait lasts until then.
  for (FileLock::Kind waiting : {FileLock::Kind::ExclusiveWaiting, FileLock::Kind::SharedWaiting}) {
    // The pipe is the start signal. The child writes to it only after taking the lock; without it
    // the parent could get there first and never have to wait.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
      FileLock held(file, FileLock::Kind::Exclusive);
      if (write(ready[1], "x", 1) != 1) _exit(3);
      usleep(300'000);
      // The destructor of held does not run; the lock goes when the ending process has its
      // descriptors closed.
      _exit(held.status() == FileLock::Status::Held ? 0 : 1);
    }
    char x;
    ASSERT_EQ(read(ready[0], &x, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    FileLock lock(file, waiting);
    EXPECT_EQ(lock.status(), FileLock::Status::Held);
    // The clock starts after the byte is read, a little into the child's 300 ms, so 200 ms leaves
    // room for slow scheduling and still proves a wait.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
    close(ready[1]);
  }
}

TEST(ProgramLock, ReadOnlyDirectoriesGiveAClearError) {
  TempDir tmp;
  fs::path ro = tmp / "ro";
  fs::create_directory(ro);
  chmod(tmp.path().c_str(), 0755);
  chmod(ro.c_str(), 0555);
  // Permissions do not hold for root: the check runs as an ordinary user.
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    ProgramLock lock(ro);
    // Failed, not InUse: a directory that cannot be written must not look like a program already
    // running.
    bool lock_ok = lock.status() == ProgramLock::Status::Failed && lock.error().find("read-only") != std::string::npos;
    // The shipped directory given here holds no files either, yet the error is about creating, so
    // that failure is the one reported.
    PreparedDir made = prepare_program_dir(ro / "vellix", tmp.path());
    bool made_ok = !made.ok && made.error.find("cannot create") != std::string::npos;
    _exit(lock_ok && made_ok ? 0 : 1);
  }
  int status;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
  chmod(ro.c_str(), 0755);
}

}  // namespace
