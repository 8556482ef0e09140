// Reading the catalogue from outside the full-screen program: where the
// settings say it is, and one whole state of it while a change is made,
// cut short or finished, with nothing of it written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>

#include "catalog_change_fixture.h"
#include "core/catalog_reading.h"
#include "core/line_columns.h"
#include "xbase/errors.h"

namespace fs = std::filesystem;
using testing_support::read_file;

namespace {

struct CatalogReadingTest : ::testing::Test, core_test::CatalogChangeFixture {
  // The COUNTs of the live records of an area, in record order.
  static std::vector<long> counts(xbase::WorkArea& area) {
    std::vector<long> seen;
    for (area.go_top(); !area.eof(); area.skip()) seen.push_back(static_cast<long>(area.value("COUNT").number()));
    return seen;
  }
  // Every file of the catalogue and the program directory, as it is now.
  std::map<fs::path, std::string> files() {
    std::map<fs::path, std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) all[entry.path()] = read_file(entry.path());
    return all;
  }
};

TEST_F(CatalogReadingTest, TheSettingsNameTheCatalogue) {
  make_data_files(1);
  core::CatalogLocation where = core::catalogue_of(dir);
  EXPECT_EQ(where.disks, disks);
  EXPECT_EQ(where.lines, lines);
  EXPECT_EQ(where.program_dir, dir);
  fs::rename(lines, dir / "drives/C/fosks.DAT");
  where = core::catalogue_at(dir / "drives/C/VOSKS.dat", dir);
  EXPECT_EQ(where.lines, dir / "drives/C/fosks.DAT") << "found whatever its case";

  // What cannot be read is said naming the file.
  struct Case {
    const char* dat;
    const char* fname;
    const char* said;
  };
  for (const Case& c : {Case{"Z", "VOSKS", "No catalogue yet"}, Case{"C", "..\\X", "no catalogue a file can hold"},
                        Case{"C", "NONE", "Cannot open file"}, Case{"Q", "VOSKS", "Invalid drive Q:"}}) {
    set_setting("DAT", c.dat);
    set_setting("FNAME", c.fname);
    try {
      core::catalogue_of(dir);
      ADD_FAILURE() << c.said;
    } catch (const xbase::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
      EXPECT_FALSE(e.name().empty()) << e.what();
    }
  }
}

// A run killed in the middle of a change leaves its journal: a reading
// sees the tables as they were before it, says so, and writes nothing
// (the journal is still there for the next start to undo).
TEST_F(CatalogReadingTest, AChangeCutShortIsReadAsBefore) {
  make_data_files(2);
  const int status = testing_support::exit_status_in_child([&] {
    open_catalog();
    auto* c = new core::CatalogChange(st());  // never destroyed: the process dies inside the change
    (void)c;
    change();
    _exit(9);
  });
  ASSERT_EQ(status, 9);
  ASSERT_TRUE(fs::exists(journal));
  const std::map<fs::path, std::string> before = files();
  {
    xbase::Workspace ws;
    core::CatalogReading reading(core::catalogue_of(dir), ws);
    EXPECT_NE(reading.notice().find("cut short"), std::string::npos) << reading.notice();
    EXPECT_NE(reading.notice().find(journal.string()), std::string::npos) << reading.notice();
    EXPECT_EQ(counts(reading.disks()), (std::vector<long>{1, 2}));
    EXPECT_EQ(counts(reading.lines()), (std::vector<long>{1, 2}));
    EXPECT_EQ(reading.lines().count(), 2u);
  }
  EXPECT_EQ(files(), before);
}

// A change in progress is waited for; the reading then sees it whole, and
// a change waits for a reading that is still going on.
TEST_F(CatalogReadingTest, AChangeAndAReadingWaitForEachOther) {
  make_data_files(2);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    try {
      open_catalog();
      core::CatalogChange c(st());
      change();
      if (write(ready[1], "x", 1) != 1) _exit(3);
      usleep(300'000);
      c.commit();
    } catch (const std::exception& e) {
      fprintf(stderr, "child: %s\n", e.what());
      _exit(2);
    }
    _exit(0);
  }
  char x;
  ASSERT_EQ(read(ready[0], &x, 1), 1);
  // The second change's process is started now, before the reading takes
  // its lock (a process forked later would share the lock's descriptor);
  // it begins its change when told to.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t writer = fork();
  if (writer == 0) {
    try {
      if (read(go[0], &x, 1) != 1) _exit(3);
      open_catalog();
      core::CatalogChange c(st());
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  bool waited = false;
  xbase::Workspace ws;
  std::optional<core::CatalogReading> reading;
  reading.emplace(core::catalogue_of(dir), ws, [&] { waited = true; });
  EXPECT_TRUE(waited);
  EXPECT_TRUE(reading->notice().empty());
  EXPECT_EQ(counts(reading->disks()), (std::vector<long>{2, 3}));
  EXPECT_EQ(counts(reading->lines()), (std::vector<long>{2, 3}));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // Now the reading holds the lock: the second change waits for it.
  ASSERT_EQ(write(go[1], "x", 1), 1);
  usleep(300'000);
  EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the change waits while the reading lives";
  reading.reset();
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

// The columns of a stored file line, as every reader takes them.
TEST(LineColumns, NameSizeDateDescription) {
  struct Case {
    const char* line;
    const char* name;
    const char* size;
    const char* date;
    const char* description;
    bool folder;
  };
  //                   1         2         3         4
  //          123456789012345678901234567890123456789012
  const Case cases[] = {
      {"PKZIP.EXE      42,166  12-31-93 Packs files", "PKZIP.EXE", "42,166", "12-31-93", "Packs files", false},
      {"README.TXT        300   7-14-93  starts with a blank   ", "README.TXT", "300", "7-14-93",
       " starts with a blank", false},
      {"GAMES   <DIR>           1-05-94", "GAMES", "<DIR>", "1-05-94", "", true},
      {"BIG.ISO      1234567K   2-02-25", "BIG.ISO", "1234567K", "2-02-25", "", false},
      {"CUT.TX", "CUT.TX", "", "", "", false},
      {"\\PHOTOS\\2019\\      ", "\\PHOTOS\\2019\\", "", "", "", true},  // a folder line: its path
      {"", "", "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const core::LineColumns got = core::line_columns(c.line);
    EXPECT_EQ(got.name, c.name);
    EXPECT_EQ(got.size, c.size);
    EXPECT_EQ(got.date, c.date);
    EXPECT_EQ(got.description, c.description);
    EXPECT_EQ(got.folder, c.folder);
  }
}

}  // namespace
