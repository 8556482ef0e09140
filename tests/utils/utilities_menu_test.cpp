// The Utilities menu: its box, prompts and messages, the way back to the
// main menu, and the screens it returns to after each kind of task.
#include <gtest/gtest.h>

#include "core/main_menu.h"
#include "core/main_screen.h"
#include "core/settings_table.h"
#include "print/print.h"
#include "utils/utils.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

struct Menu : UtilsFixture {
  Menu() {
    add_numbered(2);
    // A data drive is set, so Esc leaves the SetUp screen at once.
    core::store_setting(st, core::SettingField::DataDrive, std::string("C"));
    core::store_setting(st, core::SettingField::BaseName, std::string("VOSKS"));
    utils::link(st);
    print::link(st);  // Printer SetUp is printing's, as in the program
  }
  bool util(std::initializer_list<int> keys) { return run(utils::UTIL, keys); }
  // The main menu over the main screen, as start-up leaves it.
  bool main_menu(std::initializer_list<int> keys) {
    return run(
        [](core::State& s) {
          core::OPN(s);
          core::main_menu(s);
        },
        keys);
  }
};

TEST(UtilitiesMenu, BoxPromptsAndMessages) {
  Menu f;
  EXPECT_FALSE(f.util({}));
  const char* prompts[] = {"Indexing       ", "File Sorting   ", "Build For Speed", "Chase Ghosts   ", "Default SetUp  ",
                           "Printer SetUp  ", "Quik Info SetUp", "Shell To NDOS  ", "Upgrade To 2.10"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(f.row(6 + i, 10, 19), "\xBA" + std::string(prompts[i]) + "\xBA\xB1\xB1") << i;
  EXPECT_EQ(f.attr(6, 11), f.st.colours.input);
  EXPECT_EQ(f.attr(7, 11), f.st.colours.standard);
  EXPECT_EQ(f.row(5, 10, 17), "\xC9\xCD\xCD}Utilities{\xCD\xCD\xBB");
  EXPECT_EQ(f.row(15, 10, 19), "\xC8" + std::string(15, '\xCD') + "\xBC\xB1\xB1");
  EXPECT_EQ(f.row(16, 11, 18), std::string(18, '\xB1'));
  EXPECT_EQ(f.row(24, 0, 73), base::pad_right("Puts File In Vosk Number, Title Or Code Order For Printouts", 73));
  // The last prompt's message, reached with the arrows.
  Menu g;
  for (int i = 0; i < 8; ++i) g.con.key(k::Down);
  EXPECT_FALSE(g.util({}));
  EXPECT_EQ(g.row(24, 0, 73), base::pad_right("Update Files From Orbelt To 2.10", 73));
  EXPECT_EQ(g.attr(14, 11), g.st.colours.input);
}

TEST(UtilitiesMenu, EscReturnsAndATaskComesBackToTheMenu) {
  Menu f;
  EXPECT_TRUE(f.util({k::Esc}));
  EXPECT_EQ(f.st.SELECTNU, 0);
  // Indexing left with Esc: the menu as it was, the disk table current.
  Menu g;
  EXPECT_FALSE(g.util({'I', k::Esc}));
  const platform::Screen menu = g.seen(3);
  EXPECT_EQ(g.row(12, 18, 14), menu.text(12, 18, 14)) << "the Indexing box is gone";
  EXPECT_EQ(g.st.SELECTNU, 0);
  EXPECT_EQ(g.st.ws.current_number(), 3);
  EXPECT_TRUE(g.st.ws.area(core::Area::Disks).is_open());
}

// Default SetUp: the menu comes back drawn over the main screen; leaving
// it, the main menu draws its whole screen afresh.
TEST(UtilitiesMenu, DefaultSetUpReturnsOverTheMainScreenThenTheMainScreenIsRedrawn) {
  Menu f;
  EXPECT_FALSE(f.main_menu({'U', 'D', k::Esc}));
  EXPECT_EQ(f.st.SELECTNUM, 10);
  EXPECT_EQ(f.row(7, 11, 15), "File Sorting   ");
  EXPECT_EQ(f.row(22, 16, 36), f.seen(3).text(22, 16, 36)) << "the SetUp form is gone: the main screen shows";
  EXPECT_EQ(f.row(22, 16, 36), std::string(36, '\xB2'));
  EXPECT_EQ(f.row(2, 2, 12), "Add         ") << "the main menu under it";
  Menu g;
  EXPECT_FALSE(g.main_menu({'U', 'D', k::Esc, k::Esc}));
  EXPECT_EQ(g.row(10, 17, 12), std::string(12, '\xB2')) << "no Utilities box";
  EXPECT_EQ(g.row(3, 29, 47), "Or Enter The First Letter Of The Option Desired");
  EXPECT_EQ(g.row(7, 2, 12), "Utilities   ");
}

// Printer SetUp edits PRINT.SET in area 5; the menu comes back with the
// disk table current.
TEST(UtilitiesMenu, PrinterSetUpAndBack) {
  Menu f;
  EXPECT_FALSE(f.util({'P'}));
  EXPECT_EQ(f.row(11, 23, 15), "}Printer SetUp{");
  EXPECT_EQ(f.st.ws.current_number(), 5);
  Menu g;
  EXPECT_FALSE(g.util({'P', k::PgDn}));
  for (int r = 0; r < 25; ++r) EXPECT_EQ(g.row(r), g.seen(3).text(r)) << "the Utilities screen as it was, row " << r;
  EXPECT_EQ(g.row(11, 11, 15), "Printer SetUp  ");
  EXPECT_EQ(g.st.ws.current_number(), 3);
}

// On a data drive that cannot be written the tasks that write the
// catalogue are refused before they ask anything, as Change is, and the
// Utilities menu comes back; once it can be written they run.
TEST(UtilitiesMenu, TasksThatWriteTheCatalogueAreRefusedOnAReadOnlyDrive) {
  for (int task : {'I', 'F', 'B', 'C', 'U'}) {
    SCOPED_TRACE(static_cast<char>(task));
    Menu f;
    testing_support::TmpfsMount medium(f.drive_c);
    if (!medium.mounted()) GTEST_SKIP() << medium.why_not();
    const std::vector<std::string> before = f.snapshot();
    ASSERT_TRUE(medium.set_read_only(true));
    EXPECT_FALSE(f.util({task, k::Enter}));  // the task, the refusal's key
    const platform::Screen refusal = f.seen(2);
    EXPECT_EQ(refusal.text(11, 18, 43), "The Catalog On Drive C: Can Not Be Written!");
    EXPECT_EQ(refusal.text(12, 25, 29), "{Returning To Utilities Menu}");
    EXPECT_EQ(f.row(5, 13, 11), "}Utilities{");
    EXPECT_EQ(f.row(11, 4, 72).find("Can Not Be Written"), std::string::npos) << "the menu as it was";
    EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
    EXPECT_EQ(f.snapshot(), before);
    core::close_all_tables(f.st);  // the tables let go of the medium
  }
}

TEST(UtilitiesMenu, FromTheMainMenuAndBack) {
  Menu f;
  EXPECT_FALSE(f.main_menu({'U', k::Esc}));
  EXPECT_EQ(f.row(10, 17, 12), std::string(12, '\xB2')) << "the main screen restored";
  EXPECT_EQ(f.row(19, 2, 14), "Vosks:       2");
}

}  // namespace
}  // namespace utils_test
