// The disk pick list of Change and Erase: pages, the completion prompts,
// the choice of a disk, and the searches by number and by title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/change_disk.h"
#include "catalog/erase_disk.h"
#include "core/catalog_tables.h"
#include "change_fixture.h"

namespace {

namespace k = platform::key;
using catalog::fit;
using catalog_test::ChangeFixture;
using catalog_test::Disk;

const std::string kNumberPrompt = "Enter Specific Vosk Number";
const std::string kTitlePrompt = "Enter Specific Vosk Title ";
const std::string kShade(26, '\xB2');

std::string prompt(const std::string& tnum, const std::string& title) { return fit(tnum + " " + title, 26); }

TEST(ChangePickList, ThirtyOneDisksMakeTwoPagesAndPgDnWrapsToTheFirst) {
  ChangeFixture f;
  f.add_numbered(31);
  EXPECT_FALSE(f.run(catalog::UPDATE, {k::PgDn, k::PgDn}));
  ASSERT_GE(f.con.seen.size(), 3u);

  for (size_t wait : {3u, 1u}) {  // the first page, before and after the second
    platform::Screen page = f.seen(wait);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(page.text(1 + i, 11, 26), prompt(catalog_test::numbered(i), "DISK " + std::to_string(i)));
    for (int i = 17; i <= 30; ++i) EXPECT_EQ(page.text(i - 15, 43, 26), prompt(catalog_test::numbered(i), "DISK " + std::to_string(i)));
    EXPECT_EQ(page.text(16, 43, 26), kNumberPrompt);
    EXPECT_EQ(page.text(17, 43, 26), kTitlePrompt);
    EXPECT_NE(page.text(21).find("}Vellix Change{"), std::string::npos);
  }
  platform::Screen second = f.seen(2);
  EXPECT_EQ(second.text(2, 11, 26), prompt("  31", "DISK 31"));
  EXPECT_EQ(second.text(3, 11, 26), kNumberPrompt);
  EXPECT_EQ(second.text(4, 11, 26), kTitlePrompt);
  for (int row = 5; row <= 17; ++row) EXPECT_EQ(second.text(row, 11, 26), kShade) << "row " << row;
  for (int row = 2; row <= 17; ++row) EXPECT_EQ(second.text(row, 43, 26), kShade) << "row " << row;
}

// The disk chosen is the one the supplemental screen then shows.
TEST(ChangePickList, ChoosesTheDiskOfThePromptOnEitherPage) {
  struct Case {
    std::vector<int> keys;
    std::string title;
  };
  const std::vector<Case> cases = {
      {{k::Enter}, "DISK 1"},
      {{k::Down, k::Down, k::Enter}, "DISK 3"},
      {{k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down,
        k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter},
       "DISK 18"},
      {{k::PgDn, k::Enter}, "DISK 31"},
  };
  for (const Case& c : cases) {
    ChangeFixture f;
    f.add_numbered(31);
    for (int key : c.keys) f.con.key(key);
    f.con.key('S');
    EXPECT_FALSE(f.run(catalog::UPDATE, {}));
    EXPECT_EQ(f.row(2, 33, 21), fit(c.title, 21)) << c.title;
  }
}

// Index on TITLE: APPLE (12), BANANA (3), CHERRY (100), ZEBRA (1).
struct Searching : ChangeFixture {
  Searching() : ChangeFixture("TITLE") {
    add({{"   1", "ZEBRA", 1, 1}, {"  12", "APPLE", 2, 1}, {"   3", "BaNaNa", 3, 1}, {" 100", "CHERRY", 4, 1}});
  }
};

TEST(ChangePickList, SearchesFindTheFirstMatchInIndexOrder) {
  struct Case {
    bool by_title;
    std::string typed, found;  // found empty: nothing, the list again
  };
  const std::vector<Case> cases = {
      {false, "1", "APPLE"},  // disk 1 holds a 1 too, but comes later in the order
      {false, "3", "BaNaNa"},
      {false, "00", "CHERRY"},
      {false, " 1", "APPLE"},  // leading blanks are part of what is looked for
      {true, "nan", "BaNaNa"},  // any case, in the middle of the title
      {true, "EBR", "ZEBRA"},
      {true, "e", "APPLE"},
      {false, "7", ""},
      {true, "kiwi", ""},
  };
  for (const Case& c : cases) {
    Searching f;
    if (c.by_title)
      f.con.keys({k::End, k::Enter});
    else
      f.con.key('E');  // the first prompt beginning with E is the number search
    f.con.text(c.typed);
    f.con.keys({k::Enter, 'S'});
    bool ended = f.run(catalog::UPDATE, {});
    EXPECT_FALSE(ended);
    if (!c.found.empty()) {
      EXPECT_EQ(f.row(2, 33, 21), fit(c.found, 21)) << c.typed;
    } else {
      // The list from its first disk, waiting for a choice: the S typed
      // after the search chooses nothing.
      EXPECT_EQ(f.row(2, 11, 26), prompt("  12", "APPLE")) << c.typed;
      EXPECT_EQ(f.row(6, 11, 26), kNumberPrompt);
      EXPECT_FALSE(f.screen_shows("Change {F}iles")) << c.typed;
    }
  }
}

TEST(ChangePickList, SearchLeftEmptyOrWithEscChoosesNothing) {
  for (std::vector<int> keys : {std::vector<int>{'E', k::Esc}, {'E', k::Enter}, {k::End, k::Enter, k::Esc}}) {
    Searching f;
    for (int key : keys) f.con.key(key);
    EXPECT_FALSE(f.run(catalog::UPDATE, {}));
    EXPECT_EQ(f.row(2, 11, 26), prompt("  12", "APPLE"));
    EXPECT_FALSE(f.screen_shows("Change {F}iles"));
  }
}

TEST(ChangePickList, EmptyCatalogueAndEscOnTheList) {
  struct Case {
    void (*procedure)(core::State&);
    std::string message;
  };
  for (const Case& c : {Case{catalog::UPDATE, "You Have No Vosks To Change!"},
                        Case{catalog::DELETE, "You Have No Vosks To Erase!"}}) {
    ChangeFixture empty;
    EXPECT_FALSE(empty.run(c.procedure, {}));
    EXPECT_TRUE(empty.screen_shows(c.message));
    EXPECT_TRUE(empty.screen_shows("{Returning To Main Menu}"));
    EXPECT_TRUE(empty.run(c.procedure, {' '})) << "any key returns to the main menu";

    ChangeFixture one;
    one.add_numbered(1);
    EXPECT_TRUE(one.run(c.procedure, {k::Esc}));
    EXPECT_EQ(core::current_area(one.st), core::Area::Disks);
  }
}

}  // namespace
