// Which disks the Lists&Labels menu covers: All, a code prefix, the Vellix
// Selector; the menus on the way and the marks' life. The choice is seen
// through the Listing file it gives.
#include <gtest/gtest.h>

#include "print/lists_menu.h"
#include "print/print.h"
#include "print_fixture.h"

namespace print_test {
namespace {

using platform::key::Enter;
using platform::key::Esc;
using platform::key::PgDn;
using platform::key::PgUp;

// Plays a script of keys through the real menus and then reads what they left: the Listing file,
// the FLAG bytes on disk, or the screens the fake console kept. A script that ends while a menu
// still waits makes the run give false, and the last screen can then be examined; a script that
// leaves the menus with Esc gives true.
struct ChoiceFixture : PrintFixture {
  bool lnl(std::initializer_list<int> keys) {
    con.keys(keys);
    return run(print::LNL);
  }
  std::vector<std::string> listed() { return listed_numbers(on_c("VOSKLIST.TXT")); }
  // Opens the disk table from its file and walks it by record number, so neither a filter nor an
  // index order in the workspace can hide a record whose mark was left behind. A cleared mark
  // reads as one blank.
  std::vector<std::string> flags() {
    xbase::DbfTable t(drive_c / st.SS);
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r) out.emplace_back(xbase::field_bytes(t.record(r), *t.field("FLAG")));
    return out;
  }
  // The FLAG of disk `n` on the screen at the last wait (page 1).
  std::string entry_flag(int n) {
    // An entry starts at column 5 with a two-digit number, a colon and a blank, which puts the
    // mark at column 9. Entry n stands on row n + 1, so this holds for 1 to 16, the left box.
    platform::Screen s;
    s.restore(con.seen.back());
    return s.text(n + 1, 9, 1);
  }
  // Counts from 0; at() throws when the run had fewer screens than the test expects, rather than
  // reading past the end.
  platform::Screen screen_at(const std::vector<platform::Screen::Saved>& saved, size_t i) {
    platform::Screen s;
    s.restore(saved.at(i));
    return s;
  }
};

// Pads each number with right(), the form in which the listing's numbers are compared.
std::vector<std::string> numbers(std::initializer_list<int> ns) {
  std::vector<std::string> out;
  for (int n : ns) out.push_back(right(n));
  return out;
}

TEST(OptionsMenu, BoxPromptsAndMessages) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(2), {});
  // With no keys the run stops at its first wait, which is the Options menu.
  EXPECT_FALSE(fx.lnl({}));
  EXPECT_EQ(fx.row(6, 10, 11), "\xC9}Options{\xBB");
  // The literal is split because A is a hex digit: written in one piece, the escape would run on
  // into the word. The C of Criteria needs the same.
  EXPECT_EQ(fx.row(7, 10, 13), "\xBA" "All      \xBA\xB1\xB1");
  EXPECT_EQ(fx.row(8, 10, 13), "\xBA" "Criteria \xBA\xB1\xB1");
  EXPECT_EQ(fx.row(9, 10, 13), "\xC8" + std::string(9, '\xCD') + "\xBC\xB1\xB1");
  // The box covers columns 10 to 20; its shadow lies one row down and one column in, and reaches
  // two columns past the right edge, to 22.
  EXPECT_EQ(fx.row(10, 11, 12), std::string(12, '\xB1'));
  EXPECT_EQ(fx.attr(7, 11), fx.st.colours.input);
  EXPECT_EQ(fx.row(24, 0, 66), padded("Print Out All Vosks", 64) + "  ");
}

TEST(OptionsMenu, AllLeavesOutDisksWithCountZero) {
  ChoiceFixture fx;
  std::vector<Disk> disks = numbered_disks(3);
  disks[1].COUNT = 0;
  fx.catalogue(disks, {});
  EXPECT_TRUE(fx.lnl({'A', 'L', 'F', Esc}));
  EXPECT_EQ(fx.listed(), numbers({1, 3}));
  // FILT keeps the text of the condition after the menu has ended, while the filter on the table
  // itself must be gone, or later work on the disks would still miss some.
  EXPECT_EQ(fx.st.FILT, "count > 0");
  EXPECT_EQ(fx.st.ws.area(core::Area::Disks).filter_text(), "") << "Esc removed the filter";
}

