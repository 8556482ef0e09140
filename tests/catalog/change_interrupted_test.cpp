// A re-read or an erase killed at each step of its change: after the
// next start's recovery the catalogue holds the disk's old state or its
// whole new one, never a mix, and its indexes find every line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/change_disk.h"
#include "catalog/erase_disk.h"
#include "catalog/reread_disk.h"
#include "change_fixture.h"
#include "core/catalog_change.h"
#include "core/settings_table.h"
#include "support/ntx_walk.h"
#include "xbase/journal.h"
#include "xbase/ntx_index.h"

namespace {

namespace fs = std::filesystem;
using catalog_test::ChangeFixture;
using catalog_test::file_line;
namespace k = platform::key;

struct Kill {
  const char* point;  // where the journal's test hook stops the run
  int nth;            // the how-many-th time the point is reached
  bool done;          // the change is whole after recovery
};

const std::vector<Kill> kKills = {
    {"table enlisted", 1, false},        {"table enlisted", 2, false},       {"table enlisted", 3, false},
    {"before-image written", 1, false},  {"tables flushed", 1, false},       {"commit marker written", 1, true},
    {"pack done", 1, true},
};

// Runs `change` in a child that dies at the kill point, then recovers as
// the next start would.
void killed_at(ChangeFixture& f, const Kill& kill, const std::function<void()>& change) {
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int seen = 0;
    xbase::Journal::set_test_hook([&](const char* point) {
      if (std::strcmp(point, kill.point) == 0 && ++seen == kill.nth) _exit(0);
    });
    change();
    _exit(1);  // the kill point was never reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child never reached " << kill.point;
  f.st.ws.area(core::Area::FileLines).close();
  f.st.ws.area(core::Area::Disks).close();
  core::recover_catalog_change(f.st);
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
}

struct Interrupted : ChangeFixture {
  Interrupted() {
    add({{"   1", "ONE", 1, 4}, {"   2", "TWO", 2, 6}, {"   3", "THREE", 3, 5}});
    core::store_setting(st, core::SettingField::DiskCount, st.FILL);
    core::open_catalog_tables(st);
  }
};

std::string where(const Kill& kill) { return std::string(kill.point) + " #" + std::to_string(kill.nth); }

TEST(ChangeInterrupted, ARereadKilledAtAnyStepLosesNoLine) {
  catalog::RereadResult result;
  result.count = 2;
  for (int n = 1; n <= 3; ++n) result.lines.push_back(file_line(n, "fresh " + std::to_string(n)));
  result.space_summary = "NEW SUMMARY";
  result.free_bytes = 12345;

  for (const Kill& kill : kKills) {
    Interrupted f;
    const auto one = f.lines(1), two = f.lines(2), three = f.lines(3);
    killed_at(f, kill, [&] { catalog::store_reread(f.st, result); });
    EXPECT_EQ(f.lines(2), kill.done ? result.lines : two) << where(kill);
    EXPECT_EQ(f.lines(1), one) << where(kill);
    EXPECT_EQ(f.lines(3), three) << where(kill);
    EXPECT_EQ(f.line_records(), kill.done ? 4u + 3u + 5u : 4u + 6u + 5u) << where(kill);
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 3u);
    EXPECT_EQ(disks[1].FREE, catalog::fit(kill.done ? "NEW SUMMARY" : "OLD SUMMARY", 70)) << where(kill);
    EXPECT_EQ(disks[1].FREEZ, kill.done ? 12345 : 1);
    EXPECT_EQ(disks[1].TITLE, catalog::fit("TWO", 21));
    EXPECT_EQ(disks[0].FREE, catalog::fit("OLD SUMMARY", 70));
  }
}

TEST(ChangeInterrupted, AnEraseKilledAtAnyStepTakesTheDiskAndItsLinesTogether) {
  for (const Kill& kill : kKills) {
    Interrupted f;
    const auto one = f.lines(1), two = f.lines(2), three = f.lines(3);
    killed_at(f, kill, [&] { catalog::erase_disk(f.st, 2); });
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), kill.done ? 2u : 3u) << where(kill);
    EXPECT_EQ(disks[0].COUNT, 1);
    EXPECT_EQ(disks.back().COUNT, 3);
    EXPECT_EQ(f.lines(2), kill.done ? std::vector<std::string>{} : two) << where(kill);
    EXPECT_EQ(f.lines(1), one) << where(kill);
    EXPECT_EQ(f.lines(3), three) << where(kill);
    EXPECT_EQ(f.line_records(), kill.done ? 9u : 15u) << where(kill);
    EXPECT_EQ(f.stored_fill(), kill.done ? 2 : 3) << where(kill) << ": the count goes with the disk";
  }
}

// A title typed on the supplemental screen, under an index on TITLE: the
// disk's key leaves one place in the index and enters another. Killed at
// any step, the disk is found by its old title or its new one.
TEST(ChangeInterrupted, ASupplementalChangeKilledAtAnyStepKeepsTheDiskInItsIndex) {
  for (const Kill& kill : kKills) {
    if (std::strcmp(kill.point, "pack done") == 0) continue;  // nothing to pack
    ChangeFixture f("TITLE");
    f.add({{"   1", "BETA", 1, 1}, {"   2", "DELTA", 2, 1}, {"   3", "GAMMA", 3, 1}});
    killed_at(f, kill, [&] { f.run(catalog::UPDATE, {k::Enter, 'S', 'Z', k::PgDn}); });
    xbase::Workspace ws;
    xbase::WorkArea& disks = ws.area(core::Area::Disks);
    disks.use(f.files.disks, {f.files.disks_index});
    EXPECT_EQ(testing_support::ntx_entries(f.files.disks_index), 3u) << where(kill);
    const std::string title = kill.done ? "ZETA" : "BETA";
    EXPECT_TRUE(disks.seek(xbase::Value::text(title))) << where(kill) << ": " << title;
    EXPECT_EQ(disks.value("COUNT").number(), 1) << where(kill);
  }
}

// After a whole change the disk index seeks every disk left, and no work
// file of the change stays behind.
TEST(ChangeInterrupted, IndexesMatchTheirTablesAfterAWholeChange) {
  Interrupted f;
  catalog::erase_disk(f.st, 1);
  xbase::WorkArea& disks = f.st.ws.area(core::Area::Disks);
  for (const char* tnum : {"   2", "   3"}) EXPECT_TRUE(disks.seek(xbase::Value::text(tnum))) << tnum;
  EXPECT_FALSE(disks.seek(xbase::Value::text("   1")));
  for (const auto& e : fs::directory_iterator(f.drive_c))
    EXPECT_EQ(e.path().string().find("~"), std::string::npos) << "left behind: " << e.path();
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
}

}  // namespace
