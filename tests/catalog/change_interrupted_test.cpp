// A re-read or an erase killed at each step of its change: after the
// next start's recovery the catalogue holds the disk's old state or its
// whole new one, never a mix, and its indexes find every line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "catalog/erase_disk.h"
#include "catalog/reread_disk.h"
#include "catalog/table_rewrite.h"
#include "change_fixture.h"

namespace {

namespace fs = std::filesystem;
using catalog::RewriteStep;
using catalog_test::ChangeFixture;
using catalog_test::file_line;

struct Kill {
  RewriteStep step;
  int nth;  // the how-many-th time the step is reached
  bool done;  // the change is whole after recovery
};

// Every point at which a run can be stopped between two writes of the change.
const std::vector<Kill> kKills = {
    {RewriteStep::CopiesWritten, 1, false},  {RewriteStep::ManifestWritten, 1, true},
    {RewriteStep::TableRenamed, 1, true},     {RewriteStep::TableRenamed, 2, true},
    {RewriteStep::TableRenamed, 3, true},     {RewriteStep::TableRenamed, 4, true},
    {RewriteStep::ManifestRemoved, 1, true},
};

// Runs `change` in a child that dies at the kill point, then recovers as
// the next start would.
void killed_at(ChangeFixture& f, const Kill& kill, const std::function<void(std::function<void(RewriteStep)>)>& change) {
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int seen = 0;
    change([&](RewriteStep s) {
      if (s == kill.step && ++seen == kill.nth) _exit(0);
    });
    _exit(1);  // the kill point was never reached
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the child never reached its kill point";
  f.st.ws.area(2).close();
  f.st.ws.area(3).close();
  catalog::recover_unfinished_rewrite(f.st);
  EXPECT_FALSE(fs::exists(f.home / catalog::kRewriteManifest));
}

struct Interrupted : ChangeFixture {
  Interrupted() {
    add({{"   1", "ONE", 1, 4}, {"   2", "TWO", 2, 6}, {"   3", "THREE", 3, 5}});
    core::open_catalog_tables(st);
  }
};

TEST(ChangeInterrupted, ARereadKilledAtAnyStepLosesNoLine) {
  catalog::RereadResult result;
  result.FILME = 2;
  for (int n = 1; n <= 3; ++n) result.lines.push_back(file_line(n, "fresh " + std::to_string(n)));
  result.FREE = "NEW SUMMARY";
  result.FREEZ = 12345;

  for (const Kill& kill : kKills) {
    Interrupted f;
    const auto before = f.snapshot();
    const auto one = f.lines(1), two = f.lines(2), three = f.lines(3);
    killed_at(f, kill, [&](auto hook) { catalog::store_reread(f.st, result, hook); });
    if (!kill.done) {
      EXPECT_EQ(f.snapshot(), before) << int(kill.step) << "/" << kill.nth;
      continue;
    }
    EXPECT_EQ(f.lines(2), result.lines) << int(kill.step) << "/" << kill.nth;
    EXPECT_EQ(f.lines(1), one);
    EXPECT_EQ(f.lines(3), three);
    EXPECT_EQ(f.line_records(), 4u + 3u + 5u);
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 3u);
    EXPECT_EQ(disks[1].FREE, catalog::fit("NEW SUMMARY", 70));
    EXPECT_EQ(disks[1].FREEZ, 12345);
    EXPECT_EQ(disks[1].TITLE, catalog::fit("TWO", 21));
    EXPECT_EQ(disks[0].FREE, catalog::fit("OLD SUMMARY", 70));
  }
}

TEST(ChangeInterrupted, AnEraseKilledAtAnyStepTakesTheDiskAndItsLinesTogether) {
  for (const Kill& kill : kKills) {
    Interrupted f;
    const auto before = f.snapshot();
    const auto one = f.lines(1), three = f.lines(3);
    killed_at(f, kill, [&](auto hook) { catalog::erase_disk(f.st, 2, hook); });
    if (!kill.done) {
      EXPECT_EQ(f.snapshot(), before) << int(kill.step) << "/" << kill.nth;
      continue;
    }
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 2u) << int(kill.step) << "/" << kill.nth;
    EXPECT_EQ(disks[0].COUNT, 1);
    EXPECT_EQ(disks[1].COUNT, 3);
    EXPECT_TRUE(f.lines(2).empty());
    EXPECT_EQ(f.lines(1), one);
    EXPECT_EQ(f.lines(3), three);
    EXPECT_EQ(f.line_records(), 9u);
  }
}

// The disk index is built for the table it stands beside: after an erase
// it seeks every disk left.
TEST(ChangeInterrupted, IndexesMatchTheirTablesAfterAWholeChange) {
  Interrupted f;
  catalog::erase_disk(f.st, 1);
  xb::WorkArea& disks = f.st.ws.area(3);
  for (const char* tnum : {"   2", "   3"}) EXPECT_TRUE(disks.seek(xb::Value::text(tnum))) << tnum;
  EXPECT_FALSE(disks.seek(xb::Value::text("   1")));
  for (const auto& e : fs::directory_iterator(f.drive_c))
    EXPECT_EQ(e.path().string().find("~"), std::string::npos) << "left behind: " << e.path();
}

}  // namespace
