/*
 * Runs menus from scripted keys and checks the chosen number, the last key left in the state, and
 * the highlight and message seen at each wait. Prompts are added first and numbered from 1 in that
 * order; choose then reads keys until one picks a prompt or leaves. The result 0 stands for no
 * choice, either from Esc or because there are no prompts. Screens kept by the console let a test
 * check what was shown between two keys, after choose has already returned.
 */
#include "core/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "support/screen_fixture.h"

namespace {

namespace k = platform::key;
using testing_support::ScreenFixture;

// Six prompts of 12 characters at column 2, rows 2 to 7, each with a
// message padded to 70, as the main menu has them.
struct MainMenu : ScreenFixture {
  core::Menu menu{st};
  static std::string message(int n) {
    std::string m = n == 1 ? "Read In New Vosk" : n == 2 ? "Update An Existing Vosk" : "Choice " + std::to_string(n);
    // Padding to one length lets each message wipe out the one before it, even when the new one is
    // shorter.
    m.resize(70, ' ');
    return m;
  }
  MainMenu() {
    const char* prompts[] = {"Add         ", "Change      ", "Erase       ",
                             "Lists&Labels", "VellixFind! ", "Utilities   "};
    for (int i = 0; i < 6; ++i) menu.prompt(2 + i, 2, prompts[i], message(i + 1));
  }
};

TEST(Menu, Choices) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int start;
    std::initializer_list<int> end_keys;
    int choice, last_key;
  };
  // Arrows stop at the first and last prompt instead of wrapping round. A start beyond the last
  // prompt is cut back, so 9 becomes 6. A key from end_keys returns the highlighted prompt, as
  // with Down and PgDn giving 2, and without that list PgDn is ignored. After F1 the Esc does not
  // leave the menu: Down and Enter are still read and choose 2.
  const Case cases[] = {
      {"Enter on the first prompt", {k::Enter}, 1, {}, 1, k::Enter},
      {"Up at the first prompt stays", {k::Up, k::Left, k::Enter}, 1, {}, 1, k::Enter},
      {"Down moves on", {k::Down, k::Down, k::Enter}, 1, {}, 3, k::Enter},
      {"Right moves on, Left back", {k::Right, k::Right, k::Left, k::Enter}, 1, {}, 2, k::Enter},
      {"Down at the last prompt stays", {k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Down, k::Enter},
       1, {}, 6, k::Enter},
      {"End and Home", {k::End, k::Enter}, 1, {}, 6, k::Enter},
      {"Home", {k::End, k::Home, k::Enter}, 1, {}, 1, k::Enter},
      {"the first letter chooses at once", {'l'}, 1, {}, 4, 'l'},
      {"upper case too", {k::Down, 'U'}, 1, {}, 6, 'U'},
      {"a letter no prompt starts with does nothing", {'q', 'z', k::Enter}, 1, {}, 1, k::Enter},
      {"Esc gives 0", {k::Down, k::Esc}, 1, {}, 0, k::Esc},
      {"the start prompt", {k::Enter}, 3, {}, 3, k::Enter},
      {"a start past the end is the last", {k::Enter}, 9, {}, 6, k::Enter},
      {"PgDn ends a menu that asks for it", {k::Down, k::PgDn}, 1, {k::PgDn, k::PgUp}, 2, k::PgDn},
      {"elsewhere PgDn does nothing", {k::PgDn, k::Down, k::Enter}, 1, {}, 2, k::Enter},
      {"F1 is not a choice", {k::F1, k::Esc, k::Down, k::Enter}, 1, {}, 2, k::Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu f;
    for (int key : c.keys) f.con.script({key});
    EXPECT_EQ(f.menu.choose(c.start, c.end_keys), c.choice);
    EXPECT_EQ(f.st.BEE, c.last_key);
    EXPECT_TRUE(f.con.script_done());
  }
}

TEST(Menu, HighlightAndMessageFollowThePrompt) {
  MainMenu f;
  // Filling the message row with 'x' shows how far a message reaches: 70 columns are written and
  // the last ten keep their 'x'.
  for (int c = 0; c < 80; ++c) f.screen().put_char(24, c, 'x', 0x07);
  EXPECT_EQ(f.row(2, 2, 12), "Add         ");
  EXPECT_EQ(f.attr(2, 2), f.st.colours.standard);
  f.con.script({k::Down, k::Down, k::Up, k::Esc});
  f.menu.choose();
  // Number 0 is the screen before the first key, so number n shows the effect of n keys. Down,
  // Down, Up light rows 2, 3, 4 and then 3 again.
  ASSERT_EQ(f.con.seen.size(), 4u);
  auto shown = [&](size_t wait, int row) {
    platform::Screen s;
    s.restore(f.con.seen[wait]);
    return std::make_pair(s.text(row, 2, 12), s.at(row, 2).attr);
  };
  auto message = [&](size_t wait) {
    platform::Screen s;
    s.restore(f.con.seen[wait]);
    return s.text(24);
  };
  EXPECT_EQ(shown(0, 2).second, f.st.colours.input);
  EXPECT_EQ(message(0), std::string("Read In New Vosk") + std::string(54, ' ') + "xxxxxxxxxx");
  // The prompt just left must lose its highlight, or two would look chosen at once.
  EXPECT_EQ(shown(1, 2).second, f.st.colours.standard);
  EXPECT_EQ(shown(1, 3).second, f.st.colours.input);
  EXPECT_EQ(message(1).substr(0, 70), "Update An Existing Vosk" + std::string(47, ' '));
  EXPECT_EQ(shown(2, 3).second, f.st.colours.standard);
  EXPECT_EQ(shown(2, 4).second, f.st.colours.input);
  EXPECT_EQ(message(2).substr(0, 70), MainMenu::message(3));
  EXPECT_EQ(shown(3, 3).second, f.st.colours.input);
  EXPECT_EQ(shown(3, 4).second, f.st.colours.standard);
}

TEST(Menu, DiskPromptsChooseByTheirFirstCharacterThatIsNotBlank) {
  ScreenFixture f;
  core::Menu menu(f.st);
  menu.prompt(2, 11, "   7 Games");
  menu.prompt(3, 11, "  12 Letters");
  menu.prompt(4, 11, "Enter Specific Vosk Number");
  menu.prompt(5, 11, "Enter Specific Vosk Title ");
  f.con.script({'1'});
  // Leading blanks are skipped, so '1' matches the "12" of the second prompt; the first one
  // answers to '7'.
  EXPECT_EQ(menu.choose(), 2);
  f.con.script({'e'});
  EXPECT_EQ(menu.choose(), 3);  // of two prompts with the same letter, the first
  f.con.script({' ', k::Enter});
  // The highlight starts at the first prompt again on each call, although the call before ended on
  // the third.
  EXPECT_EQ(menu.choose(), 1);  // a blank chooses nothing
}

TEST(Menu, WithoutPromptsThereIsNothingToChoose) {
  ScreenFixture f;
  core::Menu menu(f.st);
  // It returns without waiting for a key; a wait would have left a screen in seen.
  EXPECT_EQ(menu.choose(), 0);
  EXPECT_TRUE(f.con.seen.empty());
}

}  // namespace
