/*
 * Compares the printed sleeves, and the functions that build their lines, byte for byte with
 * streams put together here from the front, back and fold helpers. A sleeve is a heading of three
 * lines and 104 content lines: 1 to 42 on the front, 43 the fold, 44 to 103 on the back and 104
 * the bottom edge, then a form feed. File rows come first, then a trailer of five lines, then
 * fillers. Five lines are kept for the trailer, which leaves 42 + 55 = 97 rows a sleeve; the tests
 * step across these limits.
 */
#include "print/sleeve_lines.h"

#include <gtest/gtest.h>

#include "print_streams.h"

namespace {

using namespace print_test;
using print::SleeveKind;

std::string heading() { return sleeve_heading("   7 " + padded("GAMES DISK", 21)); }

// Must give the same text as the lines of numbered_lines(): the name in 12 columns, the date, a
// blank and the remark, padded to 61. For 7 that is "F0007.TXT   01-05-97 about file 0007".
std::string komplete_row(int i) {
  char row[80];
  std::snprintf(row, sizeof row, "F%04d.TXT   01-05-97 about file %04d", i, i);
  return padded(row, 61);
}

// The trailer's texts with their margins (before, after).
struct Placed {
  std::string text;
  // Text and margins together make 94 columns: 15 + 63 + 16 for the rule, just as 16 + 61 + 17 for
  // a Komplete row and 14 + 65 + 15 for a row of names. A text of another width needs other
  // margins, or the panel's edge moves.
  int p, q;
};
// Kept as a list and not as finished lines, because the fold can fall inside the trailer; each
// test then puts every entry on the front or the back.
std::vector<Placed> trailer() {
  const print::DiskText d = sample_disk();
  return {{n('-', 63), 15, 16}, {d.FREE, 15, 9}, {n('-', 63), 15, 16}, {d.RMK, 15, 14}, {d.RMK2, 15, 14}};
}
std::string on_front(const Placed& t) { return line(front(t.text, t.p, t.q)); }
std::string on_back(const Placed& t) { return line(back(t.text, t.p, t.q)); }
std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}
// Both ends are included, and the numbers must lie within 1 to 42 to match the first sleeve's
// front, or start again there on a later sleeve.
std::string komplete_rows_front(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += line(front(komplete_row(i), 16, 17));
  return s;
}
std::string komplete_rows_back(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += line(back(komplete_row(i), 16, 17));
  return s;
}
const std::string kEnd = kSleeveEnd;

// Runs the real layout on `files` numbered lines and flattens the result to the bytes the printer
// would get.
std::string sleeves(SleeveKind kind, int files) {
  return print::bytes_of(print::disk_sleeves(kind, kCodes, sample_disk(), numbered_lines(files)));
}

TEST(SleeveLines, ShapesAreTheirWidth) {
  const print::PanelText rmk{15, padded("REMARK", 65)};
  EXPECT_EQ(print::cut_line(kCodes), std::string("\x1bP\x1bS1\x01\x1b\x0f", 8) + n('-', 119));
  // Without codes each code character is replaced by a blank, while the escape bytes around it
  // stay, so the prefix keeps its eight bytes.
  EXPECT_EQ(print::cut_line(kNoCodes), std::string("\x1b \x1b 1\x01\x1b ", 8) + n('-', 119));
  // heading() opens with a line break, so the search starts at 2 to find the second one; what
  // follows from there is the heading without its cut line.
  EXPECT_EQ(line(print::sleeve_title(kCodes, sample_disk())) + line(print::top_edge()),
            heading().substr(heading().find("\r\n", 2)));
  EXPECT_EQ(print::front_line(rmk), front(padded("REMARK", 65), 15, 14));
  EXPECT_EQ(print::back_line(rmk), back(padded("REMARK", 65), 15, 14));
  // An empty text with no margin gives the plain panel, which is what fills the lines left over.
  EXPECT_EQ(print::front_line({0, {}}), kFrontFiller);
  EXPECT_EQ(print::back_line({0, {}}), kBackFiller);
  EXPECT_EQ(print::fold_line(), kFold);
  EXPECT_EQ(print::bottom_edge(), kBottom);
  // Front lines and the fold are as wide as the 119 dashes of the cut line; the back and its
  // bottom edge are narrower, 108.
  EXPECT_EQ(print::top_edge().size(), 119u);
  EXPECT_EQ(kFrontFiller.size(), 119u);
  EXPECT_EQ(kFold.size(), 119u);
  EXPECT_EQ(kBackFiller.size(), 108u);
  EXPECT_EQ(kBottom.size(), 108u);
  EXPECT_EQ(print::content_line(42, rmk), print::front_line(rmk));
  EXPECT_EQ(print::content_line(44, rmk), print::back_line(rmk));
}

