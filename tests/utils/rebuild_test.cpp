// Build For Speed and Chase Ghosts on a catalogue with ghosts of both
// kinds, a line that belongs to no disk, a deleted line, and records out of
// sequence-number order; the disk index on TITLE.
#include <gtest/gtest.h>

#include "core/main_menu.h"
#include "find/find.h"
#include "utils/rebuild.h"
#include "utils/utils.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

struct Ghosts : UtilsFixture {
  Ghosts() : UtilsFixture("TITLE") {
    add({{"   3", "C THREE", 3, 0}, {"   1", "A ONE", 1, 0}, {"   4", "   GHOST", 4, 0}, {"   2", "B TWO", 2, 0}});
    add_lines({{line("TWO1.TXT"), 2},
               {line("THREE1.TXT"), 3},
               {line("ONE1.TXT"), 1},
               {std::string(72, ' '), 0},  // blank, but of no disk: not a ghost
               {"   " + line("GHOST.TXT").substr(0, 69), 3},
               {line("THREE2.TXT"), 3},
               {line("TWO2.TXT"), 2},
               {line("ONE2.TXT"), 1, true},
               {line("LEFT.TXT"), 4}});  // the ghost disk's line is no ghost itself
  }
  std::vector<std::string> stored_names() {
    std::vector<std::string> out;
    for (const StoredLine& s : stored_lines()) out.push_back(name_of(s.L1) + "/" + std::to_string(s.COUNT));
    return out;
  }
};

TEST(BuildForSpeed, TablesInSequenceOrderWithoutGhostsTheKeyKept) {
  Ghosts f;
  const auto one = f.lines(1), two = f.lines(2);
  ASSERT_TRUE(f.utility(utils::build_for_speed));
  EXPECT_EQ(f.stored_names(), (std::vector<std::string>{"/0", "ONE1.TXT/1", "TWO1.TXT/2", "TWO2.TXT/2", "THREE1.TXT/3",
                                                         "THREE2.TXT/3", "LEFT.TXT/4"}));
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"A ONE", "B TWO", "C THREE"}));
  EXPECT_EQ(f.lines(1), std::vector<std::string>{one[0]}) << "the deleted line goes";
  EXPECT_EQ(f.lines(2), two);
  EXPECT_EQ(f.lines(3), (std::vector<std::string>{line("THREE1.TXT"), line("THREE2.TXT")}));
  EXPECT_EQ(f.st.FILL, 3);
  EXPECT_EQ(f.stored_number("FILL"), 3);
  EXPECT_EQ(f.index_key(f.files.disks_index), "TITLE");
  EXPECT_EQ(peer_walk(f.files.disks_index, f.files.disks, "TITLE"), (std::vector<uint32_t>{1, 2, 3}));
  peers_agree_on_lines(f);
  EXPECT_EQ(peer_rows("dbfread", f.files.disks).size(), 3u);
  EXPECT_EQ(f.st.ws.current_number(), 3);
  EXPECT_EQ(f.st.ws.area(core::Area::Disks).value("TITLE").text(), catalog::fit("A ONE", 21))
      << "the disk table open on its index, at its first record";
  for (const auto& e : fs::directory_iterator(f.drive_c))
    EXPECT_EQ(e.path().filename().string().find("TEMP"), std::string::npos) << "left behind: " << e.path();
}

TEST(ChaseGhosts, GhostsAndDeletedLinesGoTheOrderStays) {
  Ghosts f;
  ASSERT_TRUE(f.utility(utils::chase_ghosts));
  EXPECT_EQ(f.stored_names(), (std::vector<std::string>{"TWO1.TXT/2", "THREE1.TXT/3", "ONE1.TXT/1", "/0",
                                                         "THREE2.TXT/3", "TWO2.TXT/2", "LEFT.TXT/4"}));
  EXPECT_EQ(f.lines(3), (std::vector<std::string>{line("THREE1.TXT"), line("THREE2.TXT")}));
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"C THREE", "A ONE", "B TWO"}));
  EXPECT_EQ(f.st.FILL, 3);
  EXPECT_EQ(f.stored_number("FILL"), 3);
  EXPECT_EQ(f.index_key(f.files.disks_index), "TITLE");
  EXPECT_EQ(peer_walk(f.files.disks_index, f.files.disks, "TITLE"), (std::vector<uint32_t>{2, 3, 1}));
  peers_agree_on_lines(f);
  EXPECT_EQ(f.lines(2), (std::vector<std::string>{line("TWO1.TXT"), line("TWO2.TXT")}));
}

TEST(Rebuild, TheNoticesBeforeTheWork) {
  for (bool speed : {true, false}) {
    Ghosts f;
    f.con.script({});
    ASSERT_TRUE(f.utility(speed ? utils::build_for_speed : utils::chase_ghosts));
    // Nothing waits on a key; the last notice is the Working one.
    EXPECT_EQ(f.row(11, 23, 22), "          Working ... ");
    EXPECT_EQ(f.row(12, 23, 23), "        Please Stand By");
    // The task's own notice reached the screen before it.
    if (speed) {
      EXPECT_TRUE(f.con.was_shown(11, 23, "This Could Take Up To 10 Minutes."));
      EXPECT_TRUE(f.con.was_shown(12, 25, "{You May Want To Take A Break}"));
    } else {
      EXPECT_TRUE(f.con.was_shown(11, 31, "Who Ya Gonna Call?"));
      EXPECT_TRUE(f.con.was_shown(12, 33, "Ghost Buster!!"));
    }
  }
}

// Through the menus: the disk count the main menu shows afterwards, and the
// same lines on the same disk screen before and after.
TEST(BuildForSpeed, FromTheMainMenuTheCountAndTheDiskScreensAgree) {
  Ghosts f;
  utils::link(f.st);
  find::link(f.st);
  f.st.FILL = 4;
  // VellixFind!, All Find!, disk B TWO: the ghost comes first in title order.
  f.con.keys({'V', 'A', k::Down, k::Down, k::Enter});
  f.run([](core::State& st) { core::main_menu(st); }, {});
  std::vector<std::string> before;
  for (int r = 2; r <= 11; ++r) before.push_back(f.row(r));
  EXPECT_EQ(before[7].substr(4, 8), "TWO1.TXT");
  EXPECT_EQ(before[8].substr(4, 8), "TWO2.TXT");
  Ghosts g;
  utils::link(g.st);
  find::link(g.st);
  g.st.FILL = 4;
  g.con.keys({'U', 'B', k::Esc});
  EXPECT_FALSE(g.run([](core::State& st) { core::main_menu(st); }, {}));
  EXPECT_EQ(g.row(19, 2, 14), "Vosks:       3");
  g.con.keys({'V', 'A', k::Down, k::Enter});
  g.run([](core::State& st) { core::main_menu(st); }, {});
  for (int r = 2; r <= 11; ++r) EXPECT_EQ(g.row(r), before[r - 2]) << "row " << r;
}

}  // namespace
}  // namespace utils_test
