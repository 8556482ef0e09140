// A data drive without room: a tmpfs of the test's own over drive C,
// filled up but for a little. A change a killed run left there is put right
// at the next start though there is no room for a second copy of an index;
// a change that can only be finished with room (a pack writes a new table)
// waits for it, saying how much, while the catalogue is read as it stands.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog_generator.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "platform/keys.h"
#include "startup_fixture.h"
#include "support/ntx_walk.h"
#include "xbase/errors.h"

namespace {

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

constexpr uint32_t kDisks = 40, kLinesPerDisk = 500;

struct FullDrive : ::testing::Test, ProgramDirFixture {
  std::unique_ptr<testing_support::TmpfsMount> medium;
  fs::path c = dir / "drives/C";

  void SetUp() override {
    medium = std::make_unique<testing_support::TmpfsMount>(c, 8ul << 20);
    if (!medium->mounted()) GTEST_SKIP() << medium->why_not();
    set_setting("DAT", "C");
    bench::generate_catalog(c, "VOSKS", kDisks, kLinesPerDisk);
    set_setting("FILL", xbase::Value::number(kDisks));
    set_setting("USET", xbase::Value::number(kDisks + 1));
    st().ADD = [](core::State&) { return false; };
  }
  void TearDown() override {
    state.reset();  // the tables and the lock let go of the medium
    medium.reset();
  }
  void leave_free(uint64_t free) { ASSERT_TRUE(medium->fill_but(free)); }
  // `change` in a child that ends inside it (killed, as far as the files
  // can tell); true when it got that far.
  bool run_and_end_inside(const std::function<void(core::State&)>& change) {
    const int status = testing_support::exit_status_in_child([&] {
      core::set_file_names(st(), "VOSKS");
      st().DD = "C";
      core::open_catalog_tables(st());
      change(st());
    });
    return status == 0 && fs::exists(dir / "CHANGE.JNL");
  }
  bool left_over() const {
    for (const auto& e : fs::directory_iterator(c))
      if (e.path().filename().string().ends_with(".new~")) return true;
    return false;
  }
};

// Lines appended until the drive was full, then the program killed: the
// next start cuts the table back and builds its index over the old one.
TEST_F(FullDrive, AChangeThatFilledTheDriveIsUndoneAtTheNextStart) {
  const std::string lines_before = testing_support::read_file(c / "FOSKS.dat");
  leave_free(32 << 10);
  ASSERT_TRUE(run_and_end_inside([](core::State& st) {
    new core::CatalogChange(st);  // never committed: the process ends inside it
    xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
    try {
      for (;;) lines.append_record({{"L1", xbase::Value::text("X.TXT")}, {"COUNT", xbase::Value::number(1)}});
    } catch (const xbase::NoRoomError&) {
    }
  }));
  con.script({key::Enter});
  EXPECT_EQ(run(), -1) << row(0);
  EXPECT_EQ(row(1, 4, 8), "}Vellix{");
  EXPECT_FALSE(st().journal_waits);
  EXPECT_FALSE(fs::exists(dir / "CHANGE.JNL"));
  EXPECT_EQ(testing_support::read_file(c / "FOSKS.dat"), lines_before);
  EXPECT_EQ(testing_support::ntx_entries(c / "FOSKS.NTX"), kDisks * kLinesPerDisk);
  EXPECT_FALSE(left_over());
}

// A disk's lines erased and the change committed, then the pack that had
// waited for the commit found no room for the packed table: it waits, the
// catalogue is read as it stands, changes are refused saying how much room
// is wanted, and once there is room the pack is done.
TEST_F(FullDrive, APackWithoutRoomWaitsForItAndSaysHowMuch) {
  leave_free(32 << 10);
  ASSERT_TRUE(run_and_end_inside([](core::State& st) {
    core::CatalogChange change(st);
    xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
    lines.go_to(1);
    lines.delete_record();
    lines.pack();
    try {
      change.commit();
    } catch (const xbase::NoRoomError&) {
      _exit(0);  // the marker is written: the next start finishes it
    }
    _exit(3);
  }));
  con.script({key::Enter, key::Enter, 'A', key::Enter});  // the note, the splash, Add, its refusal
  EXPECT_EQ(run(), -1) << row(0);
  EXPECT_TRUE(st().journal_waits);
  const std::string note = at_wait(0, 11, 4, 72);
  EXPECT_NE(note.find("The Catalog On Drive C: Needs "), std::string::npos) << note;
  EXPECT_NE(note.find(" Bytes More Room!"), std::string::npos) << note;
  EXPECT_NE(at_wait(0, 12, 4, 72).find("{The Last Change Waits For It: Until Then The Catalog Is Only Read}"),
            std::string::npos);
  EXPECT_EQ(at_wait(1, 24, 0, 28), "Press any key to continue...");  // the splash after the note
  EXPECT_EQ(row(19, 2, 14), "Vosks:      40");
  EXPECT_TRUE(st().ws.area(core::Area::FileLines).is_open()) << "the catalogue is there to be read";
  EXPECT_EQ(at_wait(3, 11, 4, 72), note) << "Add is refused with the room it wants";
  EXPECT_EQ(records(c / "FOSKS.dat"), kDisks * kLinesPerDisk);

  // Room made: the next change tried finishes the pack first.
  fs::remove(c / "filler");
  con.script({'A'});  // to the insert prompt
  EXPECT_THROW(core::main_menu(st()), testing_support::ScriptEnded);
  EXPECT_FALSE(st().journal_waits);
  EXPECT_FALSE(fs::exists(dir / "CHANGE.JNL"));
  EXPECT_EQ(records(c / "FOSKS.dat"), kDisks * kLinesPerDisk - 1);
  EXPECT_EQ(testing_support::ntx_entries(c / "FOSKS.NTX"), kDisks * kLinesPerDisk - 1);
}

}  // namespace
