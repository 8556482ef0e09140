#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/catalog_names.h"
#include "core/numbering.h"

namespace {

struct AutoCase {
  std::vector<long> counts;
  long used;
  long count;
  long used_after;
};

TEST(Numbering, AutomaticFillsTheFirstGapAboveTheLowest) {
  const AutoCase cases[] = {
      {{1, 2, 3, 5}, 6, 4, 6},  // gap at 4; 4 < USED, mark stays
      {{1, 2, 3}, 4, 4, 5},     // next after a full run; equals USED, mark moves on
      {{3, 4}, 5, 5, 6},        // gaps below the lowest are not reused
      {{}, 0, 1, 2},            // empty catalogue
      {{2, 2, 3}, 4, 4, 5},     // repeated numbers belong to the run
      {{1, 2, 3}, 0, 4, 5},     // a mark below the numbers in use is raised first
      {{7}, 20, 8, 20},
  };
  for (const auto& c : cases) {
    auto n = core::automatic_number(c.counts, c.used);
    EXPECT_EQ(n.count, c.count) << "used " << c.used;
    EXPECT_EQ(n.used, c.used_after) << "used " << c.used;
    EXPECT_EQ(n.tnum.size(), 4u);
    EXPECT_EQ(std::stol(n.tnum), c.count);
    EXPECT_FALSE(n.typed);
  }
}

// A disk number holds 4 digits: past 9999 the COUNT is still unique, but
// the number is the user's to type, never a cut "1000".
TEST(Numbering, AutomaticNumbersEndAt9999) {
  std::vector<long> full(9999);
  for (long i = 0; i < 9999; ++i) full[i] = i + 1;
  auto last = core::automatic_number(std::vector<long>(full.begin(), full.end() - 1), 9999);
  EXPECT_EQ(last.count, 9999);
  EXPECT_EQ(last.tnum, "9999");
  EXPECT_FALSE(last.typed);

  auto past = core::automatic_number(full, 10000);
  EXPECT_EQ(past.count, 10000);
  EXPECT_EQ(past.used, 10001);
  EXPECT_EQ(past.tnum, "    ");
  EXPECT_TRUE(past.typed);

  std::vector<long> high = {20000};
  auto far = core::automatic_number(high, 20001);
  EXPECT_EQ(far.count, 20001);
  EXPECT_EQ(far.tnum, "    ");
  EXPECT_TRUE(far.typed);
}

TEST(Numbering, ManualAlwaysTakesANumberAboveEveryOneGivenOut) {
  auto n = core::manual_number(5);
  EXPECT_EQ(n.count, 6);
  EXPECT_EQ(n.used, 6);
  EXPECT_TRUE(n.typed);
}

// A disk removed without its lines (Chase Ghosts keeps them) leaves its
// COUNT held: it is passed over in both modes, or the next disk would show
// those lines as its own.
TEST(Numbering, ACountFileLinesStillHoldIsNotGivenOut) {
  struct Case {
    std::vector<long> counts, held;
    long used;
    long count, used_after;
  };
  const Case cases[] = {
      {{1, 2, 3}, {4}, 4, 5, 6},      // the ghost was the last disk
      {{1, 2, 3, 5}, {4}, 6, 6, 7},   // the gap it left, then the disk after it
      {{1, 2, 4}, {3, 5}, 6, 6, 7},   // held, in use, held
      {{}, {1, 2}, 0, 3, 4},          // no disks left at all
      {{1, 2, 3}, {9}, 4, 4, 5},      // lines further up change nothing
  };
  for (const Case& c : cases) {
    auto held = [&](long count) { return std::find(c.held.begin(), c.held.end(), count) != c.held.end(); };
    auto n = core::automatic_number(c.counts, c.used, held);
    EXPECT_EQ(n.count, c.count) << "used " << c.used;
    EXPECT_EQ(n.used, c.used_after) << "used " << c.used;
    EXPECT_EQ(std::stol(n.tnum), c.count);
  }
  auto manual = core::manual_number(7, [](long count) { return count == 8 || count == 9; });
  EXPECT_EQ(manual.count, 10);
  EXPECT_EQ(manual.used, 10);
}

TEST(Numbering, SwitchingModesNeverRepeatsACount) {
  std::vector<long> in_use;
  long used = 0;
  for (int i = 0; i < 12; ++i) {
    auto n = (i % 3 == 1) ? core::manual_number(used) : core::automatic_number(in_use, used);
    for (long c : in_use) ASSERT_NE(c, n.count) << "round " << i;
    in_use.insert(std::upper_bound(in_use.begin(), in_use.end(), n.count), n.count);
    used = n.used;
    ASSERT_GE(used, n.count);
  }
}

TEST(CatalogNames, DerivedFromTheBaseName) {
  auto n = core::catalog_names("DISKS   ");
  EXPECT_EQ(n.disk_table, "DISKS.dat");
  EXPECT_EQ(n.disk_index, "DISKS");
  EXPECT_EQ(n.line_table, "FISKS.dat");
  EXPECT_EQ(n.line_index, "FISKS");
  auto one = core::catalog_names("A");
  EXPECT_EQ(one.disk_table, "A.dat");
  EXPECT_EQ(one.line_table, "F.dat");
  EXPECT_EQ(one.line_index, "F");
  EXPECT_EQ(core::catalog_names("ABCDEFGH").line_index, "FBCDEFGH");
  EXPECT_EQ(core::on_drive("C", "DISKS.dat"), "C:DISKS.dat");
}

TEST(CatalogNames, ReservedBaseNames) {
  for (const char* name : {"fox", "F", "Blick", "temp", "BLICKS", "TEMPO"})
    EXPECT_TRUE(core::reserved_base_name(name)) << name;
  for (const char* name : {"BLIC", "ATEMP", "VOSKS", "TEM"})
    EXPECT_FALSE(core::reserved_base_name(name)) << name;
}

}  // namespace