TEST(SleeveLines, RowsOfBothKinds) {
  const std::vector<std::string> lines = {dated_file_line("A.TXT", "1", "01-05-97", "first"), dated_file_line(""),
                                          dated_file_line("C.TXT"), dated_file_line("D.TXT"), dated_file_line("E.TXT"),
                                          dated_file_line("F.TXT"), dated_file_line("G.TXT")};
  // Seven lines at five names a row make two rows. Each name has 13 columns, 65 in all, and a line
  // without a name still takes its place as 13 blanks, so the names after it are not moved up.
  const std::vector<print::PanelText> names = print::sleeve_rows(SleeveKind::FileNames, lines);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].before, 14);
  EXPECT_EQ(names[0].text, "A.TXT        " + blanks(13) + "C.TXT        D.TXT        E.TXT        ");
  EXPECT_EQ(names[1].text, "F.TXT        G.TXT        " + blanks(39));
  // Komplete gives one row for each line, and a line without a name keeps its date in the usual
  // column.
  const std::vector<print::PanelText> files = print::sleeve_rows(SleeveKind::Komplete, lines);
  ASSERT_EQ(files.size(), 7u);
  EXPECT_EQ(files[0].before, 16);
  EXPECT_EQ(files[0].text, padded("A.TXT       01-05-97 first", 61));
  EXPECT_EQ(files[1].text, padded("            01-05-97", 61));
}

TEST(DiskSleeves, NoLines) {
  std::string expected = heading();
  for (const Placed& t : trailer()) expected += on_front(t);
  expected += repeat(line(kFrontFiller), 37) + line(kFold) + repeat(line(kBackFiller), 60) + kEnd;
  EXPECT_EQ(sleeves(SleeveKind::Komplete, 0), expected);
  EXPECT_EQ(sleeves(SleeveKind::FileNames, 0), expected);
}

TEST(DiskSleeves, FortyFilesPutTheFoldInsideTheTrailer) {
  const std::vector<Placed> t = trailer();
  const std::string expected = heading() + komplete_rows_front(1, 40) + on_front(t[0]) + on_front(t[1]) +
                               line(kFold) + on_back(t[2]) + on_back(t[3]) + on_back(t[4]) +
                               repeat(line(kBackFiller), 57) + kEnd;
  EXPECT_EQ(sleeves(SleeveKind::Komplete, 40), expected);
}

TEST(DiskSleeves, FortyTwoFilesFillTheFront) {
  std::string expected = heading() + komplete_rows_front(1, 42) + line(kFold);
  for (const Placed& t : trailer()) expected += on_back(t);
  expected += repeat(line(kBackFiller), 55) + kEnd;
  EXPECT_EQ(sleeves(SleeveKind::Komplete, 42), expected);
}

TEST(DiskSleeves, NinetySevenFilesLeaveRoomForTheTrailer) {
  std::string expected = heading() + komplete_rows_front(1, 42) + line(kFold) + komplete_rows_back(43, 97);
  for (const Placed& t : trailer()) expected += on_back(t);
  expected += kEnd;
  EXPECT_EQ(sleeves(SleeveKind::Komplete, 97), expected);
}

TEST(DiskSleeves, NinetyEightFilesGoOnToASecondSleeve) {
  // With one row more, the five lines kept for the trailer are filled with blanks on the first
  // sleeve, and row 98 moves on instead of using them. The trailer follows it on the second
  // sleeve, where 1 + 5 + 36 make up the front.
  std::string expected = heading() + komplete_rows_front(1, 42) + line(kFold) + komplete_rows_back(43, 97) +
                         repeat(line(kBackFiller), 5) + kEnd;
  expected += heading() + komplete_rows_front(98, 98);
  for (const Placed& t : trailer()) expected += on_front(t);
  expected += repeat(line(kFrontFiller), 36) + line(kFold) + repeat(line(kBackFiller), 60) + kEnd;
  EXPECT_EQ(sleeves(SleeveKind::Komplete, 98), expected);
}

