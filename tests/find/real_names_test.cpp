// File Find! on a disk read with its folders: the real names and the
// folders' paths are searched beside the 8.3 names, and the browser shows
// the real name and folder of what it found; a disk without entries is
// found and shown as it always was.
#include <gtest/gtest.h>

#include "find_fixture.h"

namespace find_test {
namespace {

namespace k = platform::key;
using core::EntryKind;

Disk disk(long n) {
  std::string num = std::to_string(n);
  Disk d{std::string(4 - num.size(), ' ') + num, "Disk " + num, n};
  d.FREE = "FREE OF DISK " + num;
  return d;
}

// 124 bytes: "holiday" stands across the cut after the 80th byte, where the
// name goes on in a More record.
const std::string kLongName = std::string(76, 'x') + "Holiday" + std::string(37, 'y') + ".txt";

// Disk 1, read with its folders; disk 2 read in one level, without entries.
struct Tree {
  std::vector<std::string> texts = {
      file_line("README.TXT"),
      file_line("MYHOLI~1.JPG"),
      std::string("\\PHOTOS\\"),
      file_line("SEASID~1.JPG", "100", " 1-05-97", "Seaside in 2019.jpg"),
      std::string("\\PHOTOS\\2019\\"),
      file_line("XXXXXX~1.TXT"),
      file_line("HOLIDAY.TXT"),
      file_line("MYHOLI~2.JPG"),
  };
  std::vector<Line> lines() const {
    std::vector<Line> out;
    for (size_t i = 0; i < texts.size(); ++i) out.push_back({texts[i], i < 6 ? 1L : 2L});
    return out;
  }
  std::vector<core::EntryValues> entries() const {
    return {{1, EntryKind::Top, "", 0, 0, "/"},
            {1, EntryKind::File, texts[0], 100, 19970105120000, "readme.txt"},
            {1, EntryKind::File, texts[1], 100, 19970105120000, "My holiday.jpg"},
            {1, EntryKind::FolderLine, texts[2], 0, 0, "/Photos/"},
            {1, EntryKind::File, texts[3], 100, 19970105120000, "Seaside in 2019.jpg"},
            {1, EntryKind::FolderLine, texts[4], 0, 0, "/Photos/2019/"},
            {1, EntryKind::File, texts[5], 100, 19970105120000, kLongName}};
  }
};

struct Finding {
  const char* name;
  const char* typed;
  std::vector<std::string> slots;     // the pick list's entries, in order
  std::vector<std::string> messages;  // row 24 with each highlighted, trailing blanks trimmed
};

class RealNames : public ::testing::TestWithParam<Finding> {};

TEST_P(RealNames, FindTheLineAndNameItsFolderAndRealName) {
  const Finding& p = GetParam();
  const Tree tree;
  for (size_t highlighted = 0; highlighted < p.slots.size(); ++highlighted) {
    SCOPED_TRACE(highlighted);
    FindFixture fx;
    fx.catalogue({disk(1), disk(2)}, tree.lines(), "TNUM", tree.entries());
    fx.type(std::string("F") + p.typed + "\r");
    for (size_t i = 0; i < highlighted; ++i) fx.con.key(k::Down);
    fx.find({});
    for (size_t s = 0; s < p.slots.size(); ++s) EXPECT_EQ(fx.slot(static_cast<int>(s) + 1), p.slots[s]) << s;
    EXPECT_EQ(static_cast<unsigned char>(fx.slot(static_cast<int>(p.slots.size()) + 1)[0]), 178);
    EXPECT_EQ(base::trim_right(fx.row(24, 0, 80)), p.messages[highlighted]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RealNames,
    ::testing::Values(
        Finding{"AWordOfALongName",
                "holiday",
                {"   1 MYHOLI~1.JPG      100", "   1 XXXXXX~1.TXT      100", "   2 HOLIDAY.TXT       100"},
                // The long name's end: its folder and first letters give way.
                {"\\My holiday.jpg", "..." + ("\\Photos\\2019\\" + kLongName).substr(137 - 77), ""}},
        Finding{"AFoldersPathAndANameInIt",
                "2019",
                {"   1 SEASID~1.JPG      100", "   1 \\PHOTOS\\2019\\        "},
                {"\\Photos\\Seaside in 2019.jpg", "\\Photos\\2019\\"}},
        Finding{"ThePathAsDosWritesIt", "\\photos\\2", {"   1 \\PHOTOS\\2019\\        "}, {"\\Photos\\2019\\"}},
        // Found by their 8.3 names only: the message row stays as it was.
        Finding{"ADiskWithoutEntries", "myholi~2", {"   2 MYHOLI~2.JPG      100"}, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealNameScreens, NotFoundAnywhere) {
  const Tree tree;
  FindFixture fx;
  fx.catalogue({disk(1), disk(2)}, tree.lines(), "TNUM", tree.entries());
  fx.type("Fqzxqz\r");
  fx.find({});
  EXPECT_NE(fx.row(11, 0, 80).find("QZXQZ Not Found"), std::string::npos) << fx.row(11, 0, 80);
}

TEST(RealNameScreens, TheDiskScreenGivesARealNameItsOwnRow) {
  const Tree tree;
  FindFixture fx;
  fx.catalogue({disk(1), disk(2)}, tree.lines(), "TNUM", tree.entries());
  fx.type("Fholiday\r");
  fx.find({k::Enter});
  // readme.txt, \Photos\ and a name its description shows need no row.
  const std::vector<std::pair<std::string, bool>> rows = {
      {tree.texts[0], false},
      {tree.texts[1], true},
      {"  My holiday.jpg", true},
      {tree.texts[2], false},
      {tree.texts[3], false},
      {tree.texts[4], false},
      {tree.texts[5], true},
      {"  ..." + kLongName.substr(kLongName.size() - 69), true},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = 9 + static_cast<int>(i);
    EXPECT_EQ(fx.row(row, 4, 72), base::pad_right(rows[i].first, 72).substr(0, 72)) << row;
    EXPECT_EQ(fx.blinking(row, 6), rows[i].second) << row;
  }
  EXPECT_EQ(base::trim(fx.row(17, 3, 76)), "FREE OF DISK 1");
}

TEST(RealNameScreens, ALineAndItsNameStayOnOneScreen) {
  // Six long names: five lines with their rows fill rows 9 to 18; the
  // sixth has no room for both on row 19 and comes first on the next.
  std::vector<std::string> texts;
  for (int i = 1; i <= 6; ++i) texts.push_back(file_line("LONG~" + std::to_string(i) + ".TXT"));
  std::vector<Line> lines;
  std::vector<core::EntryValues> entries = {{1, EntryKind::Top, "", 0, 0, "/"}};
  const std::vector<std::string> names = {"long one.txt", "long two.txt",  "long three.txt",
                                          "long four.txt", "long five.txt", "long six.txt"};
  for (int i = 0; i < 6; ++i) {
    lines.push_back({texts[i], 1});
    entries.push_back({1, EntryKind::File, texts[i], 100, 19970105120000, names[i]});
  }
  FindFixture fx;
  fx.catalogue({disk(1)}, lines, "TNUM", entries);
  fx.type("Fsix\r");
  fx.find({k::Enter});
  EXPECT_EQ(fx.row(17, 4, 72), texts[4]);
  EXPECT_EQ(base::trim_right(fx.row(18, 4, 72)), "  long five.txt");
  EXPECT_EQ(base::trim(fx.row(19, 3, 76)), "");

  FindFixture more;
  more.catalogue({disk(1)}, lines, "TNUM", entries);
  more.type("Fsix\r");
  more.find({k::Enter, k::Down});
  EXPECT_EQ(more.row(4, 4, 72), texts[5]);
  EXPECT_EQ(base::trim_right(more.row(5, 4, 72)), "  long six.txt");
  EXPECT_TRUE(more.blinking(5, 6));
  EXPECT_EQ(base::trim(more.row(6, 3, 76)), "FREE OF DISK 1");
}

TEST(RealNameScreens, EntriesOutOfStepWithTheLinesNameNothing) {
  // An older program put another line where the long name's was: the disk
  // is found by its 8.3 names alone and shown without real names.
  Tree tree;
  std::vector<core::EntryValues> entries = tree.entries();
  std::vector<Line> lines = tree.lines();
  lines[1].L1 = file_line("OTHER.JPG");
  FindFixture fx;
  fx.catalogue({disk(1), disk(2)}, lines, "TNUM", entries);
  fx.type("Fholiday\r");
  fx.find({});
  EXPECT_EQ(fx.slot(1), "   2 HOLIDAY.TXT       100");
  EXPECT_EQ(static_cast<unsigned char>(fx.slot(2)[0]), 178);
  EXPECT_EQ(base::trim_right(fx.row(24, 0, 80)), "");
  // Lines of that disk found by their 8.3 names while its real names are
  // found too: none of them has a real name on the message row.
  for (int down = 0; down < 2; ++down) {
    SCOPED_TRACE(down);
    FindFixture jpg;
    jpg.catalogue({disk(1), disk(2)}, lines, "TNUM", entries);
    jpg.type("Fjpg\r");
    for (int i = 0; i < down; ++i) jpg.con.key(k::Down);
    jpg.find({});
    EXPECT_EQ(jpg.slot(1), "   1 OTHER.JPG         100");
    EXPECT_EQ(jpg.slot(2), "   1 SEASID~1.JPG      100");
    EXPECT_EQ(jpg.slot(3), "   2 MYHOLI~2.JPG      100");
    EXPECT_EQ(base::trim_right(jpg.row(24, 0, 80)), "");
  }
}

}  // namespace
}  // namespace find_test
