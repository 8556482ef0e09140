/*
 * Pins down how the screens look: where centred text starts, how colour codes become strings and
 * attributes, and which cells boxes, shadows and message windows touch. The drawing tests work on
 * a headless ScreenFixture and read rows and attributes back. Several first fill the screen with
 * 'x', so that a cell left alone can be told from one that was cleared or drawn over.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/boxes.h"
#include "core/colours.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "platform/colour.h"
#include "support/screen_fixture.h"

namespace {

using testing_support::ScreenFixture;

TEST(Centring, StartsAtFortyLessHalfTheLengthFractionDropped) {
  struct Case {
    int length, extra, col;
  };
  // The fraction is dropped after the subtraction: 17 gives 40 - 8.5 = 31.5, so column 31, where
  // halving in whole numbers first would give 32. The extra counts as length, so 12 + 5 lands on
  // 31 as well. A length of 95 would start at -7.5 and is held at 0.
  const Case cases[] = {
      {17, 0, 31}, {16, 0, 32}, {8, 0, 36},   // "{Y or N}"
      {15, 2, 31},                            // "Print Paused..." on its length + 2
      {13, 3, 32},                            // "Exit Vellix? " on its length + 3
      {12, 5, 31},                            // "Vosk Number?" before a 4-character field
      {0, 0, 40},  {1, 0, 39},  {80, 0, 0},
      {95, 0, 0},  // longer than the row: from column 0, cut at the right
  };
  for (const auto& c : cases) EXPECT_EQ(core::centre_col(c.length, c.extra), c.col) << c.length << "+" << c.extra;
}

TEST(ColourStrings, BuiltFromTheFiveCodes) {
  ScreenFixture f;
  f.st.S = "W ";  // stored in a two-character field
  f.st.SB = "B";
  f.st.E = "N";
  f.st.BAC = "GR";
  f.st.B = "R ";
  // The string is S/SB, then E/BAC, then B, with the padding of the stored codes dropped. The
  // working string adds a star to the first colour only, and the quik info string swaps the two
  // pairs.
  EXPECT_EQ(core::normal_colour_string(f.st), "W/B,N/GR,R");
  EXPECT_EQ(core::working_colour_string(f.st), "W*/B,N/GR,R");
  EXPECT_EQ(core::quik_info_colour_string(f.st), "N/GR,W/B,R");
}

TEST(ColourStrings, SettingThemParsesOnce) {
  ScreenFixture f;
  f.st.S = "W ";
  f.st.SB = "B";
  ASSERT_TRUE(core::set_normal_colours(f.st));
  EXPECT_EQ(f.st.colours.standard, platform::make_attr(7, 1));
  EXPECT_EQ(f.st.colours.input, platform::make_attr(0, 7));
  ASSERT_TRUE(core::set_colour(f.st, core::working_colour_string(f.st)));
  // The star of the working string becomes the blink flag, while the colours stay 7 on 1.
  EXPECT_EQ(f.st.colours.standard, platform::make_attr(7, 1, true));
  // Codes are read in either case, a plus adds 8 to the foreground (7 becomes 15), and the third
  // part sets the border.
  ASSERT_TRUE(core::set_colour(f.st, "w+/b,w+/n,b"));
  EXPECT_EQ(f.st.colours.standard, platform::make_attr(15, 1));
  EXPECT_EQ(f.st.colours.border, 1);
  ASSERT_TRUE(core::set_colour(f.st, "w/n,w/n,n"));
  EXPECT_EQ(f.st.colours.standard, platform::make_attr(7, 0));
}

// One bad code refuses the whole string: the valid parts are not applied either, and the code at
// fault is handed back through the second argument.
TEST(ColourStrings, AnUnknownCodeKeepsTheColoursInForce) {
  ScreenFixture f;
  const platform::ColourSet before = f.st.colours;
  f.st.E = "Q";
  std::string bad;
  EXPECT_FALSE(core::set_normal_colours(f.st, &bad));
  EXPECT_EQ(bad, "Q");
  EXPECT_EQ(f.st.colours.standard, before.standard);
  EXPECT_EQ(f.st.colours.input, before.input);
}

