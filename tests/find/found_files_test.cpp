// The found-files browser: entries with the numbers of their disks, the
// whole disk of a chosen line with its matching lines blinking, and the
// moves from disk to disk among those with matches.
#include <gtest/gtest.h>

#include "find_fixture.h"

namespace find_test {
namespace {

namespace k = platform::key;

Disk disk(long n) {
  std::string num = std::to_string(n);
  Disk d{std::string(4 - num.size(), ' ') + num, "Disk " + num, n};
  d.FREE = "FREE OF DISK " + num;
  return d;
}

// Disk 1: A.TXT B.ZIP C.TXT D.ZIP; disk 2: E.TXT; disk 3: F.ZIP G.TXT.
std::vector<Line> zip_lines() {
  return {{file_line("A.TXT"), 1}, {file_line("B.ZIP"), 1}, {file_line("C.TXT"), 1}, {file_line("D.ZIP"), 1},
          {file_line("E.TXT"), 2}, {file_line("F.ZIP"), 3}, {file_line("G.TXT"), 3}};
}

struct Shown {
  const char* name;
  std::vector<int> keys;  // after File Find! for "zip"
  long disk;              // shown, 0: the pick list
  std::vector<std::string> names;  // rows from 9 on
  std::vector<bool> blink;
};

class FoundFiles : public ::testing::TestWithParam<Shown> {};

TEST_P(FoundFiles, ShowTheWholeDiskWithItsMatchesBlinking) {
  const Shown& p = GetParam();
  FindFixture fx;
  fx.catalogue({disk(1), disk(2), disk(3)}, zip_lines());
  fx.type("Fzip\r");
  for (int key : p.keys) fx.con.key(key);
  fx.find({});
  if (p.disk == 0) {
    EXPECT_EQ(fx.slot(1), "   1 " + file_line("B.ZIP").substr(0, 21));
    EXPECT_EQ(fx.slot(2), "   1 " + file_line("D.ZIP").substr(0, 21));
    EXPECT_EQ(fx.slot(3), "   3 " + file_line("F.ZIP").substr(0, 21));
    EXPECT_EQ(static_cast<unsigned char>(fx.slot(4)[0]), 178);
    return;
  }
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:" + disk(p.disk).TNUM);
  for (size_t i = 0; i < p.names.size(); ++i) {
    const int row = 9 + static_cast<int>(i);
    EXPECT_EQ(fx.row(row, 4, 72), file_line(p.names[i])) << row;
    EXPECT_EQ(fx.blinking(row, 4), p.blink[i]) << row;
    EXPECT_EQ(fx.blinking(row, 75), p.blink[i]) << row;
  }
  // "FREE OF DISK n", 14 characters, centred: from column 33, in the 76
  // columns the line rows are cleared in from column 3.
  const int free_row = 9 + static_cast<int>(p.names.size());
  EXPECT_EQ(fx.row(free_row, 3, 76), std::string(30, ' ') + disk(p.disk).FREE + std::string(32, ' '));
  EXPECT_FALSE(fx.blinking(free_row, 40));
}

const std::vector<std::string> kDisk1 = {"A.TXT", "B.ZIP", "C.TXT", "D.ZIP"};
const std::vector<bool> kDisk1Blink = {false, true, false, true};
const std::vector<std::string> kDisk3 = {"F.ZIP", "G.TXT"};
const std::vector<bool> kDisk3Blink = {true, false};

INSTANTIATE_TEST_SUITE_P(
    Keys, FoundFiles,
    ::testing::Values(Shown{"List", {}, 0, {}, {}},
                      Shown{"FirstEntryFromTheDisksVeryFirstLine", {k::Enter}, 1, kDisk1, kDisk1Blink},
                      Shown{"SecondEntrySameDisk", {k::Down, k::Enter}, 1, kDisk1, kDisk1Blink},
                      Shown{"ThirdEntry", {k::Down, k::Down, k::Enter}, 3, kDisk3, kDisk3Blink},
                      Shown{"NextSkipsDiskWithoutMatches", {k::Enter, k::PgDn}, 3, kDisk3, kDisk3Blink},
                      Shown{"PreviousFromTheLast", {k::Down, k::Down, k::Enter, k::PgUp}, 1, kDisk1, kDisk1Blink},
                      Shown{"PreviousOnTheFirstStays", {k::Enter, k::PgUp}, 1, kDisk1, kDisk1Blink},
                      Shown{"End", {k::Enter, k::End}, 3, kDisk3, kDisk3Blink},
                      Shown{"Home", {k::Down, k::Down, k::Enter, k::Home}, 1, kDisk1, kDisk1Blink},
                      Shown{"PastTheLastBackToTheFirstPage", {k::Enter, k::PgDn, k::PgDn}, 0, {}, {}},
                      Shown{"EscBackToTheList", {k::Down, k::Down, k::Enter, k::Esc, k::PgDn}, 0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FoundFiles, ListAfterDiskScreensStartsAtThatDisksFirstLine) {
  FindFixture fx;
  fx.catalogue({disk(1), disk(2), disk(3)}, zip_lines());
  fx.type("Fzip\r");
  fx.find({k::Down, k::Enter, k::Esc});
  // The disk's first line stands first although it does not match.
  EXPECT_EQ(fx.slot(1), "   1 " + file_line("A.TXT").substr(0, 21));
  EXPECT_EQ(fx.slot(2), "   1 " + file_line("B.ZIP").substr(0, 21));
  EXPECT_EQ(fx.slot(4), "   3 " + file_line("F.ZIP").substr(0, 21));
  EXPECT_EQ(static_cast<unsigned char>(fx.slot(5)[0]), 178);
}

TEST(FoundFiles, ChoosingTheUnmatchedFirstEntryShowsItsOwnDisk) {
  // Back on the list after disk 3, whose first line G.TXT does not match:
  // choosing that entry must show disk 3, not the disk of an earlier match.
  FindFixture fx;
  fx.catalogue({disk(1), disk(2), disk(3)},
               {{file_line("B.ZIP"), 1}, {file_line("E.TXT"), 2}, {file_line("G.TXT"), 3}, {file_line("F.ZIP"), 3}});
  fx.type("Fzip\r");
  fx.find({k::Down, k::Enter, k::Esc, k::Enter});
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:   3");
  EXPECT_EQ(fx.row(9, 4, 72), file_line("G.TXT"));
  EXPECT_FALSE(fx.blinking(9, 4));
  EXPECT_TRUE(fx.blinking(10, 4));
}

TEST(FoundFiles, SecondPassShowsEveryEntrysOwnDiskNumber) {
  // 20 matches on disk 1, 15 on disk 2, 5 on disk 3: page two starts in
  // disk 2, and PgDn past it brings the first page back.
  std::vector<Line> lines;
  const int per_disk[] = {20, 15, 5};
  for (long d = 1; d <= 3; ++d)
    for (int i = 1; i <= per_disk[d - 1]; ++i) lines.push_back({file_line("F" + std::to_string(i) + ".ZIP"), d});
  const auto disk_of_entry = [&](int entry) { return entry <= 20 ? 1 : entry <= 35 ? 2 : 3; };
  for (int downs : {0, 1, 2}) {
    SCOPED_TRACE(downs);
    FindFixture fx;
    fx.catalogue({disk(1), disk(2), disk(3)}, lines);
    fx.type("Fzip\r");
    for (int i = 0; i < downs; ++i) fx.con.key(k::PgDn);
    fx.find({});
    const int first = downs == 1 ? 33 : 1;
    const int shown = downs == 1 ? 8 : 32;
    for (int s = 1; s <= shown; ++s) EXPECT_EQ(fx.slot(s).substr(0, 4), disk(disk_of_entry(first + s - 1)).TNUM) << s;
  }
}

TEST(FoundFiles, LineWithoutItsDiskRecordShowsEmptyDiskFields) {
  FindFixture fx;
  std::vector<Line> lines = zip_lines();
  lines.push_back({file_line("LOST.ZIP"), 99});
  fx.catalogue({disk(1), disk(2), disk(3)}, lines);
  fx.type("Flost\r");
  fx.find({k::Enter});
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:    ");
  EXPECT_EQ(fx.row(2, 26, 27), "Title:" + std::string(21, ' '));
  EXPECT_EQ(fx.row(9, 4, 72), file_line("LOST.ZIP"));
  EXPECT_TRUE(fx.blinking(9, 4));
}

TEST(FoundFiles, MissingDiskRecordLeavesTheEntryWithoutANumber) {
  FindFixture fx;
  std::vector<Line> lines = zip_lines();
  lines.push_back({file_line("LOST.ZIP"), 99});
  fx.catalogue({disk(1), disk(2), disk(3)}, lines);
  fx.type("Fzip\r");
  fx.find({});
  EXPECT_EQ(fx.slot(4), "     " + file_line("LOST.ZIP").substr(0, 21));
}

TEST(FoundFiles, DescriptionAndDateFindBrowseTheLinesToo) {
  std::vector<Line> lines = {{file_line("A.TXT", "1", "12-31-93", "Letters to Ann"), 1},
                             {file_line("B.TXT", "1", " 1-01-94", "letters to Bob"), 2},
                             {file_line("C.TXT", "1", " 2-02-93", "Bills"), 2}};
  struct Case {
    const char* keys;
    std::vector<std::string> entries;
  } cases[] = {{"Dletters\r", {"   1 A.TXT", "   2 B.TXT"}}, {"W-93\r", {"   1 A.TXT", "   2 C.TXT"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FindFixture fx;
    fx.catalogue({disk(1), disk(2)}, lines);
    fx.type(c.keys);
    fx.find({});
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(fx.slot(static_cast<int>(i) + 1).substr(0, 10), c.entries[i]);
    EXPECT_EQ(static_cast<unsigned char>(fx.slot(static_cast<int>(c.entries.size()) + 1)[0]), 178);
  }
}

}  // namespace
}  // namespace find_test
