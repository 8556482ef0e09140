// File Sorting: the answer read as letters and a direction, the key of
// each letter, and the file-line table rewritten so that each disk's lines
// come in the new order, checked through the index and by the peers.
#include <gtest/gtest.h>

#include "utils/file_sorting.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;
using utils::file_order;
using utils::FileOrder;
using utils::sorter_key;

TEST(FileSortingAnswer, LettersInTheirOwnOrderTheFirstMinusDescends) {
  struct Case {
    const char* answer;
    const char* letters;
    bool descending;
  };
  for (const Case& c : {Case{"-N", "N", true}, Case{"N-", "N", false}, Case{"n ", "N", false}, Case{"EN", "NE", false},
                        Case{"sd", "SD", false}, Case{"-i", "I", true}, Case{"x ", "", false}, Case{"--", "", true},
                        Case{"  ", "", false}}) {
    FileOrder o = file_order(c.answer);
    EXPECT_EQ(o.letters, c.letters) << c.answer;
    EXPECT_EQ(o.descending, c.descending) << c.answer;
    EXPECT_EQ(o.valid(), *c.letters != 0) << c.answer;
  }
}

TEST(FileSortingAnswer, KeyOfEachLetterAndTheExtensionRule) {
  const std::string file = line("ALPHA.DOC", "1,200", "12-01-96", "banana split");
  const std::string dir = line("GAMES   <DIR>", "", "12-31-96");
  const std::string bare = line("README", "900", " 1-05-98", "apple");
  struct Case {
    const char* answer;
    const std::string& l1;
    const char* key;
  };
  const Case cases[] = {
      {"N", file, "ALPHA.DOC    "}, {"I", file, "banana spl   "}, {"E", file, "DOC          "},
      {"S", file, "     1,200   "}, {"D", file, " 12-01-96    "}, {"S", dir, "R>           "},
      {"E", dir, "             "}, {"E", bare, "             "}, {"NE", file, "DOC          "},
      // A line without an extension keeps the key the earlier letter gave.
      {"NE", bare, "README       "}, {"IE", bare, "apple        "}, {"ES", bare, "       900   "},
  };
  for (const Case& c : cases) EXPECT_EQ(sorter_key(file_order(c.answer), c.l1), c.key) << c.answer << " " << c.l1;
  EXPECT_EQ(sorter_key(file_order("E"), line("X.C")), "C            ") << "an extension shorter than 3";
}

// Disk 2's lines stand before disk 1's in the file, and one of them is
// deleted; disk 1 has a directory and a file without an extension.
struct Sorting : UtilsFixture {
  Sorting() {
    add({{"   1", "ONE", 1, 0}, {"   2", "TWO", 2, 0}});
    add_lines({{line("B.TXT"), 2},
               {line("C.TXT"), 2, true},
               {line("ZETA.TXT", "1,200", " 3-15-97", "third"), 1},
               {line("ALPHA.DOC", "50", "12-01-96", "banana"), 1},
               {line("A.TXT"), 2},
               {line("GAMES   <DIR>", "", "12-31-96"), 1},
               {line("README", "900", " 1-05-98", "apple"), 1},
               {line("BETA.C", "20,000", " 3-15-96", "cherry"), 1}});
  }
  bool sort(std::initializer_list<int> keys) { return utility(utils::file_sorting, keys); }
};

