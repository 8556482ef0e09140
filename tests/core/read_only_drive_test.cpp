// A data drive that cannot be written: a tmpfs of the test's own mounted
// read-only over drive C. Nothing is read from a disk that could not be
// stored, and a journal a killed run left there keeps the catalogue
// readable, not the program from starting, until the drive can be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "platform/keys.h"
#include "startup_fixture.h"

namespace {

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

const std::string kRefused = "The Catalog On Drive C: Can Not Be Written!";

// Drive C of the fixture on a tmpfs of its own, with a catalogue of two disks.
struct ReadOnlyDrive : ::testing::Test, ProgramDirFixture {
  std::unique_ptr<testing_support::TmpfsMount> medium;
  int reads = 0;  // how often the read of a disk was entered

  void SetUp() override {
    medium = std::make_unique<testing_support::TmpfsMount>(dir / "drives/C");
    if (!medium->mounted()) GTEST_SKIP() << medium->why_not();
    make_data_files(2);
    set_setting("FILL", xbase::Value::number(2));
    st().ADD = [this](core::State&) {
      ++reads;
      return false;
    };
  }
  void TearDown() override {
    state.reset();  // the tables and the lock let go of the medium
    medium.reset();
  }
  fs::path disks() const { return dir / "drives/C/VOSKS.dat"; }
};

TEST_F(ReadOnlyDrive, NothingIsReadFromADiskThatCouldNotBeStored) {
  const std::string before = testing_support::read_file(disks());
  ASSERT_TRUE(medium->set_read_only(true));
  con.script({key::Enter, 'A', key::Enter});
  EXPECT_EQ(run(), -1);
  int refused = wait_showing(11, 18, kRefused);
  ASSERT_GE(refused, 0);
  EXPECT_EQ(at_wait(refused, 12, 28, 24), "{Returning To Main Menu}");
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(wait_showing(11, 31, "Insert Vosk In A:"), -1) << "not even asked for the disk";
  EXPECT_EQ(row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(testing_support::read_file(disks()), before);

  // Writable again: the read goes ahead.
  ASSERT_TRUE(medium->set_read_only(false));
  EXPECT_TRUE(core::catalog_writable(st()));
}

// Killed inside a change; the drive is read-only at the next start.
TEST_F(ReadOnlyDrive, AJournalThatWaitsKeepsTheCatalogueReadable) {
  const std::string before = testing_support::read_file(disks());
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    try {
      core::set_file_names(st(), "VOSKS");
      core::open_catalog_tables(st());
      auto* change = new core::CatalogChange(st());  // never committed: the process ends inside it
      (void)change;
      st().ws.area(core::Area::Disks).append_record({{"TITLE", xbase::Value::text("HALF")}});
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(dir / "CHANGE.JNL"));
  ASSERT_TRUE(medium->set_read_only(true));

  con.script({key::Enter, 'A', key::Enter});
  EXPECT_EQ(run(), -1) << "the program starts";
  EXPECT_TRUE(st().journal_waits);
  EXPECT_EQ(row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(row(19, 2, 14), "Vosks:       2");
  EXPECT_TRUE(st().ws.area(core::Area::Disks).is_open()) << "the catalogue is there to be read";
  EXPECT_GE(wait_showing(11, 18, kRefused), 0) << "changes are refused";
  EXPECT_EQ(reads, 0);
  EXPECT_TRUE(fs::exists(dir / "CHANGE.JNL"));

  // Once the drive can be written the journal is applied.
  ASSERT_TRUE(medium->set_read_only(false));
  con.script({'A', key::Enter});  // Add, and a key at the insert prompt
  EXPECT_THROW(core::main_menu(st()), testing_support::ScriptEnded);
  EXPECT_EQ(reads, 1);
  EXPECT_FALSE(st().journal_waits);
  EXPECT_FALSE(fs::exists(dir / "CHANGE.JNL"));
  EXPECT_EQ(records(disks()), 2u);
  EXPECT_EQ(testing_support::read_file(disks()), before);
}

}  // namespace