TEST(DiskSleeves, FileNamesSevenFilesMakeTwoRows) {
  std::string expected = heading() +
                         line(front("F0001.TXT    F0002.TXT    F0003.TXT    F0004.TXT    F0005.TXT    ", 14, 15)) +
                         line(front("F0006.TXT    F0007.TXT    " + blanks(39), 14, 15));
  for (const Placed& t : trailer()) expected += on_front(t);
  expected += repeat(line(kFrontFiller), 35) + line(kFold) + repeat(line(kBackFiller), 60) + kEnd;
  EXPECT_EQ(sleeves(SleeveKind::FileNames, 7), expected);
}

// Every sleeve is whole (heading, 104 content lines, form feed) and every
// file is on one, once, in order, however many there are.
TEST(DiskSleeves, EveryFileOnceOnWholeSleeves) {
  for (SleeveKind kind : {SleeveKind::Komplete, SleeveKind::FileNames}) {
    // The counts lie around the limits: 97 and 194 rows for Komplete, and 485 files for FileNames,
    // which is 97 rows of five. 486 starts a 98th row and so a second sleeve.
    for (int files : {0, 1, 96, 97, 98, 194, 195, 485, 486, 1000}) {
      const std::string stream = sleeves(kind, files);
      // The number is read from the four digits before each ".TXT", so lost, repeated and
      // misplaced files all show up as a different list.
      std::vector<int> printed;
      for (size_t at = stream.find(".TXT"); at != std::string::npos; at = stream.find(".TXT", at + 1))
        printed.push_back(std::stoi(stream.substr(at - 4, 4)));
      std::vector<int> expected;
      for (int i = 1; i <= files; ++i) expected.push_back(i);
      ASSERT_EQ(printed, expected) << files;

      size_t sleeve_count = 0;
      for (size_t at = 0; (at = stream.find('\f', at)) != std::string::npos; ++at) ++sleeve_count;
      // Both divisions round up: 486 names make (486 + 4) / 5 = 98 rows, and (98 + 96) / 97 = 2
      // sleeves. No rows at all still give one sleeve.
      const size_t rows = kind == SleeveKind::Komplete ? files : (files + 4) / 5;
      EXPECT_EQ(sleeve_count, rows == 0 ? 1 : (rows + 96) / 97) << files;
      // Each sleeve: cut line, title, top edge, 104 content lines.
      const std::vector<std::string> lines = lines_of(stream);
      EXPECT_EQ(lines.size(), sleeve_count * 107) << files;
      EXPECT_EQ(stream.back(), '\f');
      const size_t free_at = stream.find(sample_disk().FREE);
      EXPECT_EQ(free_at, stream.rfind(sample_disk().FREE)) << "the trailer once";
      EXPECT_GT(free_at, stream.rfind("\x1b@")) << "the trailer on the last sleeve";
    }
  }
}

TEST(DiskSleeves, ChecksAroundTheLines) {
  const print::PrintedLines lines = print::disk_sleeves(SleeveKind::Komplete, kCodes, sample_disk(), numbered_lines(42));
  // Heading (3 lines), 42 rows, the fold, 5 trailer lines, 55 fillers, the
  // bottom edge, the form feed.
  ASSERT_EQ(lines.size(), 108u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool entry = i >= 3 && i != 45 && i != 107;
    EXPECT_EQ(lines[i].checks.esc_before, entry) << i;
    EXPECT_EQ(lines[i].checks.pause_after, entry) << i;
    EXPECT_FALSE(lines[i].checks.esc_after) << i;
  }
  EXPECT_EQ(lines[45].text, kFold);
  EXPECT_TRUE(lines[107].form_feed);
}

TEST(Finids, ClosesFromAnyLine) {
  // From line 42: the rule at 42, the fold, the rest on the back.
  const std::vector<Placed> t = trailer();
  // One trailer line before the fold and four after it leave 60 - 4 = 56 fillers.
  std::string expected = on_front(t[0]) + line(kFold) + on_back(t[1]) + on_back(t[2]) + on_back(t[3]) +
                         on_back(t[4]) + repeat(line(kBackFiller), 56) + kEnd;
  EXPECT_EQ(print::bytes_of(print::FINIDS(sample_disk(), 42)), expected);
  // Without the trailer: fillers only.
  EXPECT_EQ(print::bytes_of(print::FINIDS(sample_disk(), 99, false)), repeat(line(kBackFiller), 5) + kEnd);
  EXPECT_EQ(print::bytes_of(print::FINIDS(sample_disk(), 99)),
            on_back(t[0]) + on_back(t[1]) + on_back(t[2]) + on_back(t[3]) + on_back(t[4]) + kEnd);
}

}  // namespace
