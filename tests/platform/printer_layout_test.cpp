/*
 * Feeds byte streams of text and printer escape codes to the layout code and checks where the text
 * lands on the page. Two describe functions turn the pages into plain text, one line per run,
 * which many tests compare with an expected string; others read the run fields or overflow counts
 * directly. Positions, pitches and heights are in 1/1080 inch, so a 10 cpi column is 108 wide and
 * a line at 6 to the inch is 180 high. A run's y is its baseline, 105 below the top of the line in
 * ordinary print.
 */
#include "platform/printer_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Letter paper, 11-inch forms, column 0 at the sheet's edge.
const PaperGeometry kLetter{9180, 11880, 11880, 0, 0};

std::string describe(const TextRun& r) {
  std::string s = "x=" + std::to_string(r.x) + " y=" + std::to_string(r.baseline) + " p=" + std::to_string(r.pitch) +
                  " h=" + std::to_string(r.height);
  if (r.bold) s += " bold";
  if (r.italic) s += " italic";
  if (r.underline) s += " underline";
  return s + " '" + r.text + "'";
}

// Every page's runs, one line each, pages parted by "--".
std::string describe(const std::vector<PrintedPage>& pages) {
  // No pages and one page without runs both give an empty string, so a test that must tell them
  // apart has to look at the vector. A blank last page shows as a closing "--".
  std::string s;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i) s += "--\n";
    for (const TextRun& r : pages[i].runs) s += describe(r) + "\n";
  }
  return s;
}

std::string lay_out(const std::string& stream, const PaperGeometry& paper = kLetter) {
  return describe(lay_out_printer_stream(stream, paper));
}

// A separate string because a hex escape in a literal takes in all hex digits after it: "\x1bA"
// would be one number, not ESC and the letter A.
const std::string ESC = "\x1b";
// Needed for zero parameters: a std::string made from a literal such as "W\0" would end before the
// zero byte.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace

// A pitch is 1080 divided by the characters per inch, 63 for 17.14 cpi, and enlarging doubles it.
// ESC ! adds its modes up as bits: 37 is 1 + 4 + 32, so 12 cpi, condensed and enlarged, which
// gives 54 * 2 = 108, the same as plain 10 cpi.
TEST(PrinterLayout, PitchAfterEachCode) {
  struct Case {
    const char* what;
    std::string codes;
    int pitch;
  } cases[] = {
      {"after reset: 10 cpi", "", 108},
      {"ESC M: 12 cpi", ESC + "M", 90},
      {"ESC P after ESC M: 10 cpi", ESC + "M" + ESC + "P", 108},
      {"ESC g: 15 cpi", ESC + "g", 72},
      {"SI: 17.14 cpi", "\x0f", 63},
      {"ESC SI: 17.14 cpi", ESC + "\x0f", 63},
      {"12 cpi condensed: 20 cpi", ESC + "M\x0f", 54},
      {"DC2 ends condensed", "\x0f\x12", 108},
      {"SO: enlarged", "\x0e", 216},
      {"DC4 ends SO", "\x0e\x14", 108},
      {"ESC W 1", ESC + "W" + bytes({1}), 216},
      {"ESC W \"1\"", ESC + "W1", 216},
      {"ESC W 0 ends it", ESC + "W" + bytes({1}) + ESC + "W" + bytes({0}), 108},
      {"condensed enlarged", "\x0f" + ESC + "W" + bytes({1}), 126},
      {"12 cpi enlarged", ESC + "M\x0e", 180},
      {"ESC ! 1: 12 cpi", ESC + "!" + bytes({1}), 90},
      {"ESC ! 4: condensed", ESC + "!" + bytes({4}), 63},
      {"ESC ! 37: 12 cpi condensed enlarged", ESC + "!" + bytes({37}), 108},
      {"ESC @ after all of it", ESC + "M\x0f\x0e" + ESC + "@", 108},
  };
  for (const Case& c : cases) {
    auto pages = lay_out_printer_stream(c.codes + "ab", kLetter);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    ASSERT_EQ(pages[0].runs.size(), 1u) << c.what;
    EXPECT_EQ(pages[0].runs[0].pitch, c.pitch) << c.what;
    EXPECT_EQ(pages[0].runs[0].text, "ab") << c.what;
  }
}