struct CodeCase {
  const char* name;
  // Goes to the entry field as typed keys, with the Enter where the case needs one.
  const char* typed;
  std::vector<std::string> listed;
};

class CodePrefix : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodePrefix, ChoosesTheCodesThatBeginWithTheEntry) {
  ChoiceFixture fx;
  std::vector<Disk> disks = numbered_disks(6);
  // Near misses for the prefix AB: other case, a leading blank, the letters further in, and a code
  // shorter than the entry. AB must give disks 1 and 2, and A gives 1, 2 and 6.
  const char* codes[] = {"AB", "ABC", "ab", " AB", "XAB", "A"};
  for (int i = 0; i < 6; ++i) disks[i].CODE = codes[i];
  fx.catalogue(disks, {});
  // C is Criteria, the next C its code question. After the report one Esc leaves the Lists&Labels
  // menu and the second leaves Criteria, which comes back in between.
  fx.con.keys({'C', 'C'}).text(GetParam().typed).keys({'L', 'F', Esc, Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  EXPECT_EQ(fx.listed(), GetParam().listed);
}

// ABC carries no Enter: the field is three wide, and filling it ends the entry. The shorter
// entries need the \r.
INSTANTIATE_TEST_SUITE_P(Entries, CodePrefix,
                         ::testing::Values(CodeCase{"AB", "AB\r", numbers({1, 2})},
                                           CodeCase{"ABC", "ABC", numbers({2})},
                                           CodeCase{"LowerCase", "ab\r", numbers({3})},
                                           CodeCase{"BlankThenA", " A\r", numbers({4})},
                                           CodeCase{"A", "A\r", numbers({1, 2, 6})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CriteriaMenu, CodeNotFoundSaysSoAndTheMenuReturns) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(3), {});
  fx.con.keys({'C', 'C'}).text("ZZ\r");
  // Adds no keys; the ones queued on the line above are played.
  EXPECT_FALSE(fx.lnl({}));
  // The message is held a moment without a key, then the menu is back.
  bool shown = false;
  // The notice waits for no key, so it is looked for among the flushed screens and not in seen,
  // which holds the screens at waits. The wide search finds the row's text first, then the exact
  // columns are checked.
  for (size_t i = 0; i < fx.con.flushed.size(); ++i) {
    platform::Screen s = fx.screen_at(fx.con.flushed, i);
    if (s.text(11, 4, 72).find("Code Not Found! ZZ ") != std::string::npos) {
      EXPECT_EQ(s.text(11, 30, 19), "Code Not Found! ZZ ");
      EXPECT_EQ(s.text(12, 32, 16), "{Check Spelling}");
      shown = true;
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(fx.row(6, 10, 17), "\xC9\xCD\xCD\xCD}Criteria{\xCD\xCD\xBB");
  // Wait 0 is the Options menu and wait 1 the Criteria menu before the question, so row 11 must
  // look as it did then.
  EXPECT_EQ(fx.row(11, 4, 20), fx.screen_at(fx.con.seen, 1).text(11, 4, 20)) << "the Criteria screen restored";
  EXPECT_EQ(fx.st.ws.area(core::Area::Disks).filter_text(), "");
}

TEST(CriteriaMenu, CodeQuestionAndEscOrBlankDoNothing) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(3), {});
  EXPECT_FALSE(fx.lnl({'C', 'C'}));
  EXPECT_EQ(fx.row(11, 25, 25), "What Is The Desired Code?");
  EXPECT_EQ(fx.row(11, 51, 3), "   ");
  EXPECT_EQ(fx.attr(11, 51), fx.st.colours.input);
  EXPECT_EQ(fx.row(12, 33, 13), "{ESC To Exit}");
  ChoiceFixture blank;
  blank.catalogue(numbered_disks(3), {});
  // Esc at the question and Enter on a blank field both return to Criteria, so the last Esc is
  // enough to end the run.
  EXPECT_TRUE(blank.lnl({'C', 'C', Esc, 'C', Enter, Esc}));
  // Just the tables and their indexes: no report file was written.
  EXPECT_EQ(blank.files_on_c(), (std::vector<std::string>{"FOSKS.NTX", "FOSKS.dat", "FOSKS.ent.NTX", "FOSKS.ent.dat", "VOSKS.NTX", "VOSKS.dat"}));
}

// ------------------------------------------------------------- Selector

struct SelectorFixture : ChoiceFixture {
  // Into the Selector: Criteria, Vellix Selector.
  bool selector(std::initializer_list<int> keys, int disks = 40) {
    catalogue(numbered_disks(disks), {});
    con.keys({'C', 'V'}).keys(keys);
    return run(print::LNL);
  }
  // The entry in slot `s` (1-32) of the screen at the Selector's wait `w`
  // (after the two menus' waits).
  std::string entry(size_t w, int s) {
    // Waits 0 and 1 belong to the Options and Criteria menus, hence the 2 added to w.
    platform::Screen sc = screen_at(con.seen, w + 2);
    // Slots 1 to 16 fill rows 2 to 17 of the left box, 17 to 32 the same rows of the right one,
    // which is a column narrower. Slot 20 is on row 20 - 15 = 5.
    return s <= 16 ? sc.text(s + 1, 5, 32) : sc.text(s - 15, 44, 31);
  }
};

// Number, colon, mark and disk number take 11 columns; the title fills the rest, 21 on the left
// for 32 in all and 20 on the right for 31.
std::string entry(int n, bool marked, int disk, bool left = true) {
  std::string e = right(n, 2) + ": " + (marked ? "\x10" : " ") + " " + right(disk) + " ";
  return e + padded("Title " + std::to_string(disk), left ? 21 : 20);
}

TEST(Selector, PageLayout) {
  SelectorFixture fx;
  // Twenty disks fill the left box and four rows of the right one, so both a full box and a partly
  // shaded one are seen.
  EXPECT_FALSE(fx.selector({}, 20));
  EXPECT_EQ(fx.row(0), std::string(80, '\xB2'));
  EXPECT_EQ(fx.row(1, 4, 34), "\xC9" + std::string(32, '\xCD') + "\xBB");
  EXPECT_EQ(fx.row(2, 4, 36), "\xBA" + entry(1, false, 1) + "\xBA\xB1\xB1");
  EXPECT_EQ(fx.row(17, 5, 32), entry(16, false, 16));
  EXPECT_EQ(fx.row(2, 43, 35), "\xBA" + entry(17, false, 17, false) + "\xBA\xB1\xB1");
  EXPECT_EQ(fx.row(5, 44, 31), entry(20, false, 20, false));
  EXPECT_EQ(fx.row(6, 44, 31), std::string(31, '\xB2')) << "rows after the last entry shaded";
  EXPECT_EQ(fx.row(17, 44, 31), std::string(31, '\xB2'));
  // The lower frame's top edge joins the sides of the two boxes above it, at columns 4, 37, 43 and
  // 75.
  EXPECT_EQ(fx.row(18, 3, 74), "\xC9\xCA" + std::string(32, '\xCD') + "\xCA" + std::string(5, '\xCD') + "\xCA" +
                                   std::string(31, '\xCD') + "\xCA\xBB");
  EXPECT_EQ(fx.row(19, 30, 20), "Number(s) Desired  0");
  // The number field is two wide, columns 48 and 49, and starts as a blank and a 0.
  EXPECT_EQ(fx.attr(19, 48), fx.st.colours.input);
  EXPECT_EQ(fx.row(20, 15, 49), "ESC=Abort    PageDown=Next Screen    PageUp=Done!");
  EXPECT_EQ(fx.row(21, 3, 74), "\xC8" + std::string(27, '\xCD') + "}Vellix Selector{" + std::string(28, '\xCD') + "\xBC");
  EXPECT_EQ(fx.row(22, 4, 75), std::string(75, '\xB1'));
}

TEST(Selector, ListEndingInTheLeftBoxShadesTheRightOne) {
  SelectorFixture fx;
  EXPECT_FALSE(fx.selector({}, 3));
  EXPECT_EQ(fx.row(4, 5, 32), entry(3, false, 3));
  EXPECT_EQ(fx.row(5, 5, 32), std::string(32, '\xB2'));
  for (int row = 2; row <= 17; ++row) EXPECT_EQ(fx.row(row, 44, 31), std::string(31, '\xB2')) << row;
}

TEST(Selector, MarksToggleAndThirtyThreeIsTheNextPagesFirst) {
  SelectorFixture fx;
  // 5, 33 and 7 marked, 7 unmarked again; done with PgUp; Listing; Esc
  // from the Lists&Labels menu, Esc from the Criteria menu.
  EXPECT_TRUE(fx.selector({'5', Enter, '3', '3', '7', Enter, '7', Enter, PgUp, 'L', 'F', Esc, Esc}));
  // Each key of a number is a wait: the page after "5" Enter is the third.
  EXPECT_EQ(fx.entry(1, 5), entry(5, false, 5));
  EXPECT_EQ(fx.entry(2, 5), entry(5, true, 5)) << "the page drawn again with the mark";
  // Waits count from 0: 5 and its Enter take 0 and 1, the two digits of 33 take 2 and 3, 7 and its
  // Enter take 4 and 5, so wait 6 shows the new mark and wait 8 its removal.
  EXPECT_EQ(fx.entry(6, 7), entry(7, true, 7));
  EXPECT_EQ(fx.entry(8, 7), entry(7, false, 7)) << "typed again: the mark is gone";
  EXPECT_EQ(fx.listed(), numbers({5, 33}));
  // Read after both menus were left: the marks last for the reports chosen, not beyond.
  EXPECT_EQ(fx.flags(), std::vector<std::string>(40, " ")) << "marks cleared back in the Criteria menu";
}

TEST(Selector, NinetyNineFinishesLikePgUp) {
  SelectorFixture fx;
  // 34 is the second disk of the next page, marked from page 1; 99 then ends the selection with
  // that mark kept.
  EXPECT_TRUE(fx.selector({'3', '4', '9', '9', 'L', 'F', Esc, Esc}));
  EXPECT_EQ(fx.listed(), numbers({34}));
}

struct AbandonCase {
  const char* name;
  std::vector<int> keys;
};

class SelectorAbandoned : public ::testing::TestWithParam<AbandonCase> {};

TEST_P(SelectorAbandoned, ClearsEveryMark) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(40), {});
  // Marks disk 1 on the page shown and disk 34 on the one after, so clearing just the visible page
  // would fail the test.
  fx.con.keys({'1', Enter, '3', '4'});
  for (int k : GetParam().keys) fx.con.key(k);
  // Calls the Selector directly, without the two menus, so its first wait is the run's first.
  EXPECT_TRUE(fx.run(print::INDIVID));
  EXPECT_EQ(fx.entry_flag(1), "\x10") << "marked before";
  // Esc leaves the same 55 in SELECTN that typing it does, so a caller can test one value for both
  // ways of giving up.
  EXPECT_EQ(fx.st.SELECTN, xbase::Value::number(55));
  EXPECT_EQ(fx.flags(), std::vector<std::string>(40, " "));
}

