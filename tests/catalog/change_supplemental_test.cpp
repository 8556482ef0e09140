// The supplemental screens of Change: the fields written into the disk
// record, the primary and secondary screens of a disk's lines, and the
// keys and menu bar that page from disk to disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/change_disk.h"
#include "change_fixture.h"

namespace {

namespace k = platform::key;
using catalog::fit;
using catalog_test::ChangeFixture;
using catalog_test::Disk;
using catalog_test::file_line;

// The first disk chosen, S answered: the primary screen waits on its fields.
const std::vector<int> kOpenFirst = {k::Enter, 'S'};

std::string line_shown(int n) { return fit(file_line(n, "about " + std::to_string(n)), 72); }

bool run_keys(ChangeFixture& f, const std::vector<int>& keys) {
  for (int key : keys) f.con.key(key);
  return f.run(catalog::UPDATE, {});
}

TEST(ChangeSupplemental, PrimaryScreenShowsElevenLinesThenTheSummary) {
  struct Case {
    int lines;
    int free_row;  // 0: no room left for it
  };
  for (Case c : {Case{0, 9}, Case{3, 12}, Case{10, 19}, Case{11, 0}, Case{12, 0}}) {
    ChangeFixture f;
    f.add({{"   1", "DISK 1", 1, c.lines}});
    EXPECT_FALSE(run_keys(f, kOpenFirst));
    EXPECT_EQ(f.row(2, 6, 13), "Vosk #:    1 ");
    EXPECT_EQ(f.row(2, 26, 28), "Title: " + fit("DISK 1", 21));
    EXPECT_EQ(f.row(2, 64, 9), "Code: ABC");
    EXPECT_EQ(f.row(5, 8, 65), fit("first remark", 65));
    for (int n = 1; n <= std::min(c.lines, 11); ++n) EXPECT_EQ(f.row(8 + n, 4, 72), line_shown(n)) << c.lines;
    if (c.free_row) {
      EXPECT_EQ(f.row(c.free_row, 34, 11), "OLD SUMMARY") << c.lines;
    }
    EXPECT_FALSE(f.screen_shows("FILE12.TXT"));
    EXPECT_EQ(f.screen_shows("OLD SUMMARY"), c.free_row != 0) << c.lines;
  }
}

TEST(ChangeSupplemental, DownOffersTheSecondaryScreenOnlyBeyondElevenLines) {
  struct Case {
    int lines;
    int downs;
    int first_shown;  // on the secondary screen; 0: the primary screen again
  };
  for (Case c : {Case{11, 1, 0}, Case{12, 1, 12}, Case{29, 1, 12}, Case{29, 2, 29}, Case{29, 3, 0}}) {
    ChangeFixture f;
    f.add({{"   1", "DISK 1", 1, c.lines}});
    // PgDn ends the primary screen's fields; the secondary has none, its
    // navigation prompt follows at once.
    std::vector<int> keys = kOpenFirst;
    keys.push_back(k::PgDn);
    keys.insert(keys.end(), c.downs, k::Down);
    EXPECT_FALSE(run_keys(f, keys));
    if (c.first_shown == 0) {
      EXPECT_EQ(f.row(9, 4, 72), line_shown(1)) << c.lines << " lines, " << c.downs;
      EXPECT_FALSE(f.screen_shows("}More Files{"));
      continue;
    }
    EXPECT_TRUE(f.screen_shows("}More Files{"));
    EXPECT_EQ(f.row(2, 22, 28), "Title: " + fit("DISK 1", 21));
    int last = std::min(c.lines, c.first_shown + 16);
    for (int n = c.first_shown; n <= last; ++n) EXPECT_EQ(f.row(4 + n - c.first_shown, 4, 72), line_shown(n));
    EXPECT_EQ(f.screen_shows("OLD SUMMARY"), last == c.lines);
  }
}

TEST(ChangeSupplemental, FieldsAreStoredInTheDiskRecord) {
  struct Case {
    int AUDO;
    std::vector<int> keys;  // typed on the primary screen
    std::string TNUM, TITLE, CODE, RMK;
  };
  const std::vector<Case> cases = {
      // With automatic numbering the number is shown only: typing starts in the title.
      {1, {'X', k::Enter, 'Q', k::Enter, 'Z', k::PgDn}, "   1", "XISK 1", "QBC", "Zirst remark"},
      {0, {'9', k::Enter, 'X', k::PgDn}, "9  1", "XISK 1", "ABC", "first remark"},
      // Esc keeps the field it was typed in; the fields left before it are stored.
      {1, {'X', k::Enter, 'Q', k::Esc}, "   1", "XISK 1", "ABC", "first remark"},
  };
  for (const Case& c : cases) {
    ChangeFixture f;
    f.st.AUDO = c.AUDO;
    f.add({{"   1", "DISK 1", 1, 2}, {"   2", "DISK 2", 2, 2}});
    std::vector<int> keys = kOpenFirst;
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    keys.push_back(k::Esc);  // leaves the navigation prompt, if it comes
    keys.push_back(k::Esc);  // and the pick list
    EXPECT_TRUE(run_keys(f, keys));
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(disks[0].TNUM, c.TNUM);
    EXPECT_EQ(disks[0].TITLE, fit(c.TITLE, 21));
    EXPECT_EQ(disks[0].CODE, c.CODE);
    EXPECT_EQ(disks[0].RMK, fit(c.RMK, 65));
    EXPECT_EQ(disks[1].TITLE, fit("DISK 2", 21));
  }
}

// Typing a field to its end moves on at once; the field still shows all
// that was typed.
TEST(ChangeSupplemental, AFieldTypedToItsEndShowsItsLastCharacter) {
  ChangeFixture f;
  f.add_numbered(1);
  EXPECT_FALSE(run_keys(f, {k::Enter, 'S', k::Enter, 'Q', 'R', 'S'}));
  EXPECT_EQ(f.row(2, 64, 9), "Code: QRS");
}

TEST(ChangeSupplemental, NavigationKeysPageThroughTheDisks) {
  struct Case {
    std::vector<int> keys;  // at the navigation prompt, one per screen
    std::string title;      // of the primary screen then shown; empty: the pick list again
  };
  const std::vector<Case> cases = {
      {{k::PgDn}, "DISK 2"},        {{k::PgDn, k::PgDn}, "DISK 3"}, {{k::End}, "DISK 3"},
      {{k::End, k::PgUp}, "DISK 2"}, {{k::PgUp}, "DISK 1"},        {{k::End, k::Home}, "DISK 1"},
      {{k::PgDn, k::Up}, "DISK 2"},  {{'x'}, "DISK 1"},            {{k::End, k::PgDn}, ""},
      {{k::Esc}, ""},
  };
  for (const Case& c : cases) {
    ChangeFixture f;
    f.add_numbered(3);
    std::vector<int> keys = kOpenFirst;
    for (int key : c.keys) keys.insert(keys.end(), {k::PgDn, key});
    EXPECT_FALSE(run_keys(f, keys));
    if (c.title.empty()) {
      EXPECT_EQ(f.row(2, 11, 26), fit("   1 DISK 1", 26)) << "the pick list from its first disk";
      EXPECT_FALSE(f.screen_shows("}Vellix Change{") && f.screen_shows("Page Down=Done"));
    } else {
      EXPECT_EQ(f.row(2, 33, 21), fit(c.title, 21));
    }
  }
}

// With a mouse the menu bar ends on PgUp and PgDn too, and they page as
// they do without one.
TEST(ChangeSupplemental, PgUpAndPgDnPageOnTheMenuBar) {
  struct Case {
    std::vector<int> keys;  // at the menu bar, one per screen
    std::string title;      // empty: the pick list again
  };
  const std::vector<Case> cases = {
      {{k::PgDn}, "DISK 2"},
      {{k::PgDn, k::PgDn}, "DISK 3"},
      {{k::PgDn, k::PgDn, k::PgUp}, "DISK 2"},
      {{k::PgUp}, "DISK 1"},
      {{k::PgDn, k::PgDn, k::PgDn}, ""},
  };
  for (const Case& c : cases) {
    ChangeFixture f;
    f.add_numbered(3);
    f.con.mouse().set_present(true);
    std::vector<int> keys = kOpenFirst;
    for (int key : c.keys) keys.insert(keys.end(), {k::PgDn, key});
    EXPECT_FALSE(run_keys(f, keys));
    if (c.title.empty())
      EXPECT_EQ(f.row(2, 11, 26), fit("   1 DISK 1", 26)) << "the pick list from its first disk";
    else
      EXPECT_EQ(f.row(2, 33, 21), fit(c.title, 21)) << c.keys.size();
  }
}

TEST(ChangeSupplemental, EscOnTheFieldsEndsTheScreens) {
  ChangeFixture f;
  f.add_numbered(2);
  EXPECT_FALSE(run_keys(f, {k::Enter, 'S', k::Esc}));
  EXPECT_EQ(f.row(2, 11, 26), fit("   1 DISK 1", 26));
}

TEST(ChangeSupplemental, KeyLegendWithoutAMouseMenuBarWithOne) {
  ChangeFixture keyboard;
  keyboard.add_numbered(2);
  EXPECT_FALSE(run_keys(keyboard, {k::Enter, 'S', k::PgDn}));
  EXPECT_EQ(keyboard.row(22, 0, 80).find("\x18 = Primary Screen   \x19 = Secondary Screen") != std::string::npos, true);
  EXPECT_TRUE(keyboard.screen_shows("ESC=Exit  Home=Top  PageUp=Prev  PageDown=Next  End=End"));

  // With a mouse the commands are a menu bar; NEXT is its fifth prompt.
  ChangeFixture mouse;
  mouse.add_numbered(2);
  mouse.con.mouse().set_present(true);
  EXPECT_FALSE(run_keys(mouse, {k::Enter, 'S', k::PgDn}));
  EXPECT_EQ(mouse.row(22, 15, 14), "Primary Screen");
  EXPECT_EQ(mouse.row(22, 48, 16), "Secondary Screen");
  EXPECT_EQ(mouse.row(23, 33, 14), "   ESC=Exit   ");
  EXPECT_EQ(mouse.row(23, 10, 3), "TOP");
  EXPECT_EQ(mouse.row(23, 66, 3), "END");
  EXPECT_FALSE(mouse.screen_shows("PageDown=Next"));

  ChangeFixture next;
  next.add_numbered(2);
  next.con.mouse().set_present(true);
  EXPECT_FALSE(run_keys(next, {k::Enter, 'S', k::PgDn, k::Down, k::Down, k::Down, k::Down, k::Enter}));
  EXPECT_EQ(next.row(2, 33, 21), fit("DISK 2", 21));
}

// A title edited under an index on TITLE moves the disk, and the keys
// follow the new order.
TEST(ChangeSupplemental, NavigationFollowsTheNewOrderOfAnEditedDisk) {
  ChangeFixture f("TITLE");
  f.add({{"   1", "B", 1, 1}, {"   2", "C", 2, 1}, {"   3", "D", 3, 1}});
  EXPECT_FALSE(run_keys(f, {k::Enter, 'S', 'Z', k::PgDn, k::Home}));
  EXPECT_EQ(f.row(2, 33, 21), fit("C", 21));
}

}  // namespace