TEST(FileSorting, EachAnswerGivesItsOrderWithinEachDisk) {
  struct Case {
    std::vector<int> keys;
    std::vector<std::string> one, two;
  };
  const std::vector<std::string> by_name = {"ALPHA.DOC", "BETA.C", "GAMES   <DIR>", "README", "ZETA.TXT"};
  const std::vector<std::string> by_name_down = {"ZETA.TXT", "README", "GAMES   <DIR>", "BETA.C", "ALPHA.DOC"};
  const std::vector<std::string> by_size = {"ALPHA.DOC", "README", "ZETA.TXT", "BETA.C", "GAMES   <DIR>"};
  const std::vector<std::string> by_date = {"README", "BETA.C", "ZETA.TXT", "ALPHA.DOC", "GAMES   <DIR>"};
  // Disk 2's lines differ by name alone: under any other key they stay as they stood.
  const std::vector<std::string> abc = {"A.TXT", "B.TXT", "C.TXT"}, cba = {"C.TXT", "B.TXT", "A.TXT"},
                                 as_stood = {"B.TXT", "C.TXT", "A.TXT"};
  const std::vector<Case> cases = {
      {{'-', 'N'}, by_name_down, cba},
      {{'N', '-'}, by_name, abc},
      {{'N', k::Enter}, by_name, abc},
      {{'n', k::Enter}, by_name, abc},
      {{'S', k::Enter}, by_size, as_stood},
      {{'-', 'S'}, {by_size.rbegin(), by_size.rend()}, as_stood},
      {{'D', k::Enter}, by_date, as_stood},
      {{'-', 'D'}, {by_date.rbegin(), by_date.rend()}, as_stood},
      // No extension first, in the order they stood.
      {{'E', k::Enter}, {"GAMES   <DIR>", "README", "BETA.C", "ALPHA.DOC", "ZETA.TXT"}, as_stood},
      {{'I', k::Enter}, {"GAMES   <DIR>", "README", "ALPHA.DOC", "BETA.C", "ZETA.TXT"}, as_stood},
      // Two letters: the later of N, I, E, S, D decides; E keeps N's key
      // for the lines without an extension.
      {{'E', 'N'}, {"BETA.C", "ALPHA.DOC", "GAMES   <DIR>", "README", "ZETA.TXT"}, as_stood},
      {{'S', 'N'}, by_size, as_stood},
      {{'D', 'S'}, by_date, as_stood},
  };
  for (const Case& c : cases) {
    Sorting f;
    for (int key : c.keys) f.con.key(key);
    ASSERT_TRUE(f.sort({})) << c.keys[0];
    std::vector<std::string> one, two;
    for (const auto& s : f.stored_lines()) {
      if (s.COUNT == 1) one.push_back(std::string(base::trim_right(s.L1.substr(0, 13))));
      if (s.COUNT == 2) two.push_back(name_of(s.L1));
    }
    EXPECT_EQ(one, c.one) << "keys " << char(c.keys[0]) << char(c.keys[1]);
    EXPECT_EQ(two, c.two) << "keys " << char(c.keys[0]) << char(c.keys[1]);
    // The table holds disk 1's lines, then disk 2's; the index finds the same.
    auto stored = f.stored_lines();
    ASSERT_EQ(stored.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(stored[i].COUNT, i < 5 ? 1 : 2) << i;
    EXPECT_EQ(f.lines(1).size(), 5u);
    EXPECT_EQ(f.lines(2).size(), 3u);
  }
}

// The whole table after "-N", byte for byte as the peers read it; the
// deleted line comes along deleted; nothing of the work is left behind.
TEST(FileSorting, TheRewrittenTableAsThePeersReadIt) {
  Sorting f;
  ASSERT_TRUE(f.sort({'-', 'N'}));
  const std::vector<StoredLine> expected = {
      {line("ZETA.TXT", "1,200", " 3-15-97", "third"), 1},
      {line("README", "900", " 1-05-98", "apple"), 1},
      {line("GAMES   <DIR>", "", "12-31-96"), 1},
      {line("BETA.C", "20,000", " 3-15-96", "cherry"), 1},
      {line("ALPHA.DOC", "50", "12-01-96", "banana"), 1},
      {line("C.TXT"), 2, true},
      {line("B.TXT"), 2},
      {line("A.TXT"), 2},
  };
  EXPECT_EQ(f.stored_lines(), expected);
  peers_agree_on_lines(f);
  EXPECT_EQ(f.index_key(f.files.lines_index), "COUNT");
  for (const auto& e : fs::directory_iterator(f.drive_c))
    EXPECT_TRUE(e.path().filename() == "VOSKS.dat" || e.path().filename() == "VOSKS.NTX" ||
                e.path().filename() == "FOSKS.dat" || e.path().filename() == "FOSKS.NTX" ||
                e.path().filename() == "FOSKS.ent.dat" || e.path().filename() == "FOSKS.ent.NTX" ||
                e.path().filename() == ".VOSKS.lock" ||  // the catalogue's lock, held while the program runs
                e.path().extension() == ".checked")      // what is remembered of an index found sound
        << "left behind: " << e.path();
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
  // Area 2 is open on the new table with its index.
  xbase::WorkArea& lines = f.st.ws.area(core::Area::FileLines);
  ASSERT_TRUE(lines.seek(xbase::Value::number(2)));
  EXPECT_EQ(name_of(lines.value("L1").text()), "C.TXT");
}

TEST(FileSorting, AnswersWithoutALetterChangeNothing) {
  for (std::vector<int> keys : std::vector<std::vector<int>>{{'x', k::Enter}, {k::Enter}, {k::Esc}, {'-', '-'}, {'N', k::Esc}}) {
    Sorting f;
    const auto before = f.snapshot();
    for (int key : keys) f.con.key(key);
    ASSERT_TRUE(f.sort({}));
    EXPECT_EQ(f.snapshot(), before) << "keys starting " << keys[0];
    EXPECT_FALSE(f.screen_shows("Working ..."));
  }
}

TEST(FileSorting, TheQuestion) {
  Sorting f;
  EXPECT_FALSE(f.sort({}));
  EXPECT_EQ(f.row(11, 22, 36), "What New Order? {E/I/S/D/N and -}   ");
  EXPECT_EQ(f.attr(11, 56), f.st.colours.input);
  EXPECT_EQ(f.attr(11, 57), f.st.colours.input);
  EXPECT_EQ(f.row(12, 17, 45), "{This Will Not Effect The Add Sorting Order!}");
  EXPECT_EQ(f.row(10, 3, 1), "\xC9");
}

}  // namespace
}  // namespace utils_test