INSTANTIATE_TEST_SUITE_P(Keys, SelectorAbandoned,
                         ::testing::Values(AbandonCase{"FiftyFive", {'5', '5'}}, AbandonCase{"Esc", {Esc}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Selector, ZeroEnterAndPgDnTurnThePageAndTheLastPageWrapsAround) {
  SelectorFixture fx;
  // 0 with Enter leads to page 2, which holds disks 33 to 40 in slots 1 to 8; PgDn from there goes
  // back to page 1.
  EXPECT_FALSE(fx.selector({'0', Enter, PgDn}));
  EXPECT_EQ(fx.entry(1, 1), entry(1, false, 1));
  EXPECT_EQ(fx.entry(2, 1), entry(1, false, 33)) << "page 2 numbered from 1";
  EXPECT_EQ(fx.entry(2, 8), entry(8, false, 40));
  EXPECT_EQ(fx.entry(2, 9), std::string(32, '\xB2'));
  EXPECT_EQ(fx.entry(3, 1), entry(1, false, 1)) << "PgDn on the last page: the first again";
  platform::Screen s = fx.screen_at(fx.con.seen, 3);
  EXPECT_EQ(s.text(10, 3, 1), "\xB2") << "no trace of the Working notice";
  EXPECT_EQ(s.text(12, 41, 1), "\xB2");
}

TEST(Selector, FullPageOfThirtyTwoWrapsToItself) {
  SelectorFixture fx;
  // A list that ends exactly at slot 32 must not be followed by an empty second page.
  EXPECT_FALSE(fx.selector({PgDn}, 32));
  EXPECT_EQ(fx.entry(1, 1), entry(1, false, 1));
  EXPECT_EQ(fx.entry(1, 32), entry(32, false, 32, false));
}

TEST(Selector, OtherNumbersAndNumbersPastTheLastDiskChangeNothing) {
  SelectorFixture fx;
  // Page 2 holds 33 to 40: 9 would be the 41st disk.
  EXPECT_FALSE(fx.selector({'3', '6', '5', '4', '5', '6', '9', '8', PgDn, '9', Enter, '3', '5'}));
  EXPECT_EQ(fx.flags(), std::vector<std::string>(40, " "));
  // entry() adds 2 to the wait it is given, so size - 3 is the last screen kept: still page 2.
  EXPECT_EQ(fx.entry(fx.con.seen.size() - 3, 1), entry(1, false, 33));
}

TEST(Selector, NoDisksToSelect) {
  SelectorFixture fx;
  EXPECT_FALSE(fx.selector({'x'}, 0));
  // Options, Criteria, the notice, and Criteria again; the x answers the notice.
  ASSERT_EQ(fx.con.seen.size(), 4u);
  platform::Screen s = fx.screen_at(fx.con.seen, 2);
  EXPECT_EQ(s.text(11, 30, 19), "No Vosks To Select!");
  EXPECT_EQ(s.text(12, 28, 23), "{Returning To Criteria}");
  EXPECT_EQ(s.text(24, 0, 28), "Press any key to continue...");
  EXPECT_EQ(fx.row(6, 14, 10), "}Criteria{") << "back in the Criteria menu";
}

TEST(Selector, FinishedWithNoMarkGivesAnEmptyChoice) {
  SelectorFixture fx;
  EXPECT_TRUE(fx.selector({PgUp, 'L', 'F', Esc, Esc}, 5));
  const std::string listing = fx.on_c("VOSKLIST.TXT");
  // No mark means no disk, not every disk: the filter must still apply when nothing matches it.
  EXPECT_EQ(fx.listed(), std::vector<std::string>{});
  EXPECT_EQ(listing.substr(listing.size() - 14), "Remarks\r\n\r\n\r\n\x1a") << "the first heading only";
}

// ---------------------------------------------------- Lists&Labels menu

TEST(ListsMenu, BoxPromptsOverTheMainScreen) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(2), {});
  // Drawn before the menus start, to show that their boxes leave the main screen's text in place.
  fx.screen().put(20, 0, "main menu screen", fx.st.colours.standard);
  EXPECT_FALSE(fx.lnl({'A'}));
  EXPECT_EQ(fx.row(5, 10, 20), "\xC9\xCD\xCD}Lists&Labels{\xCD\xCD\xBB");
  const char* prompts[] = {"Listing", "Catalog", "Description Labels", "Name Labels", "Quik Labels",
                           "Komplete Sleeves", "Sleeves File Name", "Files List"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fx.row(6 + i, 10, 22), "\xBA" + padded(prompts[i], 18) + "\xBA\xB1\xB1") << i;
  EXPECT_EQ(fx.row(14, 10, 22), "\xC8" + std::string(18, '\xCD') + "\xBC\xB1\xB1");
  EXPECT_EQ(fx.row(15, 11, 21), std::string(21, '\xB1'));
  EXPECT_EQ(fx.row(24, 0, 68), padded("Print Vellix Listing", 66) + "  ");
  EXPECT_EQ(fx.row(20, 0, 16), "main menu screen") << "over the main menu's screen";
  EXPECT_EQ(fx.row(7, 0, 10), std::string(10, ' ')) << "the Options box is gone";
}