TEST(Boxes, FrameOnlyAndTheShadowAroundIt) {
  ScreenFixture f;
  for (int r = 0; r < 25; ++r) f.screen().fill(r, 0, 80, 'x', 0x07);
  core::box(f.st, 2, 5, 6, 20);
  // The shadow lies one row down and two columns to the right. For a box over rows 2 to 6 and
  // columns 5 to 20 it covers columns 21 and 22 from row 3 on, and columns 6 to 22 of row 7.
  core::shadow(f.st, 2, 5, 6, 20, core::shade::Light);
  EXPECT_EQ(f.row(2, 5, 16), "\xC9" + std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(f.row(6, 5, 16), "\xC8" + std::string(14, '\xCD') + "\xBC");
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(f.row(r, 5, 16), "\xBA" + std::string(14, 'x') + "\xBA") << r;  // inside kept
    EXPECT_EQ(f.row(r, 21, 3), "\xB0\xB0x") << r;
  }
  EXPECT_EQ(f.row(2, 21, 2), "xx");         // no shadow beside the top row
  EXPECT_EQ(f.row(6, 21, 2), "\xB0\xB0");   // but beside the bottom row
  EXPECT_EQ(f.row(7, 5, 19), "x" + std::string(17, '\xB0') + "x");  // columns 6..22
  EXPECT_EQ(f.attr(2, 5), f.st.colours.standard);
}

TEST(Boxes, WipeClearsTheInnerScreenOnly) {
  ScreenFixture f;
  for (int r = 0; r < 25; ++r) f.screen().fill(r, 0, 80, 'x', 0x07);
  core::WIPE(f.st);
  // Rows 2 to 23 are cleared from column 1 to 78, which leaves the outermost columns and the rows
  // above and below as they were.
  for (int r = 2; r <= 23; ++r) EXPECT_EQ(f.row(r), "x" + std::string(78, ' ') + "x") << r;
  EXPECT_EQ(f.row(1), std::string(80, 'x'));
  EXPECT_EQ(f.row(24), std::string(80, 'x'));
}

// The message window and the dialogs drawn like it: rows 11 and 12
// cleared inside, the frame, and a shadow of one shade.
void expect_window(ScreenFixture& f, unsigned char shade) {
  // The frame takes columns 3 to 76 of rows 10 to 13, which leaves 72 columns inside. The 'x' on
  // either side shows that nothing is drawn beyond it.
  EXPECT_EQ(f.row(10, 2, 76), "x\xC9" + std::string(72, '\xCD') + "\xBB" + "x");
  EXPECT_EQ(f.row(13, 3, 74), "\xC8" + std::string(72, '\xCD') + "\xBC");
  for (int r = 11; r <= 13; ++r) EXPECT_EQ(f.row(r, 77, 3), std::string(2, shade) + "x") << r;
  EXPECT_EQ(f.row(10, 77, 2), "xx");
  EXPECT_EQ(f.row(14, 3, 77), "x" + std::string(75, shade) + "x");
  EXPECT_EQ(f.row(9), std::string(80, 'x'));
  EXPECT_EQ(f.row(15), std::string(80, 'x'));
}

