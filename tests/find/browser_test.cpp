// The browsers of found disks and found files: pick-list pages, the disk
// screens with their primary and secondary pages, and the moves between
// found disks, on catalogues made to show each edge.
#include <gtest/gtest.h>

#include "base/text.h"
#include "find_fixture.h"

namespace find_test {
namespace {

namespace k = platform::key;

constexpr unsigned char kBar = 178;

// Right-aligns a disk number in the four columns the screens give it, so 7 becomes three spaces
// and a 7. The number must have at most four characters: with five, 4 - s.size() wraps around as
// an unsigned value and the string constructor throws.
std::string number(long n) {
  std::string s = std::to_string(n);
  return std::string(4 - s.size(), ' ') + s;
}

// `n` disks numbered 1..n (COUNT 1..n), each with `lines_each` lines.
struct Catalogue {
  std::vector<Disk> disks;
  std::vector<Line> lines;
};

// The name carries both the disk and the line's place on it, as in D2L1.TXT, so a row taken from
// the wrong disk or shown out of order cannot match by chance.
std::string line_name(long disk, int i) { return "D" + std::to_string(disk) + "L" + std::to_string(i) + ".TXT"; }

// Disks and lines are tied together by the number d, which each line repeats. CODE uses d % 10 to
// stay two characters wide, so disk 10 gets C0. FREE is stored with two spaces at both ends, which
// the screens are expected to trim before centring it. With lines_each 0 the disks have no lines
// at all, which is enough for tests of the pick list alone.
Catalogue catalogue_of(int n, int lines_each) {
  Catalogue c;
  for (long d = 1; d <= n; ++d) {
    Disk disk{number(d), "Disk " + std::to_string(d), d};
    disk.CODE = "C" + std::to_string(d % 10);
    disk.RMK = "first remark " + std::to_string(d);
    disk.RMK2 = "second remark " + std::to_string(d);
    disk.FREE = "  " + std::to_string(lines_each) + " FILES WITH " + std::to_string(d) + " BYTES FREE  ";
    c.disks.push_back(disk);
    for (int i = 1; i <= lines_each; ++i) c.lines.push_back({file_line(line_name(d, i)), d});
  }
  return c;
}

std::string free_text(const Disk& d) { return std::string(base::trim(d.FREE)); }

// The free-space text of catalogue_of's disks ("10 FILES WITH 1 BYTES
// FREE", 26 characters) centred in the 76 columns the line rows are
// cleared in, from column 3: it starts in column 27.
std::string free_row(const std::string& text) {
  // The padding below is fixed for 26 characters, which needs a two-digit line count and a
  // one-digit disk number. Another length would give a wrong expected row, so it is reported here
  // first.
  EXPECT_EQ(text.size(), 26u) << text;
  // 24 + 26 + 26 makes the 76 columns; the text starts in column 3 + 24 = 27.
  return std::string(24, ' ') + text + std::string(26, ' ');
}

TEST(PickList, PageOfFoundDisks) {
  FindFixture fx;
  Catalogue c = catalogue_of(3, 1);
  fx.catalogue(c.disks, c.lines);
  fx.find({'A'});
  auto bars = [](int n) { return std::string(n, static_cast<char>(kBar)); };
  auto shade = [](int n) { return std::string(n, '\xB1'); };
  auto line = [](int n) { return std::string(n, '\xCD'); };
  const std::string blank(26, ' ');
  // Builds a whole 80-column row with `left` as the entry in the left column. The right column is
  // bars throughout, since three disks do not reach it. `left` must be 26 characters wide or the
  // columns after it shift.
  auto slots = [&](const std::string& left) {
    return bars(10) + "\xBA" + left + "\xBA" + shade(2) + bars(2) + "\xBA" + bars(26) + "\xBA" + shade(2) + bars(8);
  };
  // The index in this vector is the screen row, so the rows must be added from top to bottom with
  // none left out: 0 to 4 here, 5 to 17 in the loop, then 18 to 22.
  std::vector<std::string> expected = {
      bars(80),
      bars(10) + "\xC9" + line(26) + "\xBB" + bars(4) + "\xC9" + line(26) + "\xBB" + bars(10),
      slots("   1 Disk 1               "),
      slots("   2 Disk 2               "),
      slots("   3 Disk 3               "),
  };
  // With the three entries above, these 13 rows make the 16 slots of the left column, half of the
  // 32 on a page.
  for (int row = 5; row <= 17; ++row) expected.push_back(slots(bars(26)));
  expected.push_back(bars(3) + "\xC9" + line(6) + "\xCA" + line(26) + "\xCA" + line(4) + "\xCA" + line(26) + "\xCA" +
                     line(6) + "\xBB" + bars(3));
  expected.push_back(bars(3) + "\xBA" + std::string(14, ' ') + "Highlight Option With \x18 Or \x19 And Press \x11\xD9" +
                     std::string(17, ' ') + "\xBA" + shade(2) + bars(1));
  expected.push_back(bars(3) + "\xBA" + std::string(21, ' ') + "PageDown=Next Page    ESC=Exit" + std::string(21, ' ') +
                     "\xBA" + shade(2) + bars(1));
  expected.push_back(bars(3) + "\xC8" + line(29) + "}VellixFind!{" + line(30) + "\xBC" + shade(2) + bars(1));
  expected.push_back(bars(4) + shade(75) + bars(1));
  for (int row = 0; row < static_cast<int>(expected.size()); ++row) EXPECT_EQ(fx.row(row), expected[row]) << row;
  EXPECT_EQ(fx.attr(2, 11), fx.st.colours.input) << "the highlight starts on the first entry";
  for (int s = 4; s <= 32; ++s) EXPECT_EQ(fx.slot(s), bars(26)) << s;
}

TEST(PickList, FoundDisksComeInTheOrderOfTheDiskIndex) {
  FindFixture fx;
  Catalogue c = catalogue_of(3, 0);
  c.disks[0].TITLE = "Zebra";
  c.disks[1].TITLE = "Apple";
  c.disks[2].TITLE = "Mango";
  // With the index on TITLE the order is Apple, Mango, Zebra, so the numbers come out as 2, 3, 1
  // and not in record order.
  fx.catalogue(c.disks, c.lines, "TITLE");
  fx.find({'A'});
  EXPECT_EQ(fx.slot(1), "   2 " + pad_right("Apple", 21));
  EXPECT_EQ(fx.slot(2), "   3 " + pad_right("Mango", 21));
  EXPECT_EQ(fx.slot(3), "   1 " + pad_right("Zebra", 21));
}

struct PagingCase {
  const char* name;
  int disks;
  int page_downs;
  int first_number;  // of the page shown
  int entries;       // on it
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, PageDownContinuesAndWrapsAround) {
  const PagingCase& p = GetParam();
  FindFixture fx;
  Catalogue c = catalogue_of(p.disks, 0);
  fx.catalogue(c.disks, c.lines);
  // The number of PgDn keys varies by case, so the keys are queued beforehand and find is called
  // with none of its own.
  fx.con.key('A');
  for (int i = 0; i < p.page_downs; ++i) fx.con.key(k::PgDn);
  fx.find({});
  for (int s = 1; s <= 32; ++s) {
    if (s <= p.entries) {
      // Slot 3 of a page that starts at disk 33 must show 33 + 3 - 1 = 35.
      EXPECT_EQ(fx.slot(s).substr(0, 4), number(p.first_number + s - 1)) << s;
    } else {
      // Slots past the last entry must be bars again, or names from the page before would remain:
      // with 35 disks, slots 4 to 32 of the second page.
      EXPECT_EQ(fx.slot(s), std::string(26, static_cast<char>(kBar))) << s;
    }
  }
}

// A page holds 32 disks, so 35 disks leave 33 to 35 for the second page, and one more PgDn wraps
// to disk 1. With exactly 32 the first PgDn already wraps, and no empty page is shown.
INSTANTIATE_TEST_SUITE_P(Pages, Paging,
                         ::testing::Values(PagingCase{"ExactlyOnePage", 32, 0, 1, 32},
                                           PagingCase{"ExactlyOnePageAgainAfterPgDn", 32, 1, 1, 32},
                                           PagingCase{"LastPageBarsEverySlotLeft", 35, 1, 33, 3},
                                           PagingCase{"FullLeftColumnOnly", 48, 1, 33, 16},
                                           PagingCase{"WrapsToTheFirstPage", 35, 2, 1, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PickList, EscOnDiskScreenThenOnListReturnsToTheFindMenu) {
  FindFixture fx;
  Catalogue c = catalogue_of(3, 2);
  fx.catalogue(c.disks, c.lines);
  fx.find({'A', k::Enter, k::Esc, k::Esc});
  EXPECT_EQ(fx.row(6, 9, 17), "All Find!        ");
  EXPECT_EQ(fx.attr(6, 9), fx.st.colours.input);
  EXPECT_EQ(fx.row(5, 11, 13), "}VellixFind!{");
  // What the pick list showed after the disk screen: the page again, from
  // the disk the screens ended on.
  const platform::Screen::Saved& list = fx.con.seen.end()[-2];
  // The last saved screen is the menu that the second Esc returned to, so the one before it is the
  // list.
  EXPECT_EQ(fx.text_at(list, 2, 11, 4), "   1");
}

struct LinesCase {
  const char* name;
  int lines;
  int last_row;       // of the last line on the primary screen
  bool free_shown;    // the free-space text on the row after it
};

class PrimaryScreen : public ::testing::TestWithParam<LinesCase> {};

TEST_P(PrimaryScreen, ShowsUpToElevenLinesThenTheFreeSpace) {
  const LinesCase& p = GetParam();
  FindFixture fx;
  Catalogue c = catalogue_of(2, p.lines);
  fx.catalogue(c.disks, c.lines);
  fx.find({'A', k::Enter});
  EXPECT_EQ(fx.row(1, 33, 14), "}VellixFound!{");
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:   1");
  EXPECT_EQ(fx.row(2, 26, 27), "Title:" + pad_right("Disk 1", 21));
  EXPECT_EQ(fx.row(2, 64, 8), "Code:C1 ");
  EXPECT_EQ(fx.row(4, 37, 7), "Remarks");
  EXPECT_EQ(fx.row(5, 8, 14), "first remark 1");
  EXPECT_EQ(fx.row(6, 8, 15), "second remark 1");
  EXPECT_EQ(fx.row(8, 37, 6), " Files");
  for (int row : {3, 7, 20, 21}) EXPECT_EQ(fx.row(row, 1, 78), std::string(78, '\xCD')) << row;
  // Line i stands in row i + 8, so the first is in row 9. With no lines last_row is 8 and this
  // loop does not run.
  for (int row = 9; row <= p.last_row; ++row)
    EXPECT_EQ(fx.row(row, 4, 72), file_line(line_name(1, row - 8))) << row;
  if (p.free_shown) {
    EXPECT_EQ(fx.row(p.last_row + 1, 3, 76), free_row(free_text(c.disks[0])));
  }
  // The rows left over down to 19 must be blank. With ten lines the free-space text takes row 19,
  // so the start is 18 + 2 = 20 and nothing is left to check.
  for (int row = p.last_row + (p.free_shown ? 2 : 1); row <= 19; ++row)
    EXPECT_EQ(fx.row(row, 3, 76), std::string(76, ' ')) << row;
  EXPECT_EQ(fx.row(22, 19, 41), "\x18 = Primary Screen   \x19 = Secondary Screen");
  EXPECT_EQ(fx.row(23, 12, 55), "ESC=Exit  Home=Top  PageUp=Prev  PageDown=Next  End=End");
}

// Rows 9 to 19 hold eleven lines. Ten leave row 19 for the free-space text; eleven or twelve leave
// no room for it. A disk with no lines shows no such text either, although there is room.
INSTANTIATE_TEST_SUITE_P(Lines, PrimaryScreen,
                         ::testing::Values(LinesCase{"None", 0, 8, false}, LinesCase{"Ten", 10, 18, true},
                                           LinesCase{"Eleven", 11, 19, false}, LinesCase{"Twelve", 12, 19, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondaryCase {
  const char* name;
  int lines;
  int downs;
  int first_line;  // shown at row 4, 0 for the primary screen
  int shown;       // lines on the screen
  bool free_shown;
};

class SecondaryScreen : public ::testing::TestWithParam<SecondaryCase> {};

TEST_P(SecondaryScreen, DownShowsTheNextSixteenLines) {
  const SecondaryCase& p = GetParam();
  FindFixture fx;
  Catalogue c = catalogue_of(2, p.lines);
  fx.catalogue(c.disks, c.lines);
  fx.con.keys({'A', k::Enter});
  for (int i = 0; i < p.downs; ++i) fx.con.key(k::Down);
  fx.find({});
  // A first_line of 0 stands for the primary screen, known by its Files heading in row 8 and the
  // disk's first line in row 9.
  if (p.first_line == 0) {
    EXPECT_EQ(fx.row(8, 37, 6), " Files");
    EXPECT_EQ(fx.row(9, 4, 72), file_line(line_name(1, 1)));
    return;
  }
  EXPECT_EQ(fx.row(2, 22, 28), "Title: " + pad_right("Disk 1", 21));
  EXPECT_EQ(fx.row(3, 34, 12), "}More Files{");
  EXPECT_EQ(fx.row(3, 1, 3), "\xCD\xCD\xCD");
  for (int i = 0; i < p.shown; ++i)
    EXPECT_EQ(fx.row(4 + i, 4, 72), file_line(line_name(1, p.first_line + i))) << i;
  // `row` moves on past the free-space text when there is one, so the blank check below starts at
  // the first row that should be empty.
  int row = 4 + p.shown;
  if (p.free_shown) {
    EXPECT_EQ(fx.row(row++, 3, 76), free_row(free_text(c.disks[0])));
  }
  for (; row <= 19; ++row) EXPECT_EQ(fx.row(row, 3, 76), std::string(76, ' ')) << row;
}

INSTANTIATE_TEST_SUITE_P(Pages, SecondaryScreen,
                         ::testing::Values(SecondaryCase{"TwelfthLine", 12, 1, 12, 1, true},
                                           SecondaryCase{"BackToPrimaryAfterTheLast", 12, 2, 0, 0, false},
                                           SecondaryCase{"FullSixteen", 27, 1, 12, 16, false},
                                           SecondaryCase{"FreeSpaceOnTheLastRowLeft", 26, 1, 12, 15, true},
                                           SecondaryCase{"NextSixteen", 30, 2, 28, 3, true},
                                           SecondaryCase{"ThenPrimary", 30, 3, 0, 0, false},
                                           SecondaryCase{"ElevenLinesDownStaysPrimary", 11, 1, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecondaryScreen, AnotherKeyShowsTheNextLinesOrNone) {
  FindFixture fx;
  Catalogue c = catalogue_of(1, 12);
  fx.catalogue(c.disks, c.lines);
  fx.find({'A', k::Enter, k::Down, 'x'});
  EXPECT_EQ(fx.row(3, 34, 12), "}More Files{");
  for (int row = 4; row <= 19; ++row) EXPECT_EQ(fx.row(row, 3, 76), std::string(76, ' ')) << row;
}

struct MoveCase {
  const char* name;
  int choose;                // entry chosen on the list (1-based)
  std::vector<int> keys;     // on the disk screens
  long shown;                // disk number shown, 0 for the pick list
};

class FoundDiskMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(FoundDiskMoves, EachDiskScreenShowsItsOwnLines) {
  const MoveCase& p = GetParam();
  FindFixture fx;
  Catalogue c = catalogue_of(4, 2);
  fx.catalogue(c.disks, c.lines);
  fx.con.key('A');
  // The highlight starts on the first entry, so entry 3 takes two Downs.
  for (int i = 1; i < p.choose; ++i) fx.con.key(k::Down);
  fx.con.key(k::Enter);
  for (int key : p.keys) fx.con.key(key);
  fx.find({});
  // PgDn on the last found disk leaves the disk screens; the list then starts again from disk 1.
  if (p.shown == 0) {
    EXPECT_EQ(fx.row(19, 18, 22), "Highlight Option With ");
    EXPECT_EQ(fx.slot(1).substr(0, 4), "   1");
    return;
  }
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:" + number(p.shown));
  // Both lines are compared as well as the number in the heading, so a move that changes the disk
  // but keeps the old disk's lines fails.
  EXPECT_EQ(fx.row(9, 4, 72), file_line(line_name(p.shown, 1)));
  EXPECT_EQ(fx.row(10, 4, 72), file_line(line_name(p.shown, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FoundDiskMoves,
    ::testing::Values(MoveCase{"Chosen", 3, {}, 3}, MoveCase{"Home", 3, {k::Home}, 1}, MoveCase{"End", 2, {k::End}, 4},
                      MoveCase{"Next", 2, {k::PgDn}, 3}, MoveCase{"Previous", 3, {k::PgUp}, 2},
                      MoveCase{"PreviousStaysOnTheFirst", 1, {k::PgUp}, 1},
                      MoveCase{"PastTheLastBackToTheList", 4, {k::PgDn}, 0},
                      MoveCase{"UpRedrawsPrimary", 2, {k::Down, k::Up}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FoundDiskMoves, TitleFindMovesAmongFoundDisksOnly) {
  FindFixture fx;
  Catalogue c = catalogue_of(5, 1);
  c.disks[1].TITLE = "Games A";
  c.disks[3].TITLE = "Games B";
  fx.catalogue(c.disks, c.lines);
  // T picks the title find and \r ends the typed text. The lower-case word must match the titles
  // Games A and Games B.
  fx.type("Tgames\r");
  fx.find({k::Enter, k::PgDn});
  // Disks 2 and 4 match. Enter opens disk 2, and PgDn must skip disk 3, which is next in the table
  // but was not found.
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:   4");
}

TEST(MousePrompts, ReplaceTheKeyLegendsAndKeepTheLastChoice) {
  FindFixture fx;
  // This must come before find, as the screens are drawn with prompts in place of the key legends
  // when a mouse is present.
  fx.con.mouse().set_present(true);
  Catalogue c = catalogue_of(4, 1);
  fx.catalogue(c.disks, c.lines);
  // Third disk; highlight to PREV (Right x3), Enter: the second disk; then
  // PgDn with PREV still highlighted moves back again: the first.
  fx.find({'A', k::Down, k::Down, k::Enter, k::Right, k::Right, k::Right, k::Enter});
  EXPECT_EQ(fx.row(2, 6, 11), "Vosk #:   2");
  EXPECT_EQ(fx.row(22, 15, 14), "Primary Screen");
  EXPECT_EQ(fx.row(22, 48, 16), "Secondary Screen");
  EXPECT_EQ(fx.row(23, 33, 14), "   ESC=Exit   ");
  EXPECT_EQ(fx.row(23, 10, 3), "TOP");
  EXPECT_EQ(fx.row(23, 20, 4), "PREV");
  EXPECT_EQ(fx.row(23, 55, 4), "NEXT");
  EXPECT_EQ(fx.row(23, 66, 3), "END");
  EXPECT_EQ(fx.attr(23, 20), fx.st.colours.input) << "the highlight starts on PREV, chosen last time";
  // Column 19 is where the legend without a mouse has its up arrow; here it falls on the a of
  // Primary, which starts in column 15.
  EXPECT_EQ(fx.row(22, 19, 1), "a") << "no key legends";
  // A fresh fixture replays the whole key sequence with PgDn added, so the highlight on PREV comes
  // from this run's own choice and not from the one above.
  FindFixture again;
  again.con.mouse().set_present(true);
  again.catalogue(c.disks, c.lines);
  again.find({'A', k::Down, k::Down, k::Enter, k::Right, k::Right, k::Right, k::Enter, k::PgDn});
  EXPECT_EQ(again.row(2, 6, 11), "Vosk #:   1");
}

// The catalogue on a medium mounted read-only (a write-protected disk, a
// journal that waits for the drive): finding and browsing only read it.
TEST(PickList, FindAndBrowseOnAReadOnlyDrive) {
  FindFixture fx;
  Catalogue c = catalogue_of(3, 2);
  fx.catalogue(c.disks, c.lines);
  const std::filesystem::path drive = fx.path_of(fx.st.SS).parent_path();
  // A file opened before the mount would go on referring to the directory underneath. The tables
  // are therefore closed first and opened again once the medium is mounted and read-only.
  core::close_all_tables(fx.st);
  testing_support::TmpfsMount medium(drive);
  // Where the mount cannot be made the test is skipped with the reason, and does not count as
  // failed.
  if (!medium.mounted()) GTEST_SKIP() << medium.why_not();
  ASSERT_TRUE(medium.set_read_only(true));
  core::open_catalog_tables(fx.st);
  fx.find({'A', k::Enter});
  EXPECT_EQ(fx.text_at(fx.con.seen.end()[-2], 3, 11, 11), "   2 Disk 2") << "the pick list";
  EXPECT_EQ(fx.row(9, 4, 72), file_line(line_name(1, 1))) << "the first disk's screen";
}

}  // namespace
}  // namespace find_test
