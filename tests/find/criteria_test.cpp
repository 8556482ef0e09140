// The Find menu and the nine criteria: prompts where they stand, the
// matching rule on small catalogues, the not-found message and the quick
// way back on an empty answer.
#include <gtest/gtest.h>

#include "find/criteria.h"
#include "find_fixture.h"

namespace find_test {
namespace {

using platform::key::Enter;
using platform::key::Esc;

// Fields not passed here keep their defaults, blank text and zero FREEZ, so a record matches a
// code, remark or space search only where disks() sets that field.
Disk disk(std::string tnum, std::string title, long count) { return Disk{tnum, title, count}; }

// Titles, numbers, codes, remarks and free space that the examples of the
// matching rule tell apart.
std::vector<Disk> disks() {
  // The assignments below go by position, so a new disk belongs at the end. The third value is the
  // COUNT that ties a disk to its entries in lines().
  std::vector<Disk> d = {
      disk("  12", "GAMES 1", 1), disk(" 112", "Old Games", 2), disk("1234", "ENDGAME", 3),
      disk("   5", "Utilities", 4), disk("  x1", "Letters", 5), disk("  21", "Compilers", 6),
  };
  d[0].CODE = "COM";
  d[3].CODE = "ABC";
  d[1].RMK = "Back up of the old games";
  d[4].RMK2 = "  indented remark";
  // The first two values straddle the limit typed in SpaceIsMoreThan: with 100000 typed, disk 12
  // holds exactly that and stays out, while disk 112 with one more is found.
  d[0].FREEZ = 100000;
  d[1].FREEZ = 100001;
  d[2].FREEZ = 5;
  d[5].FREEZ = 2000000;
  return d;
}

// The number after each line is the COUNT of its disk. The last two descriptions put Q in the
// fortieth place and W in the thirty-ninth; both are stored, but only the W is expected to be
// found.
std::vector<Line> lines() {
  return {
      {file_line("PKZIP.EXE", "42,166", "12-31-93", "Packs files"), 1},
      {file_line("FILES.ZIP", "1,024", " 1-05-94", "An archive"), 1},
      {file_line("README.TXT", "300", " 7-14-93", "Read me first, zip it"), 2},
      {file_line("GAME.EXE", "5,000", " 2-02-95", " starts with a blank"), 3},
      {file_line("LAST.DOC", "10", " 3-03-96", std::string(39, '.') + "Q"), 3},
      {file_line("NEXT.DOC", "10", " 3-03-96", std::string(38, '.') + "W"), 4},
  };
}

// The numbers of the pick-list entries shown, in order (the first four
// characters of each slot that holds an entry).
std::vector<std::string> listed(FindFixture& fx) {
  std::vector<std::string> out;
  for (int s = 1; s <= 32; ++s) {
    std::string text = fx.slot(s);
    // A slot starting with character 178 holds no entry and ends the list. The cast matters where
    // char is signed, since the byte would otherwise compare as a negative number.
    if (static_cast<unsigned char>(text[0]) == 178) break;
    out.push_back(text.substr(0, 4));
  }
  return out;
}

struct MatchCase {
  const char* name;
  const char* keys;  // menu letter, the typed text, Enter
  std::vector<std::string> found;
};

class MatchingRule : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingRule, ListsExactlyTheMatchingRecords) {
  FindFixture fx;
  fx.catalogue(disks(), lines());
  // The keys are queued before FIND starts. The script then runs out at the pick list, which ends
  // the run and leaves that list on the screen for listed() to read.
  fx.type(GetParam().keys);
  fx.find({});
  EXPECT_EQ(listed(fx), GetParam().found);
}

// Expected numbers stand in TNUM text order, where blanks sort before digits: "  21" comes ahead
// of " 112". File criteria give one entry per matching line, so "zip" lists disk 12 twice, for
// PKZIP.EXE and FILES.ZIP, and leaves out README.TXT, which has zip only in its description. "
// game" finds "Old Games" but neither "GAMES 1" nor "ENDGAME", as nothing stands before the word
// there.
INSTANTIATE_TEST_SUITE_P(
    Examples, MatchingRule,
    ::testing::Values(
        MatchCase{"TitleGame", "Tgame\r", {"  12", " 112", "1234"}},
        MatchCase{"TitleLeadingBlankKept", "T game\r", {" 112"}},
        MatchCase{"Number12", "N12\r", {"  12", " 112", "1234"}},
        MatchCase{"NumberDigitAnywhere", "N1\r", {"  12", "  21", "  x1", " 112", "1234"}},
        MatchCase{"NumberAsTyped", "Nx1\r", {"  x1"}},
        MatchCase{"CodeUpperCasedFieldFullEndsTheRead", "Ccom", {"  12"}},
        MatchCase{"RemarkFirstLine", "Rold games\r", {" 112"}},
        MatchCase{"RemarkLeadingBlanksKept", "R  indented\r", {"  x1"}},
        MatchCase{"SpaceIsMoreThan", "S100000\r", {"  21", " 112"}},
        MatchCase{"FileZip", "Fzip\r", {"  12", "  12"}},
        MatchCase{"FileWithDot", "Freadme.txt\r", {" 112"}},
        MatchCase{"FileExtension", "F.doc\r", {"1234", "   5"}},
        MatchCase{"DateYear", "W-93\r", {"  12", " 112"}},
        MatchCase{"DescriptionBlankBeforeText", "D starts\r", {"1234"}},
        MatchCase{"DescriptionThirtyNinthCharacter", "D.w\r", {"   5"}},
        MatchCase{"AllFindInIndexOrder", "A", {"   5", "  12", "  21", "  x1", " 112", "1234"}}),
    [](const auto& info) { return std::string(info.param.name); });

// For "ZZZ Not Found", 13 characters long, 40 - 6.5 gives column 33.
struct NotFoundCase {
  const char* name;
  const char* keys;
  const char* message;
  int col;  // centred: 40 - length/2, the fraction dropped
};

class NotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(NotFound, NamesTheSearchTextAndComesBackToTheMenu) {
  FindFixture fx;
  fx.catalogue(disks(), lines());
  fx.type(GetParam().keys);
  // The x answers the key wait under the message; the script then ends with the menu waiting
  // again.
  fx.find({'x'});
  // Guards the step back from the end below, which needs two recorded screens: the message and,
  // last, the menu.
  ASSERT_GE(fx.con.seen.size(), 2u);
  const platform::Screen::Saved& wait = fx.con.seen.end()[-2];  // the key wait after the message
  const std::string message = GetParam().message;
  // The row is read from column 4, hence col - 4 blanks before the message; the padding also
  // checks that nothing else stands up to column 75.
  EXPECT_EQ(fx.text_at(wait, 11, 4, 72), pad_right(std::string(GetParam().col - 4, ' ') + message, 72));
  EXPECT_EQ(fx.text_at(wait, 12, 32, 16), "{Check Spelling}");
  EXPECT_EQ(fx.text_at(wait, 24, 0, 28), "Press any key to continue...");
  EXPECT_EQ(fx.row(6, 9, 17), "All Find!        ");
  EXPECT_EQ(fx.attr(6, 9), fx.st.colours.input) << "the highlight is back on All Find!";
  EXPECT_EQ(fx.row(11, 30, 46), std::string(46, ' ')) << "the menu screen is restored";
}

// Each text narrowly misses something in the catalogue or lies beyond it: "X1" differs from disk "
// x1" in case alone, "archive" stands only in a description, and 9999999 exceeds the largest
// FREEZ, 2000000.
INSTANTIATE_TEST_SUITE_P(
    Criteria, NotFound,
    ::testing::Values(NotFoundCase{"Title", "Tzzz\r", "ZZZ Not Found", 33},
                      NotFoundCase{"NumberNotUpperCased", "NX1\r", "X1 Not Found", 34},
                      NotFoundCase{"Remark", "Rnowhere\r", "NOWHERE Not Found", 31},
                      NotFoundCase{"Space", "S9999999\r", "Free Space >       9999999 Not Found", 22},
                      NotFoundCase{"FortiethDescriptionCharacter", "Dq\r", "Q Not Found", 34},
                      NotFoundCase{"FileNotInDescription", "Farchive\r", "ARCHIVE Not Found", 31}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuietCase {
  const char* name;
  // Key codes rather than a string, because Enter and Esc are among them.
  std::vector<int> keys;
};

class NothingSearched : public ::testing::TestWithParam<QuietCase> {};

TEST_P(NothingSearched, ReturnsToTheMenuWithoutAMessage) {
  FindFixture fx;
  fx.catalogue(disks(), lines());
  for (int k : GetParam().keys) fx.con.key(k);
  fx.find({});
  // Looks through every recorded screen, since a message shown and then cleared would leave no
  // trace on the final one.
  for (const auto& seen : fx.con.seen) EXPECT_NE(fx.text_at(seen, 12, 32, 16), "{Check Spelling}");
  EXPECT_EQ(fx.row(6, 9, 17), "All Find!        ");
  EXPECT_EQ(fx.row(24, 0, 14), "Find ALL Vosks");
  EXPECT_EQ(fx.attr(6, 9), fx.st.colours.input);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NothingSearched,
    ::testing::Values(QuietCase{"EmptyTitle", {'T', Enter}}, QuietCase{"EscAtPrompt", {'F', 'a', Esc}},
                      QuietCase{"BlankRemark", {'R', ' ', ' ', Enter}}, QuietCase{"SpaceZero", {'S', '0', Enter}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindMenu, BoxPromptsAndMessages) {
  FindFixture fx;
  fx.catalogue(disks(), lines());
  // Two steps down from All Find! put the highlight on Number Find!, row 8, which the bottom-line
  // text and the last colour check rely on.
  fx.find({platform::key::Down, platform::key::Down});
  EXPECT_EQ(fx.row(5, 8, 19), "\xC9\xCD\xCD}VellixFind!{\xCD\xCD\xBB");
  const char* prompts[] = {"All Find!", "Title Find!", "Number Find!", "File Find!", "Description Find!",
                           "When Find!", "Remark Find!", "Code Find!", "Space Find!"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fx.row(6 + i, 9, 17), pad_right(prompts[i], 17));
  EXPECT_EQ(fx.row(15, 8, 19), "\xC8" + std::string(17, '\xCD') + "\xBC");
  // The box covers columns 8 to 26 and rows 5 to 15; its shading lies one row below, from column 9
  // to 28, and in the two columns to its right.
  EXPECT_EQ(fx.row(16, 9, 20), std::string(20, '\xB1'));
  EXPECT_EQ(fx.row(10, 27, 2), "\xB1\xB1");
  EXPECT_EQ(fx.row(24, 0, 75), pad_right("Find A Specific Number", 64) + std::string(11, ' '));
  EXPECT_EQ(fx.attr(8, 9), fx.st.colours.input);
}

TEST(FindMenu, EscReturnsToTheMainMenu) {
  FindFixture fx;
  fx.catalogue(disks(), lines());
  fx.find({Esc});
  // The fixture sets returned only when FIND comes back by itself, not when the script runs out
  // inside it.
  EXPECT_TRUE(fx.returned);
}

TEST(FindMenu, EmptyCatalogueSaysSo) {
  FindFixture fx;
  fx.catalogue({}, {});
  fx.find({'x'});
  EXPECT_TRUE(fx.returned);
  ASSERT_FALSE(fx.con.seen.empty());
  EXPECT_EQ(fx.text_at(fx.con.seen.back(), 11, 31, 17), "No Vosks To Find!");
  EXPECT_EQ(fx.text_at(fx.con.seen.back(), 12, 28, 24), "{Returning To Main Menu}");
}

struct PromptCase {
  char letter;
  const char* prompt;
  int col, width;
  const char* hint;
  int hint_col;
};

TEST(FindMenu, EachCriterionAsksInTheMessageWindow) {
  const PromptCase cases[] = {
      {'T', "Title?", 26, 21, "{ESC To Exit}", 33},
      {'N', "Vosk #?", 34, 4, "{ESC To Exit}", 33},
      {'F', "File?", 30, 13, "{Extension(s) Allowed}", 29},
      {'D', "Description?", 13, 40, "{ESC To Exit}", 33},
      {'W', "Date?", 33, 8, "{Partial Date(s) Allowed}", 27},
      {'R', "Remark? ", 5, 61, "{ESC To Exit}", 33},
      {'C', "Code?", 35, 3, "{ESC To Exit}", 33},
      {'S', "Free Space > ", 27, 12, "{ESC To Exit}", 33},
  };
  // A fresh fixture for each letter, because every run is left standing at its prompt.
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    FindFixture fx;
    fx.catalogue(disks(), lines());
    fx.find({c.letter});
    const int len = static_cast<int>(std::string(c.prompt).size());
    EXPECT_EQ(fx.row(11, c.col, len), c.prompt);
    // The input field starts one column after the prompt. For "Title?" at column 26 that is 26 + 6
    // + 1 = 33, and 21 places end at 53, so column 54 must have another colour.
    EXPECT_EQ(fx.attr(11, c.col + len + 1), fx.st.colours.input);
    EXPECT_EQ(fx.attr(11, c.col + len + c.width), fx.st.colours.input);
    EXPECT_NE(fx.attr(11, c.col + len + c.width + 1), fx.st.colours.input);
    const std::string hint = c.hint;
    EXPECT_EQ(fx.row(12, c.hint_col, static_cast<int>(hint.size())), hint);
  }
}

// Titles are upper-cased and numbers are not. The space text sets its number right-aligned in 14
// places, so 100000 gets eight blanks before it.
TEST(SearchText, TrailingBlanksGoLeadingOnesStay) {
  using find::criterion;
  EXPECT_EQ(find::search_text(criterion(find::kTitle), "  game   "), "  GAME");
  EXPECT_EQ(find::search_text(criterion(find::kNumber), " x1 "), " x1");
  EXPECT_EQ(find::space_search_text(100000), "Free Space >        100000");
}

}  // namespace
}  // namespace find_test