TEST(MessageWindow, LayoutsOfTheDialogs) {
  struct Case {
    const char* name;
    void (*draw)(core::State&);
    unsigned char shade;
    std::string row11, row12;
  };
  const std::string working = "          Working ... ", stand_by = "        Please Stand By";
  // The leading blanks count from column 4, the first inside the frame. "Vosk Swap Error!" has 16
  // characters and is centred at column 32, hence 28 blanks.
  const Case cases[] = {
      {"WIN2", core::WIN2, core::shade::Solid, "", ""},
      {"WORK", core::WORK, core::shade::Solid, std::string(19, ' ') + working, std::string(19, ' ') + stand_by},
      {"ERR1", core::ERR1, core::shade::Medium, std::string(28, ' ') + "Vosk Swap Error!",
       std::string(12, ' ') + "{No Space On Vosk To Swap or Error Writing File}"},
      {"ERR2", core::ERR2, core::shade::Medium, std::string(28, ' ') + "Vosk Swap Error!",
       std::string(23, ' ') + "{Memory Error During Swap}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    for (int r = 0; r < 25; ++r) f.screen().fill(r, 0, 80, 'x', 0x07);
    // Starting the cursor elsewhere shows that the dialogs with text move it to row 23, column 0
    // themselves.
    f.screen().set_cursor(5, 5);
    c.draw(f.st);
    expect_window(f, c.shade);
    auto inside = [](std::string s) { return s + std::string(72 - s.size(), ' '); };
    EXPECT_EQ(f.row(11, 4, 72), inside(c.row11));
    EXPECT_EQ(f.row(12, 4, 72), inside(c.row12));
    if (c.draw != core::WIN2) {
      EXPECT_EQ(f.screen().cursor_row(), 23);
      EXPECT_EQ(f.screen().cursor_col(), 0);
    }
  }
}

TEST(MessageWindow, WorkingLineBlinksAndTheColoursComeBack) {
  ScreenFixture f;
  ASSERT_TRUE(core::set_normal_colours(f.st));
  const platform::ColourSet normal = f.st.colours;
  core::WORK(f.st);
  EXPECT_TRUE(f.con.was_shown(11, 23, "          Working ... ")) << "the notice waits for no key to show it";
  // The text starts at column 23 with ten blanks, so column 33 holds the W of "Working". Bit 0x80
  // is the blink bit, and the line below must not have it.
  EXPECT_EQ(f.attr(11, 33), normal.standard | 0x80);
  EXPECT_EQ(f.attr(12, 31), normal.standard);
  EXPECT_EQ(f.st.colours.standard, normal.standard);
}

TEST(MessageWindow, SwapErrorByMajorCode) {
  struct Case {
    int code;
    bool no_space;
  };
  // Only 12 to 14 mean a lack of space; the neighbours 11 and 15 and code 0 get the memory
  // message.
  const Case cases[] = {{12, true}, {13, true}, {14, true}, {11, false}, {15, false}, {8, false}, {0, false}};
  for (const auto& c : cases) {
    ScreenFixture f;
    core::swap_error(f.st, c.code);
    EXPECT_EQ(f.row(12).find("{No Space") != std::string::npos, c.no_space) << c.code;
    EXPECT_EQ(f.row(12).find("{Memory Error") != std::string::npos, !c.no_space) << c.code;
  }
}

TEST(MessageWindow, TwoCentredLinesThenTheKeyWait) {
  ScreenFixture f;
  f.con.script({'q'});
  EXPECT_EQ(core::message_and_wait(f.st, "You Have No Vosks To Change!", "{Returning To Main Menu}"), 'q');
  // Lines of 28 and 24 characters are centred at columns 26 and 28, and the key that ends the wait
  // is the return value.
  EXPECT_EQ(f.row(11, 26, 28), "You Have No Vosks To Change!");
  EXPECT_EQ(f.row(12, 28, 24), "{Returning To Main Menu}");
  EXPECT_EQ(f.row(24, 0, 29), "Press any key to continue... ");
}

TEST(MessageWindow, ALineLongerThanTheWindowIsCutInsideTheFrame) {
  ScreenFixture f;
  // This line has 21 + 70 + 4 = 95 characters, and its first 72 are kept. The braced one has 82
  // and gives up characters before its closing brace, so the brace still shows.
  const std::string long_line = "Error Writing File C:" + std::string(70, 'X') + ".TXT";
  core::message_window(f.st, long_line, "{" + std::string(80, 'y') + "}");
  EXPECT_EQ(f.row(11, 3, 74), "\xBA" + long_line.substr(0, 72) + "\xBA");
  EXPECT_EQ(f.row(12, 3, 74), "\xBA{" + std::string(70, 'y') + "}\xBA");
}

}  // namespace