// The parameters count in different fractions of an inch: 72nds for ESC A (6 gives 90), 216ths for
// ESC 3 (54 gives 270) and 360ths for ESC + (60 gives 180).
TEST(PrinterLayout, LineSpacingAfterEachCode) {
  struct Case {
    const char* what;
    std::string codes;
    int spacing;
  } cases[] = {
      {"after reset: 1/6 inch", "", 180},
      {"ESC A 6: 6/72", ESC + "A" + bytes({6}), 90},
      {"ESC A 12: 12/72", ESC + "A" + bytes({12}), 180},
      {"ESC 3 1: 1/216", ESC + "3" + bytes({1}), 5},
      {"ESC 3 54: 1/4", ESC + "3" + bytes({54}), 270},
      {"ESC 0: 1/8", ESC + "0", 135},
      {"ESC 1: 7/72", ESC + "1", 105},
      {"ESC 2 after ESC 0: 1/6", ESC + "0" + ESC + "2", 180},
      {"ESC + 60: 1/6", ESC + "+" + bytes({60}), 180},
      {"ESC @ after ESC A 6", ESC + "A" + bytes({6}) + ESC + "@", 180},
  };
  for (const Case& c : cases) {
    auto pages = lay_out_printer_stream(c.codes + "a\r\nb", kLetter);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    ASSERT_EQ(pages[0].runs.size(), 2u) << c.what;
    EXPECT_EQ(pages[0].runs[1].baseline - pages[0].runs[0].baseline, c.spacing) << c.what;
    EXPECT_EQ(pages[0].runs[1].x, 0) << c.what;
  }
}

