// The splash, the main screen background, and the settings record turned
// into the globals.
#include <gtest/gtest.h>

#include <string>

#include "core/logo.h"
#include "core/main_menu.h"
#include "core/main_screen.h"
#include "core/settings.h"
#include "support/screen_fixture.h"

namespace {

using testing_support::ScreenFixture;

// Codes such as 176 and 178 do not fit a signed char, so the code comes in as unsigned char and
// the cast gives the byte a drawn row holds in its std::string.
std::string shades(int n, unsigned char c) { return std::string(n, static_cast<char>(c)); }

TEST(Splash, FixedRowsTextsAndTheBlinkingMark) {
  ScreenFixture f;
  core::LOGO(f.st);
  for (int row : {0, 1, 11, 23, 24}) EXPECT_EQ(f.row(row), shades(80, 178)) << row;
  // The 43 characters run from column 1 to column 43 and so exactly fill the space between the
  // frame's sides at columns 0 and 44.
  EXPECT_EQ(f.row(8, 1, 43), "THE Vosk Catalog & Labeling System For NDOS");
  EXPECT_NE(f.row(6).find("v2.10"), std::string::npos);
  EXPECT_EQ(f.ch(4, 12), 15);
  // The third argument is the blink flag: the mark has the same colours as the text in row 8 and
  // differs from it in this alone.
  EXPECT_EQ(f.attr(4, 12), platform::make_attr(15, 1, true));
  EXPECT_EQ(f.attr(8, 1), platform::make_attr(15, 1));
  // Everything else is drawn bright white on blue, and the colours stay so.
  EXPECT_EQ(f.st.colours.standard, platform::make_attr(15, 1));
  EXPECT_EQ(f.screen().cursor_row(), 23);
  EXPECT_EQ(f.screen().cursor_col(), 0);
  // The name panel is framed in the left 46 columns.
  EXPECT_EQ(f.ch(2, 0), 201);
  EXPECT_EQ(f.ch(9, 44), 188);
}

TEST(MainScreen, HintBannerAndBoxes) {
  ScreenFixture f;
  core::OPN(f.st);
  EXPECT_EQ(f.row(0), shades(80, 178));
  EXPECT_EQ(f.row(23), shades(80, 178));
  std::string hint = "   Highlight Option With \x18 Or \x19 And Press \x11\xD9";
  hint.resize(47, ' ');  // the rest of the row inside the box is cleared
  EXPECT_EQ(f.row(2, 29, 47), hint);
  EXPECT_EQ(f.row(3, 29, 47), "Or Enter The First Letter Of The Option Desired");
  EXPECT_EQ(f.row(4, 50, 8), "ESC=Exit");
  EXPECT_EQ(f.row(6, 29, 50), shades(50, 176));
  // Column 28 keeps the background shade, which pins the left end of the shadow to column 29.
  EXPECT_EQ(f.row(6, 28, 1), shades(1, 178));
  EXPECT_EQ(f.row(22, 55, 24), shades(24, 176));
  EXPECT_EQ(f.row(17, 55, 21), "       Vellix        ");
  for (int row = 18; row <= 20; ++row) EXPECT_EQ(f.row(row, 55, 21).size(), 21u);
  // Menu and status boxes with their side shadows.
  EXPECT_EQ(f.ch(1, 1), 201);
  EXPECT_EQ(f.ch(8, 14), 188);
  EXPECT_EQ(f.row(5, 15, 2), shades(2, 176));
  EXPECT_EQ(f.row(9, 2, 15), shades(15, 178));  // the main menu draws that shadow
  EXPECT_EQ(f.ch(17, 1), 201);
  EXPECT_EQ(f.ch(20, 16), 188);
  EXPECT_EQ(f.row(19, 17, 2), shades(2, 176));
}

// The disk count stands right-aligned after "Vosks:   " in 5 columns; a
// longer one takes the blanks before it and stays inside the box's frame.
TEST(MainMenu, TheDiskCountFitsTheStatusBox) {
  const std::pair<long, const char*> cases[] = {
      {0, "Vosks:       0"}, {12345, "Vosks:   12345"}, {123456, "Vosks:  123456"}, {4000000, "Vosks: 4000000"}};
  for (const auto& [fill, shown] : cases) {
    ScreenFixture f;
    core::OPN(f.st);
    f.st.FILL = fill;
    EXPECT_THROW(core::main_menu(f.st), testing_support::ScriptEnded);
    EXPECT_EQ(f.row(19, 2, 14), shown) << fill;
    EXPECT_EQ(f.ch(19, 16), 186) << fill;
    EXPECT_EQ(f.row(19, 17, 2), shades(2, 176)) << fill;
  }
}

core::SettingsRecord record(const char* fname, const char* form, const char* autonum) {
  return {.data_drive = "C", .base_name = fname, .read_drive = "A", .auto_number = autonum, .save_data = "N",
          .extended_memory = {}, .kilobytes_kept = 0,
          .text_colour = "W+", .text_background = "B ", .input_colour = "N ", .input_background = "W ",
          .border = "B ", .date_format = form, .file_order = "GN", .disk_count = 12, .numbering_mark = 40,
          .tips = {"one", "two", "three", "four", "five", "six"}};
}

// FNAME loses its padding and gains .dat for SS; FF is the same name with its first letter
// replaced by F, so a padded DISKS gives DISKS.dat and FISKS.dat. An eight-letter name has no
// padding to lose, and the single letter A becomes plain F.
TEST(Settings, RecordBecomesTheGlobals) {
  struct Case {
    const char* fname;
    const char* ss;
    const char* tt;
    const char* ff;
    const char* ffn;
  };
  const Case cases[] = {
      {"DISKS   ", "DISKS.dat", "DISKS", "FISKS.dat", "FISKS"},
      {"A       ", "A.dat", "A", "F.dat", "F"},
      {"VOSKLIST", "VOSKLIST.dat", "VOSKLIST", "FOSKLIST.dat", "FOSKLIST"},
  };
  for (const auto& c : cases) {
    ScreenFixture f;
    core::apply_settings(f.st, record(c.fname, "A", "y"));
    EXPECT_EQ(f.st.SS, c.ss);
    EXPECT_EQ(f.st.TT, c.tt);
    EXPECT_EQ(f.st.FF, c.ff);
    EXPECT_EQ(f.st.FFN, c.ffn);
  }
  ScreenFixture f;
  core::apply_settings(f.st, record("DISKS", "G", "N"));
  EXPECT_EQ(f.st.DD, "C");
  EXPECT_EQ(f.st.AUDO, 0);
  EXPECT_EQ(f.st.SAV, "N");
  EXPECT_EQ(f.st.FILL, 12);
  EXPECT_EQ(f.st.USED, 40);
  EXPECT_EQ(f.st.SB, "B ");
  EXPECT_EQ(f.st.T6, "six");
  EXPECT_EQ(f.st.FRM, "G");
  EXPECT_EQ(core::date_text(f.st, 2026, 3, 7), "07.03.26");
}

TEST(Settings, DateFormats) {
  struct Case {
    const char* letter;
    const char* shown;  // 7 March 2026
  };
  const Case cases[] = {
      {"A", "03/07/26"}, {"a", "03/07/26"}, {"B", "07/03/26"}, {"b", "07/03/26"},
      {"F", "07/03/26"}, {"G", "07.03.26"}, {"g", "07.03.26"}, {"I", "07-03-26"},
      {"i", "07-03-26"},
      // Any other letter leaves the default.
      {"X", "03/07/26"}, {" ", "03/07/26"}, {"", "03/07/26"},
  };
  // A new fixture per letter matters because an unknown letter keeps the format in force: on
  // shared state X would show the hyphens left by i, not the default.
  for (const auto& c : cases) {
    ScreenFixture f;
    core::apply_settings(f.st, record("DISKS", c.letter, "Y"));
    EXPECT_EQ(core::date_text(f.st, 2026, 3, 7), c.shown) << "'" << c.letter << "'";
  }
  ScreenFixture f;
  // No settings are applied here, so the month-first default is in force; the year is cut to its
  // last two digits, with 2000 shown as 00.
  EXPECT_EQ(core::date_text(f.st, 2000, 12, 31), "12/31/00");
  EXPECT_EQ(core::date_text(f.st, 1999, 1, 2), "01/02/99");
  // A letter that names no format keeps the one in force.
  ASSERT_TRUE(core::set_date_format(f.st, "I"));
  EXPECT_FALSE(core::set_date_format(f.st, "Q"));
  EXPECT_EQ(core::date_text(f.st, 2026, 3, 7), "07-03-26");
}

}  // namespace
