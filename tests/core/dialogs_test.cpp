/*
 * Drives pop-ups, key waits, printer questions and the pick list on a scripted console and
 * compares the screens they leave. Each test queues its keys before the call under test, as the
 * call takes them while it runs. The console keeps a copy of the screen at each wait, so seen[i]
 * is what stood there at wait i, counted from 0. A pop-up is checked in the copy from its own
 * wait, and what it covered in a later copy or in the screen at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colours.h"
#include "core/form.h"
#include "core/key_wait.h"
#include "core/menu.h"
#include "core/mouse/mouse_module.h"
#include "core/pick_list_completion.h"
#include "core/printing_dialogs.h"
#include "core/program_end.h"
#include "core/quik_info.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "support/screen_fixture.h"

namespace {

namespace k = platform::key;
using testing_support::ScreenFixture;

// Puts the copy into a Screen so that its text and colours can be read. at() throws when that wait
// was never reached.
platform::Screen seen(const testing_support::ScriptedConsole& con, size_t wait) {
  platform::Screen s;
  s.restore(con.seen.at(wait));
  return s;
}

// A screen full of varied characters and colours, so that a restore that
// misses one cell shows.
struct BusyScreen : ScreenFixture {
  BusyScreen() {
    st.T1 = "Quik Info line one";
    st.T2 = std::string(45, 'L');  // longer than its 40 columns
    st.T6 = "last";
    core::set_normal_colours(st);
    // The character moves on by 7 a row and 1 a column, so neighbouring cells differ: row 0 starts
    // with A, row 1 with H.
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c)
        screen().put_char(r, c, static_cast<uint8_t>('A' + (r * 7 + c) % 26), static_cast<platform::Attr>(r * 3 + c));
    screen().set_cursor(7, 9);
  }
  // The box takes rows 1 to 10 and columns 1 to 42, leaving 40 columns for text; its shadow is two
  // columns wide on the right and one row high below. T1 shows on row 3, T2 on row 4, cut from 45
  // letters to 40, and T6 on row 8.
  void expect_popup(const platform::Screen& s) {
    const platform::Attr swapped = platform::make_attr(0, 7);  // E/BAC: N on W
    EXPECT_EQ(s.text(1, 1, 42), "\xC9" + std::string(13, '\xCD') + "}Quik Info{" + std::string(16, '\xCD') + "\xBB");
    EXPECT_EQ(s.at(1, 1).attr, swapped);
    EXPECT_EQ(s.text(10, 1, 42),
              "\xC8" + std::string(6, '\xCD') + "}Hit Any Key To Continue{" + std::string(9, '\xCD') + "\xBC");
    EXPECT_EQ(s.text(2, 2, 40), std::string(40, ' '));
    EXPECT_EQ(s.text(3, 2, 40), "Quik Info line one" + std::string(22, ' '));
    EXPECT_EQ(s.text(4, 2, 40), std::string(40, 'L'));
    EXPECT_EQ(s.text(4, 42, 1), "\xBA");
    EXPECT_EQ(s.text(8, 2, 40), "last" + std::string(36, ' '));
    EXPECT_EQ(s.text(9, 2, 40), std::string(40, ' '));
    EXPECT_EQ(s.text(5, 43, 2), "\xB0\xB0");
    EXPECT_EQ(s.text(11, 2, 43), std::string(43, '\xB0'));
    EXPECT_EQ(s.at(3, 2).attr, swapped);
  }
};

TEST(QuikInfo, FromAKeyWaitAndTheScreenComesBackExactly) {
  BusyScreen f;
  const platform::Screen::Saved before = f.screen().save();
  const platform::ColourSet colours = f.st.colours;
  // F1 opens the pop-up at wait 0, x closes it at wait 1 and is swallowed, and q at wait 2 is the
  // key returned.
  f.con.script({k::F1, 'x', 'q'});
  EXPECT_EQ(core::inkey_wait(f.st), 'q');
  EXPECT_EQ(f.st.BEE, 'q');
  ASSERT_EQ(f.con.seen.size(), 3u);
  f.expect_popup(seen(f.con, 1));
  EXPECT_EQ(f.screen().cells(), before.cells);
  EXPECT_EQ(f.screen().cursor_row(), 7);
  EXPECT_EQ(f.screen().cursor_col(), 9);
  EXPECT_EQ(f.st.colours.standard, colours.standard);
  EXPECT_EQ(f.st.colours.input, colours.input);
}

TEST(QuikInfo, FromAMenuTheChoiceCarriesOn) {
  BusyScreen f;
  core::Menu menu(f.st);
  menu.prompt(2, 2, "Add         ", "Read In New Vosk");
  menu.prompt(3, 2, "Change      ", "Update An Existing Vosk");
  // The second F1 only closes the pop-up. Down had already moved to the second prompt, and Enter
  // takes it from there.
  f.con.script({k::Down, k::F1, k::F1, k::Enter});
  EXPECT_EQ(menu.choose(), 2);
  EXPECT_EQ(f.st.BEE, k::Enter);
  ASSERT_EQ(f.con.seen.size(), 4u);
  f.expect_popup(seen(f.con, 2));
  // The wait after the popup sees the menu's screen exactly as before it.
  EXPECT_EQ(f.con.seen[3].cells, f.con.seen[1].cells);
}

TEST(QuikInfo, FromAFormTheFieldCarriesOn) {
  BusyScreen f;
  std::string v = "    ";
  core::Form form(f.st);
  form.get(20, 30, v);
  // Esc closes the pop-up and leaves the form open; b then goes in after a, at column 31.
  f.con.script({'a', k::F1, k::Esc, 'b', k::PgDn});
  EXPECT_EQ(form.read(), k::PgDn);
  EXPECT_EQ(v, "ab  ");
  f.expect_popup(seen(f.con, 2));
  EXPECT_EQ(f.con.seen[3].cells, f.con.seen[1].cells);
  EXPECT_EQ(f.con.seen[3].row, 20);
  EXPECT_EQ(f.con.seen[3].col, 31);
}

TEST(QuikInfo, FromTheMiddleMouseButton) {
  BusyScreen f;
  f.con.mouse().set_present(true);
  ASSERT_TRUE(core::M_SET_ON(f.st));
  core::Menu menu(f.st);
  menu.prompt(2, 2, "Add         ");
  menu.prompt(3, 2, "Change      ");
  // The press is used up at wait 0 without a scripted key, so Esc answers the pop-up at wait 1 and
  // not the menu.
  f.con.mouse().pressed(platform::mouse_event::MiddlePressed);
  f.con.script({k::Esc, k::Down, k::Enter});
  EXPECT_EQ(menu.choose(), 2);
  f.expect_popup(seen(f.con, 1));
}

TEST(KeyWait, TextOnTheLastRowThenOneKey) {
  struct Case {
    std::string_view text;
    int key;
  };
  const Case cases[] = {{"Press any key to continue...", 'a'}, {"Press Any Key to Continue...", k::Esc}, {"", k::Enter}};
  for (const auto& c : cases) {
    ScreenFixture f;
    // Just as many cells as the text is long are written, and the cursor stops after it; the x
    // that remain show this. An empty text leaves the row alone.
    for (int col = 0; col < 80; ++col) f.screen().put_char(24, col, 'x', 0x07);
    f.con.script({c.key});
    EXPECT_EQ(core::key_wait(f.st, c.text), c.key);
    EXPECT_EQ(f.row(24), std::string(c.text) + std::string(80 - c.text.size(), 'x'));
    EXPECT_EQ(f.con.seen[0].row, 24);
    EXPECT_EQ(f.con.seen[0].col, static_cast<int>(c.text.size()));
  }
}

TEST(PrintError, WaitsForYOrN) {
  ScreenFixture f;
  f.screen().put(0, 0, std::string(80, '#'), 0x07);
  f.screen().put(5, 0, "kept", 0x07);
  // x, Enter and Esc are no answer, so the question stands through four waits until y.
  f.con.script({'x', k::Enter, k::Esc, 'y'});
  EXPECT_TRUE(core::PRINT_ERROR(f.st));
  ASSERT_EQ(f.con.seen.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_EQ(seen(f.con, i).text(0), "Printer Not Ready!  Retry? (Y/N)" + std::string(48, ' ')) << i;
  EXPECT_EQ(f.row(0), std::string(80, ' '));
  EXPECT_EQ(f.row(5, 0, 4), "kept");
  f.con.script({'Y'});
  EXPECT_TRUE(core::PRINT_ERROR(f.st));
}

TEST(PrintError, NoEndsTheProgramWithAClearedScreen) {
  for (int key : {'n', 'N'}) {
    ScreenFixture f;
    f.screen().put(5, 0, "gone", 0x07);
    f.con.script({'q', key});
    EXPECT_THROW(core::PRINT_ERROR(f.st), core::ProgramEnd);
    EXPECT_EQ(f.row(5), std::string(80, ' '));
  }
}

TEST(PrintError, TheQuestionSaysWhyAndTheEndSaysItAgain) {
  ScreenFixture f;
  platform::LineOutput out(f.screen(), nullptr);
  f.st.out = &out;
  out.set_printer(true);
  // The printer is switched on but there is none, so the line fails, and the output keeps the
  // reason that the question shows on row 1.
  ASSERT_FALSE(out.line("x"));
  f.screen().put(1, 0, "}Lists&Labels{", 0x07);
  f.con.script({'y', 'n'});
  EXPECT_TRUE(core::PRINT_ERROR(f.st));
  EXPECT_EQ(seen(f.con, 0).text(0), "Printer Not Ready!  Retry? (Y/N)" + std::string(48, ' '));
  EXPECT_EQ(seen(f.con, 0).text(1), "no printer" + std::string(70, ' '));
  // Row 1 gets back what the reason covered, while the question's own row 0 is left blank after an
  // answer.
  EXPECT_EQ(f.row(1, 0, 14), "}Lists&Labels{");
  try {
    core::PRINT_ERROR(f.st);
    ADD_FAILURE() << "went on";
  } catch (const core::ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.reason, "the printer was not ready: no printer");
  }
}

TEST(PrintError, TheFailedOutputIsTriedAgainAfterY) {
  ScreenFixture f;
  int attempts = 0;
  f.con.script({'y', 'Y'});
  // Tries 1 and 2 fail and each asks once, answered by y and then Y; try 3 succeeds without a
  // question.
  core::until_printed(f.st, [&] { return ++attempts == 3; });
  EXPECT_EQ(attempts, 3);
  EXPECT_TRUE(f.con.script_done());
  f.con.script({'n'});
  EXPECT_THROW(core::until_printed(f.st, [] { return false; }), core::ProgramEnd);
}

TEST(Printing, NoticeAndPauseSwitchTheLineOutput) {
  ScreenFixture f;
  platform::LineOutput out(f.screen(), nullptr);
  f.st.out = &out;
  // STRT leaves the printer on and the screen output off, and PAWS must end with the same
  // switches.
  core::STRT(f.st);
  EXPECT_FALSE(out.console());
  EXPECT_TRUE(out.printer());
  EXPECT_EQ(f.row(11, 36, 8), "Printing");
  EXPECT_EQ(f.row(12, 29, 21), "{ESC=Abort   P=Pause}");

  f.screen().put(3, 3, "report", 0x07);
  const platform::Screen::Saved before = f.screen().save();
  f.con.script({'z'});
  core::PAWS(f.st);
  platform::Screen paused = seen(f.con, 0);
  EXPECT_EQ(paused.text(11, 31, 15), "Print Paused...");
  EXPECT_EQ(paused.text(12, 26, 28), "Press Any Key to Continue...");
  EXPECT_EQ(paused.text(24), f.row(24));  // the wait shows no text
  EXPECT_EQ(f.screen().cells(), before.cells);
  EXPECT_FALSE(out.console());
  EXPECT_TRUE(out.printer());
}

// A pick list of `disks` prompts as the Change screen lays it out: rows 2
// to 17 of the left column, then rows 2 to 15 of the right one.
struct PickList : ScreenFixture {
  core::Menu menu{st};
  int next_choice = 1, last_row = 0;
  explicit PickList(int disks) {
    for (int r = 0; r < 25; ++r) screen().fill(r, 0, 80, '.', 0x07);
    for (int i = 0; i < disks; ++i) {
      bool left = i < 16;
      // Disk 16 (i = 15) lands on row 17 on the left, disk 17 on row 2 on the right.
      last_row = left ? 2 + i : 2 + i - 16;
      menu.prompt(last_row, left ? 11 : 43, "disk " + std::to_string(i + 1));
      ++next_choice;
    }
    core::TT(st, menu, next_choice, last_row);
  }
};

TEST(PickListCompletion, FourCases) {
  const std::string number = "Enter Specific Vosk Number", title = "Enter Specific Vosk Title ";
  const std::string shade(26, '\xB2'), untouched(26, '.');
  struct Case {
    int disks;
    int number_row, number_col, title_row, title_col;
    // rows filled with shade in the left and the right column
    int left_from, left_to, right_from, right_to;
  };
  // The two prompts follow the last disk. With 15 disks it is on row 16, so the number goes to row
  // 17 and the title to row 2 on the right. The range 0 to -1 is empty: with 13 disks row 17 on
  // the left stays unshaded.
  const Case cases[] = {
      {1, 3, 11, 4, 11, 5, 16, 2, 17},
      {13, 15, 11, 16, 11, 0, -1, 2, 17},
      {14, 16, 11, 17, 11, 0, -1, 2, 17},
      {15, 17, 11, 2, 43, 0, -1, 3, 17},
      {16, 2, 43, 3, 43, 0, -1, 4, 17},
      {17, 3, 43, 4, 43, 0, -1, 5, 17},
      {29, 15, 43, 16, 43, 0, -1, 17, 17},
      {30, 16, 43, 17, 43, 0, -1, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disks);
    PickList f(c.disks);
    EXPECT_EQ(f.next_choice, c.disks + 3);
    EXPECT_EQ(f.menu.size(), c.disks + 2);
    EXPECT_EQ(f.row(c.number_row, c.number_col, 26), number);
    EXPECT_EQ(f.row(c.title_row, c.title_col, 26), title);
    for (int row = 2; row <= 17; ++row) {
      // Rows that hold a prompt are left out of the shade check. With 16 disks or fewer the bound
      // on the right is 2 or less, so no row there counts as a disk.
      bool prompt_left = row < 2 + std::min(c.disks, 16) || (row == c.number_row && c.number_col == 11) ||
                         (row == c.title_row && c.title_col == 11);
      bool prompt_right = (row < 2 + c.disks - 16) || (row == c.number_row && c.number_col == 43) ||
                          (row == c.title_row && c.title_col == 43);
      if (!prompt_left) {
        EXPECT_EQ(f.row(row, 11, 26), row >= c.left_from && row <= c.left_to ? shade : untouched) << row;
      }
      if (!prompt_right) {
        EXPECT_EQ(f.row(row, 43, 26), row >= c.right_from && row <= c.right_to ? shade : untouched) << row;
      }
    }
    // The added prompts are the choices next_choice and next_choice + 1 of entry.
    f.con.script({k::End, k::Up, k::Enter});
    // End goes to the title, the last choice, and Up to the number: with 13 disks, choice 14.
    EXPECT_EQ(f.menu.choose(), c.disks + 1);
  }
}

}  // namespace