// Double height doubles the baseline's depth along with the height, 105 to 210, so tall print
// grows downwards. Subscript and superscript are both 90 high and differ in their baselines, 135
// and 66. The last case sets bold, italic and underline through the bits of ESC !, 8 + 64 + 128.
TEST(PrinterLayout, HeightsAndAttributes) {
  struct Case {
    std::string stream;
    std::string runs;
  } cases[] = {
      {"a", "x=0 y=105 p=108 h=144 'a'\n"},
      {ESC + "w" + bytes({1}) + "a", "x=0 y=210 p=108 h=288 'a'\n"},
      {ESC + "w1" + ESC + "W1a", "x=0 y=210 p=216 h=288 'a'\n"},
      // The labels' subscript: ESC S "1" and a stray character 1, which prints nothing.
      {ESC + "S1" + bytes({1}) + "a", "x=0 y=135 p=108 h=90 'a'\n"},
      {ESC + "S" + bytes({0}) + "a", "x=0 y=66 p=108 h=90 'a'\n"},
      {ESC + "S1" + ESC + "Ta", "x=0 y=105 p=108 h=144 'a'\n"},
      {ESC + "w1" + ESC + "S1a", "x=0 y=270 p=108 h=180 'a'\n"},
      {"a" + ESC + "Eb" + ESC + "Fc",
       "x=0 y=105 p=108 h=144 'a'\nx=108 y=105 p=108 h=144 bold 'b'\nx=216 y=105 p=108 h=144 'c'\n"},
      {ESC + "Ga" + ESC + "H" + ESC + "4b" + ESC + "5" + ESC + "-1c" + ESC + "-0",
       "x=0 y=105 p=108 h=144 bold 'a'\nx=108 y=105 p=108 h=144 italic 'b'\nx=216 y=105 p=108 h=144 underline 'c'\n"},
      {ESC + "!" + bytes({8 + 64 + 128}) + "a", "x=0 y=105 p=108 h=144 bold italic underline 'a'\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out(c.stream), c.runs) << describe(lay_out_printer_stream(c.stream, kLetter));
}

TEST(PrinterLayout, BlanksAndMovesAlongTheLine) {
  struct Case {
    std::string stream;
    std::string runs;
  } cases[] = {
      // Inner blanks stay in the run; blanks before and after are not printed.
      {"  ab  cd  ", "x=216 y=105 p=108 h=144 'ab  cd'\n"},
      {"    \r\n", ""},
      // Back space prints over the character before.
      {"a\bb", "x=0 y=105 p=108 h=144 'a'\nx=0 y=105 p=108 h=144 'b'\n"},
      {"\ta", "x=864 y=105 p=108 h=144 'a'\n"},
      // A move that lands on the run's own grid carries the run on.
      {"ab\tc", "x=0 y=105 p=108 h=144 'ab      c'\n"},
      {ESC + "D" + bytes({5, 20, 0}) + "\ta\tb", "x=540 y=105 p=108 h=144 'a              b'\n"},
      {ESC + "$" + bytes({60, 0}) + "a", "x=1080 y=105 p=108 h=144 'a'\n"},
      {ESC + "$" + bytes({44, 1}) + "a", "x=5400 y=105 p=108 h=144 'a'\n"},
      {"a" + ESC + "\\" + bytes({12, 0}) + "b", "x=0 y=105 p=108 h=144 'a b'\n"},
      {"a" + ESC + "\\" + bytes({6, 0}) + "b", "x=0 y=105 p=108 h=144 'a'\nx=162 y=105 p=108 h=144 'b'\n"},
      {"abc" + ESC + "\\" + bytes({0xf4, 0xff}) + "d", "x=0 y=105 p=108 h=144 'abc'\nx=216 y=105 p=108 h=144 'd'\n"},
      {ESC + "l" + bytes({10}) + "a\r\nb",
       "x=1080 y=105 p=108 h=144 'a'\nx=1080 y=285 p=108 h=144 'b'\n"},
      // SO lasts to the end of the line; ESC W does not.
      {"\x0e" "a\r\nb", "x=0 y=105 p=216 h=144 'a'\nx=0 y=285 p=108 h=144 'b'\n"},
      {ESC + "W1a\r\nb", "x=0 y=105 p=216 h=144 'a'\nx=0 y=285 p=216 h=144 'b'\n"},
      // CP437 letters and box drawing print as the bytes they are.
      {"\x80\xcd\xdb", "x=0 y=105 p=108 h=144 '\x80\xcd\xdb'\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out(c.stream), c.runs) << describe(lay_out_printer_stream(c.stream, kLetter));
}

// Both offsets are simply added: 105 + 54 = 159 for the first baseline, and one blank past the new
// left edge is 270 + 108 = 378.
TEST(PrinterLayout, SheetOffsetMovesEveryRun) {
  const PaperGeometry offset{9180, 11880, 11880, 270, 54};
  EXPECT_EQ(lay_out("a\r\n b", offset), "x=270 y=159 p=108 h=144 'a'\nx=378 y=339 p=108 h=144 'b'\n");
}

// Each code must use up exactly its own bytes: one too few and a data byte would print before the
// x, one too many and the x would be lost. For ESC L the count 1, 1 means 1 + 256 = 257 bytes; ESC
// * takes one byte per column at density 0 but three at 39, so two columns need six.
TEST(PrinterLayout, CodesThatPrintNothingAreSkippedWithTheirParameters) {
  struct Case {
    const char* what;
    std::string codes;
  } cases[] = {
      {"international set", ESC + "R" + bytes({3})},
      {"quality", ESC + "x1"},
      {"right margin", ESC + "Q" + bytes({80})},
      {"perforation skip", ESC + "N" + bytes({6}) + ESC + "O"},
      {"proportional", ESC + "p" + bytes({1})},
      {"bit image", ESC + "K" + bytes({3, 0}) + "abc"},
      {"bit image over 256 columns", ESC + "L" + bytes({1, 1}) + std::string(257, 'x')},
      {"graphics density 0", ESC + "*" + bytes({0, 2, 0}) + "ab"},
      {"graphics density 39", ESC + "*" + bytes({39, 2, 0}) + "abcdef"},
      {"nine-pin graphics", ESC + "^" + bytes({0, 2, 0}) + "abcd"},
      {"extended command", ESC + "(U" + bytes({1, 0, 10})},
      {"vertical tabs", ESC + "B" + bytes({5, 10, 0})},
      {"vertical tab channel", ESC + "b" + bytes({1, 5, 10, 0})},
      {"downloaded characters", ESC + "&" + bytes({0, 65, 65}) + std::string(12, 'z')},
      {"copy ROM", ESC + ":" + bytes({0, 0, 0})},
      {"sheet feeder", ESC + bytes({25}) + "1"},
      {"unknown code", ESC + "y"},
      {"control characters", bytes({0, 7, 16, 17, 19, 24, 127})},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out(c.codes + "x"), "x=0 y=105 p=108 h=144 'x'\n") << c.what;
  // A code cut short by the end of the job prints nothing of what follows.
  EXPECT_EQ(lay_out("x" + ESC + "K" + bytes({5, 0}) + "ab"), "x=0 y=105 p=108 h=144 'x'\n");
  EXPECT_EQ(lay_out("x" + ESC), "x=0 y=105 p=108 h=144 'x'\n");
}

// A line feed past the form's end carries the rest over: with a form of 500, three feeds of 180
// reach 540, so the fourth line starts 40 down and its baseline is 145. A zero byte after ESC C
// makes the next number inches instead of lines. ESC j asks for 360 units back from a line only
// 180 down, and stops at the page's top.
TEST(PrinterLayout, FormFeedAndFormLengthMakePages) {
  const PaperGeometry three_lines{9180, 11880, 540, 0, 0};
  const PaperGeometry overshoot{9180, 11880, 500, 0, 0};
  struct Case {
    const char* what;
    std::string stream;
    PaperGeometry paper;
    std::string pages;
  } cases[] = {
      {"form feed", "a\fb", kLetter, "x=0 y=105 p=108 h=144 'a'\n--\nx=0 y=105 p=108 h=144 'b'\n"},
      {"form feed returns the carriage", "ab\fc", kLetter,
       "x=0 y=105 p=108 h=144 'ab'\n--\nx=0 y=105 p=108 h=144 'c'\n"},
      {"form length", "1\r\n2\r\n3\r\n4", three_lines,
       "x=0 y=105 p=108 h=144 '1'\nx=0 y=285 p=108 h=144 '2'\nx=0 y=465 p=108 h=144 '3'\n--\n"
       "x=0 y=105 p=108 h=144 '4'\n"},
      {"overshoot carried on", "1\r\n2\r\n3\r\n4", overshoot,
       "x=0 y=105 p=108 h=144 '1'\nx=0 y=285 p=108 h=144 '2'\nx=0 y=465 p=108 h=144 '3'\n--\n"
       "x=0 y=145 p=108 h=144 '4'\n"},
      {"ESC C 2: two lines", ESC + "C" + bytes({2}) + "1\r\n2\r\n3", kLetter,
       "x=0 y=105 p=108 h=144 '1'\nx=0 y=285 p=108 h=144 '2'\n--\nx=0 y=105 p=108 h=144 '3'\n"},
      {"ESC C 0 1: one inch", ESC + "C" + bytes({0, 1}) + ESC + "A" + bytes({36}) + "1\r\n2\r\n3", kLetter,
       "x=0 y=105 p=108 h=144 '1'\nx=0 y=645 p=108 h=144 '2'\n--\nx=0 y=105 p=108 h=144 '3'\n"},
      {"ESC @ gives the configured form back", ESC + "C" + bytes({1}) + ESC + "@1\r\n2", kLetter,
       "x=0 y=105 p=108 h=144 '1'\nx=0 y=285 p=108 h=144 '2'\n"},
      {"ESC J feeds, ESC j feeds back", "a" + ESC + "J" + bytes({36}) + "b" + ESC + "j" + bytes({72}) + "c", kLetter,
       "x=0 y=105 p=108 h=144 'a'\nx=108 y=285 p=108 h=144 'b'\nx=216 y=105 p=108 h=144 'c'\n"},
      {"the empty page after a final form feed", "a\f", kLetter, "x=0 y=105 p=108 h=144 'a'\n"},
      {"the same with the end-of-run codes after it", "a\f\r\n\x12" + ESC + "@", kLetter,
       "x=0 y=105 p=108 h=144 'a'\n"},
      {"blanks only do not make a page", "a\f   \r\n", kLetter, "x=0 y=105 p=108 h=144 'a'\n"},
      {"a blank sheet between two form feeds stays", "a\f\f", kLetter, "x=0 y=105 p=108 h=144 'a'\n--\n"},
      {"a job that prints nothing", "\r\n\x12" + ESC + "@", kLetter, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lay_out(c.stream, c.paper), c.pages) << c.what;
  // lay_out would give an empty string for one blank page as well, so the page list itself is
  // checked.
  EXPECT_TRUE(lay_out_printer_stream("", kLetter).empty());
}

// The lines the program sends for labels and sleeves, with the factory
// codes: 12 cpi M, 10 cpi P, enlarged SO, double W, condensed SI,
// subscript S, line spacing A.
TEST(PrinterLayout, LabelHeaderAndSleeveLines) {
  const std::string label_header = ESC + "@" + ESC + "A" + bytes({6}) + ESC + "\x0f" + ESC + "W" + bytes({1}) +
                                   "1234 TITLE" + ESC + "W" + bytes({0}) + ESC + "P" + ESC + "S" + bytes({49, 1}) +
                                   ESC + "\x0f";
  // The opening line feed comes before ESC A, so it still moves 180 and the title's baseline is
  // 285. The next two move 90 each, and the subscript baseline lies 135 below the line's top,
  // which gives 270 + 135 = 405 and then 495.
  EXPECT_EQ(lay_out("\r\n" + label_header + "\r\n" + std::string(65, '_') + "\r\nNAME.EXT"),
            "x=0 y=285 p=126 h=144 '1234 TITLE'\n"
            "x=0 y=405 p=63 h=90 '" + std::string(65, '_') + "'\n"
            "x=0 y=495 p=63 h=90 'NAME.EXT'\n");

  // A sleeve's cut line: 119 condensed characters, 6.94 inches, inside
  // letter and A4 paper with a quarter inch before column 0.
  const std::string cut = ESC + "P" + ESC + "S" + bytes({49, 1}) + ESC + "\x0f" + std::string(119, '-');
  // The cut line must end at the same place on both sheets, 270 + 119 * 63 = 7767, inside even the
  // narrower A4 width of 8929.
  for (const PaperGeometry& paper : {PaperGeometry{9180, 11880, 11880, 270, 0}, PaperGeometry{8929, 12628, 11880, 270, 0}}) {
    auto pages = lay_out_printer_stream("\r\n" + cut, paper);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].runs.size(), 1u);
    const TextRun& r = pages[0].runs[0];
    EXPECT_EQ(r.x, 270);
    EXPECT_EQ(r.pitch, 63);
    EXPECT_EQ(r.text, std::string(119, '-'));
    EXPECT_EQ(r.x + r.pitch * 119, 7767);
    EXPECT_LT(7767, paper.width);
  }
}

TEST(PrinterLayout, LinesThatRunOffTheSheetAreCountedOncePerEdge) {
  // A sheet 1 inch wide and 2 inches long (ten 10-cpi characters, lines
  // 0 to 11 at 6 to the inch), forms of 11 inches running off its foot.
  const PaperGeometry small{1080, 2160, 11880, 0, 0};
  auto overflow = [&](const std::string& stream, const PaperGeometry& paper) {
    return lay_out_job(stream, paper).overflow;
  };
  // Ten characters at 10 cpi, seventeen condensed: both fit.
  EXPECT_EQ(overflow("0123456789\r\n\x0f" "01234567890123456", small), (SheetOverflow{0, 0}));
  // Three long lines, one of them long in two sizes of print.
  EXPECT_EQ(overflow("01234567890\r\nshort\r\n0123456789A\r\n" + ESC + "S1" + "0123456789" + ESC + "T" + "0123456789",
                     small),
            (SheetOverflow{3, 0}));
  std::string twenty;
  for (int line = 0; line < 20; ++line) twenty += "x\r\n";
  // Twelve lines of 180 fill the sheet's 2160, so 8 of the 20 fall below it, and the next check
  // adds the same again for a second page.
  EXPECT_EQ(overflow(twenty, small), (SheetOverflow{0, 8}));
  EXPECT_EQ(overflow(twenty + "\f" + twenty, small), (SheetOverflow{0, 16}));
  // Column 0 half an inch in: six characters reach past the edge.
  EXPECT_EQ(overflow("12345\r\n123456", PaperGeometry{1080, 2160, 2160, 540, 0}), (SheetOverflow{1, 0}));
  // Letter paper holds a whole 66-line form of 80 columns.
  std::string form;
  for (int line = 0; line < 65; ++line) form += std::string(80, 'x') + "\r\n";
  // 66 lines of 180 make 11880, the whole form, and 80 columns from 270 end at 8910, within 9180.
  // The last line has no line feed, which would already move to the next form before the form
  // feed.
  EXPECT_EQ(overflow(form + std::string(80, 'x') + "\f", PaperGeometry{9180, 11880, 11880, 270, 0}), (SheetOverflow{0, 0}));
}