struct SizeCase {
  const char* name;
  int key;
  // Column of the box's right edge. The left edge is column 19, so the title row is right - 18
  // wide: 27 for 45.
  int right;
  const char* title_row;  // row 11 from column 19
  const char* first_prompt;
  const char* first_message;
  int message_width;
  // The shadow under the box runs from column 20 to two past the right edge, so this is right -
  // 17: 28 for 45.
  int shadow_width;
  // The number expected in PR after M is chosen in this size menu.
  int medium_kind;
};

class SizeMenus : public ::testing::TestWithParam<SizeCase> {};

// Three runs, because each must stop at a different point for its result to be read: in the size
// menu, back in Lists&Labels after M, and out of the menus after Esc.
TEST_P(SizeMenus, LayoutKindAndEscLeavesTheListsMenu) {
  const SizeCase& c = GetParam();
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(2), {});
  EXPECT_FALSE(fx.lnl({'A', c.key}));
  EXPECT_EQ(fx.row(11, 19, c.right - 18), c.title_row);
  EXPECT_EQ(fx.row(12, 20, static_cast<int>(std::string(c.first_prompt).size())), c.first_prompt);
  EXPECT_EQ(fx.attr(12, 20), fx.st.colours.input);
  EXPECT_EQ(fx.row(24, 0, c.message_width), padded(c.first_message, c.message_width));
  EXPECT_EQ(fx.row(12, c.right + 1, 2), "\xDB\xDB");
  EXPECT_EQ(fx.row(16, 20, c.shadow_width), std::string(c.shadow_width, '\xDB'));
  // A size sets the label kind and comes back to the menu; Esc in a size
  // menu leaves the menu altogether.
  ChoiceFixture chosen;
  chosen.catalogue(numbered_disks(2), {});
  EXPECT_FALSE(chosen.lnl({'A', c.key, 'M'}));
  EXPECT_EQ(chosen.st.PR, xbase::Value::number(c.medium_kind));
  EXPECT_EQ(chosen.row(5, 13, 14), "}Lists&Labels{");
  ChoiceFixture left;
  left.catalogue(numbered_disks(2), {});
  EXPECT_TRUE(left.lnl({'A', c.key, Esc}));
  EXPECT_EQ(left.st.ws.area(core::Area::Disks).filter_text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Labels, SizeMenus,
    ::testing::Values(
        SizeCase{"Description", 'D', 45, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD}Labels{\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                 "Large Description Labels ", "Print 4 X 1 7/16 Labels - File Name & Description", 58, 28, 8},
        SizeCase{"Name", 'N', 43, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD}Labels{\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                 "Large File Name Labels ", "Print 4 X 1 7/16 Labels - File Names Only", 76, 26, 5},
        SizeCase{"Quik", 'Q', 39, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD}Labels{\xCD\xCD\xCD\xCD\xCD\xBB",
                 "Large Quik Labels  ", "Print 4 X 1 7/16 Labels - Title & Comments Only", 76, 22, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListsMenu, AReportChosenTwiceCoversTheSameDisks) {
  ChoiceFixture fx;
  fx.catalogue(numbered_disks(3), {});
  // The menu returns after the first report. The second must start from the first disk again under
  // the same filter, and its file must hold one listing, not two.
  EXPECT_TRUE(fx.lnl({'A', 'L', 'F', 'L', 'F', Esc}));
  EXPECT_EQ(fx.listed(), numbers({1, 2, 3}));
}

}  // namespace
}  // namespace print_test
