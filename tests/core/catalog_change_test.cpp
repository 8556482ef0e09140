#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "core/catalog_change.h"
#include "core/state.h"
#include "startup_fixture.h"
#include "xbase/errors.h"

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;

namespace {

struct CatalogChangeTest : ::testing::Test, ProgramDirFixture {
  fs::path disks = dir / "drives/C/VOSKS.dat", lines = dir / "drives/C/FOSKS.dat";
  fs::path journal = dir / core::kChangeJournal;

  void open_catalog() {
    st().ws.area(core::Area::FileLines).use(lines, {dir / "drives/C/FOSKS.NTX"});
    st().ws.area(core::Area::Disks).use(disks, {dir / "drives/C/VOSKS.NTX"});
  }
  // A disk of COUNT 3 with one line, and disk 1 with its line deleted.
  void change() {
    xbase::WorkArea& l = st().ws.area(core::Area::FileLines);
    xbase::WorkArea& d = st().ws.area(core::Area::Disks);
    d.append_blank();
    d.replace("COUNT", xbase::Value::number(3));
    l.append_blank();
    l.replace("COUNT", xbase::Value::number(3));
    d.go_to(1);
    d.delete_record();
    l.go_to(1);
    l.delete_record();
  }
};

// Whole or nothing through the catalogue's areas: a change left without
// commit() is undone and the areas see the old tables; a committed one
// stays; no journal is left behind either way.
TEST_F(CatalogChangeTest, CommitKeepsAndLeavingUndoes) {
  make_data_files(2);
  const std::string old_disks = testing_support::read_file(disks), old_lines = testing_support::read_file(lines);
  open_catalog();
  const std::string old_settings = testing_support::read_file(dir / "COLOUR.SET");
  {
    core::CatalogChange c(st());
    change();
    c.store_counters(5, 9);
  }
  EXPECT_EQ(testing_support::read_file(dir / "COLOUR.SET"), old_settings) << "the counters go back with the disks";
  EXPECT_EQ(st().FILL, 0);
  EXPECT_EQ(st().USED, 0);
  EXPECT_EQ(testing_support::read_file(disks), old_disks);
  EXPECT_EQ(testing_support::read_file(lines), old_lines);
  EXPECT_EQ(st().ws.area(core::Area::Disks).lastrec(), 2u);
  EXPECT_FALSE(st().ws.area(core::Area::Disks).deleted());
  EXPECT_FALSE(fs::exists(journal));
  {
    core::CatalogChange c(st());
    change();
    c.store_counters(5, 9);
    c.commit();
  }
  EXPECT_EQ(setting("FILL"), "      5");
  EXPECT_EQ(setting("USET"), "      9");
  EXPECT_EQ(st().FILL, 5);
  EXPECT_EQ(st().USED, 9);
  EXPECT_EQ(records(disks), 3u);
  EXPECT_EQ(records(lines), 3u);
  EXPECT_FALSE(fs::exists(journal));
}

TEST_F(CatalogChangeTest, RefusedWithoutTheCatalogueOpen) {
  make_data_files(1);
  st().ws.area(core::Area::Disks).use(disks);
  EXPECT_THROW(core::CatalogChange{st()}, xbase::Error);
  EXPECT_FALSE(fs::exists(journal));
}

// A run killed inside a change: the next start undoes it before it opens
// anything.
TEST_F(CatalogChangeTest, StartUpUndoesAKilledChange) {
  make_data_files(2);
  const std::string old_disks = testing_support::read_file(disks), old_lines = testing_support::read_file(lines);
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    open_catalog();
    auto* c = new core::CatalogChange(st());  // never destroyed: the process dies inside the change
    (void)c;
    change();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(journal));
  ASSERT_NE(testing_support::read_file(disks), old_disks);
  run();  // the script is empty: start-up stops at its first key wait
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(testing_support::read_file(disks), old_disks);
  EXPECT_EQ(testing_support::read_file(lines), old_lines);
}

}  // namespace
