#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "catalog_change_fixture.h"
#include "support/journal_frames.h"
#include "platform/keys.h"
#include "xbase/errors.h"

namespace fs = std::filesystem;

namespace {

struct CatalogChangeTest : ::testing::Test, core_test::CatalogChangeFixture {};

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

// A journal damaged before its end (here the disk table's before-image,
// a media fault) is put right as far as it checks; the start says what it
// could not put right, keeps the journal aside and goes on, and the next
// start meets no journal.
TEST_F(CatalogChangeTest, StartUpTellsWhatADamagedJournalCouldNotPutRight) {
  make_data_files(2);
  const std::string old_lines = testing_support::read_file(lines);
  ASSERT_EQ(testing_support::exit_status_in_child([&] {
              open_catalog();
              auto* c = new core::CatalogChange(st());  // never destroyed: the process dies inside the change
              (void)c;
              change();
              _exit(9);
            }),
            9);
  std::string bytes = testing_support::read_file(journal);
  const testing_support::JournalFrame image = testing_support::journal_frame(bytes, 'I', 1);
  bytes[image.at + image.size - 8] ^= 0x01;  // inside disk 2's record
  testing_support::write_file(journal, bytes);
  con.script({platform::key::Enter, platform::key::Enter});  // the note, the splash
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(at_wait(0, 11, 0, 80).find("Records 1-2 Of C:VOSKS.dat Could Not Be Put Right"), 15u)
      << at_wait(0, 11, 0, 80);
  EXPECT_EQ(at_wait(0, 12, 11, 58), "{The Change Journal Was Damaged; It Is Kept As CHANGE.BAD}");
  EXPECT_EQ(at_wait(0, 24, 0, 28), "Press any key to continue...");
  EXPECT_EQ(row(1, 4, 8), "}Vellix{");
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(testing_support::read_file(dir / "CHANGE.BAD"), bytes);
  // The line table was put back; the disk table only got its count back,
  // disk 1 stays deleted as the change left it.
  EXPECT_EQ(testing_support::read_file(lines), old_lines);
  xbase::DbfTable disk_table(disks);
  EXPECT_EQ(disk_table.record_count(), 2u);
  EXPECT_EQ(disk_table.record(1)[0], '*');

  core_test::ProgramDirFixture again;
  fs::remove_all(again.dir);
  fs::copy(dir, again.dir, fs::copy_options::recursive);
  again.con.script({platform::key::Enter});  // the splash
  EXPECT_EQ(again.run(), -1);
  EXPECT_EQ(again.at_wait(0, 11, 0, 80).find("Could Not Be Put Right"), std::string::npos);
  EXPECT_EQ(again.row(1, 4, 8), "}Vellix{");
}

}  // namespace
