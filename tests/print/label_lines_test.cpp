/*
 * Compares the printer lines built for disk labels, Quik labels and alignment samples, byte for
 * byte, with streams written out by hand. A kind number goes through label_kind to a content and a
 * size; disk_labels and quik_label turn these and a disk into PrintedLines, and bytes_of flattens
 * them to the string compared. Expected text is joined from small helpers, so every width and
 * count of empty lines below is part of the layout being pinned. No printer or console takes part:
 * the Esc and pause checks are read as flags on the lines.
 */
#include "print/label_lines.h"

#include <gtest/gtest.h>

#include "print_streams.h"

namespace {

using namespace print_test;
using print::LabelContent;
using print::LabelKind;
using print::LabelSize;

// Four characters of number, a blank and the title padded to 21: 26 in all.
const std::string kHeading = "   7 " + padded("GAMES DISK", 21);

// Gives a bare row without a line end, so callers can put blanks before it. names(71, 1) is
// "F0071.TXT" and four blanks, 13 characters.
std::string names(int first, int count, int width = 13) {
  std::string row;
  for (int i = first; i < first + count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.TXT", i);
    row += padded(name, width);
  }
  return row;
}

// The large label takes FREE and both remarks uncut; the smaller sizes cut them and need their own
// text.
std::string large_trailer() {
  const print::DiskText d = sample_disk();
  return line(n('-', 65)) + line(d.FREE) + line(n('-', 65)) + line(d.RMK) + line(d.RMK2);
}

// Dereferences label_kind unchecked, so the kind must be one the table knows.
std::string labels(int kind, int files) {
  return print::bytes_of(
      print::disk_labels(*print::label_kind(kind), kCodes, sample_disk(), numbered_lines(files)));
}

// The numbers run by content first, then by size: with k = PR - 4, k / 3 picks the content and k %
// 3 the size. PR 8 gives 4, so 1 and 1: Descriptions, Medium.
TEST(LabelKinds, NineKindsInThreeSizes) {
  struct Case {
    int PR;
    LabelContent content;
    LabelSize size;
  } cases[] = {{4, LabelContent::Names, LabelSize::Large},         {5, LabelContent::Names, LabelSize::Medium},
               {6, LabelContent::Names, LabelSize::Small},         {7, LabelContent::Descriptions, LabelSize::Large},
               {8, LabelContent::Descriptions, LabelSize::Medium}, {9, LabelContent::Descriptions, LabelSize::Small},
               {10, LabelContent::Quik, LabelSize::Large},         {11, LabelContent::Quik, LabelSize::Medium},
               {12, LabelContent::Quik, LabelSize::Small}};
  for (const Case& c : cases) {
    // ASSERT leaves the test here on an unknown kind, before the next two lines dereference an
    // empty result.
    ASSERT_TRUE(print::label_kind(c.PR)) << c.PR;
    EXPECT_EQ(print::label_kind(c.PR)->content, c.content) << c.PR;
    EXPECT_EQ(print::label_kind(c.PR)->size, c.size) << c.PR;
  }
  // 3 and 13 are the neighbours of the range 4 to 12.
  EXPECT_FALSE(print::label_kind(3));
  EXPECT_FALSE(print::label_kind(13));
  EXPECT_FALSE(print::label_kind(0));
}

TEST(LabelLines, HeaderLinesSendTheFirstCharacterOfEachCode) {
  EXPECT_EQ(print::label_header(kCodes, "TEXT"), label_header("TEXT"));
  EXPECT_EQ(print::quik_header(kCodes, "TEXT"), quik_header("TEXT"));
  // Codes not set go out as blanks in their places.
  EXPECT_EQ(print::label_header(kNoCodes, "T"), std::string("\x1b@\x1b \x06\x1b \x1b \x01T\x1b \x00\x1b \x1b 1\x01\x1b ", 22));
  // The length is given because the text holds a zero byte; built from the bare literal, the
  // string would end after ten characters.
  EXPECT_EQ(print::quik_header(kNoCodes, "T"), std::string("\x1b@\x1b \x1b \x01T\x1b \x00\x1b \x1b ", 15));
  // A short number is filled up to 4 characters and the title to 21, so the title starts in the
  // same column on every label.
  EXPECT_EQ(print::disk_heading_text({"12", "A TITLE", "", "", ""}), "12   A TITLE              ");
}

TEST(LabelLines, RowsAreCutFromTheFileLine) {
  const std::string L1 = dated_file_line("README.TXT", "12,345", "01-05-97", "Read me first, then the manual pages");
  // Large rows are name 12, date 8, a blank and 40 of the description, 61 in all; medium rows are
  // 13 + 29 = 42; small rows are 13 + 40 = 53. Only the large row carries the date.
  EXPECT_EQ(print::description_row(L1, LabelSize::Large),
            "README.TXT  01-05-97 Read me first, then the manual pages    ");
  EXPECT_EQ(print::description_row(L1, LabelSize::Medium), "README.TXT   Read me first, then the manua");
  EXPECT_EQ(print::description_row(L1, LabelSize::Small),
            "README.TXT   Read me first, then the manual pages    ");
  // A cut line reads as blanks.
  EXPECT_EQ(print::description_row("SHORT", LabelSize::Medium), padded("SHORT", 42));

  // Seven lines at three a row: the first row keeps a gap for its second place, places four to six
  // are all empty and drop out, and the last row is 13 characters long, not filled up to 39.
  const std::vector<std::string> lines = {dated_file_line("A.TXT"), dated_file_line(""), dated_file_line("C.TXT"),
                                          dated_file_line(""),      dated_file_line(""), dated_file_line(""),
                                          dated_file_line("G.TXT")};
  // A line beginning with a blank keeps its place empty; a row of such
  // places is not a row; the last row ends with the last line.
  EXPECT_EQ(print::name_rows(lines, 3),
            (std::vector<std::string>{"A.TXT        " + blanks(13) + "C.TXT        ", "G.TXT        "}));
  EXPECT_EQ(print::name_rows({}, 5), std::vector<std::string>{});
}

TEST(LabelLines, TrailersBySize) {
  const print::DiskText d = sample_disk();
  // Only medium needs six lines, as FREE takes two there: 29 characters, then the next 40. Small
  // keeps the first 52 characters of FREE, and the remarks are cut to the width of the rule.
  EXPECT_EQ(print::label_trailer(d, LabelSize::Large),
            (std::vector<std::string>{n('-', 65), d.FREE, n('-', 65), d.RMK, d.RMK2}));
  // The medium label splits FREE after its 29th character.
  EXPECT_EQ(print::label_trailer(d, LabelSize::Medium),
            (std::vector<std::string>{n('-', 41), "123,456 BYTES IN 70 FILES WIT", "H 1,234,567 BYTES FREE ON THIS DISK XY  ",
                                      n('-', 41), "first remark line, about the games on thi", padded("second remark line", 41)}));
  EXPECT_EQ(print::label_trailer(d, LabelSize::Small),
            (std::vector<std::string>{n('-', 52), "123,456 BYTES IN 70 FILES WITH 1,234,567 BYTES FREE ", n('-', 52),
                                      "first remark line, about the games on this disk and ", padded("second remark line", 52)}));
}

TEST(DiskLabels, LargeNamesSeventyFilesPutTheTrailerOnTheNextLabel) {
  // Header, rule and 14 rows of 5 make 16 lines, and the two empty ones fill the label's 18. The
  // trailer then has a label of its own, 5 + 13 lines, which starts without header or rule.
  std::string expected = line(label_header(kHeading)) + line(n('_', 65));
  for (int r = 0; r < 14; ++r) expected += line(names(1 + 5 * r, 5));
  expected += empty_lines(2) + large_trailer() + empty_lines(13);
  EXPECT_EQ(labels(4, 70), expected);
}

TEST(DiskLabels, LargeNamesSeventyOneFilesContinueWithOneName) {
  std::string expected = line(label_header(kHeading)) + line(n('_', 65));
  for (int r = 0; r < 14; ++r) expected += line(names(1 + 5 * r, 5));
  // The 71st name takes the continuation's first line, so one empty line fewer follows the
  // trailer: 1 + 5 + 12 = 18.
  expected += empty_lines(2) + line(names(71, 1)) + large_trailer() + empty_lines(12);
  EXPECT_EQ(labels(4, 71), expected);
}

TEST(DiskLabels, LargeDescriptionsTwelveFilesSplitTheTrailer) {
  const print::DiskText d = sample_disk();
  std::string expected = line(label_header(kHeading)) + line(n('_', 65));
  for (int i = 1; i <= 12; ++i) {
    char row[80];
    std::snprintf(row, sizeof row, "F%04d.TXT   01-05-97 about file %04d", i, i);
    expected += line(padded(row, 61));
  }
  // After 2 + 12 lines only two more may be used before the label's last two, so the trailer
  // breaks after FREE. Its other three lines open the next label, and 15 empty ones fill it.
  expected += line(n('-', 65)) + line(d.FREE) + empty_lines(2);
  expected += line(n('-', 65)) + line(d.RMK) + line(d.RMK2) + empty_lines(15);
  EXPECT_EQ(labels(7, 12), expected);
}

TEST(DiskLabels, ADiskWithoutLinesGetsHeaderRuleAndTrailer) {
  const print::DiskText d = sample_disk();
  // With no rows the trailer follows the heading rule directly. The fill brings each size to its
  // full length: 7 + 11 = 18 for large, 8 + 16 = 24 for medium, 7 + 5 = 12 for small. Names and
  // descriptions differ only in their rows, so both kinds of a size must give the same stream.
  const std::string large = line(label_header(kHeading)) + line(n('_', 65)) + large_trailer() + empty_lines(11);
  const std::string medium = line(label_header(kHeading)) + line(n('_', 41)) + line(n('-', 41)) +
                             line("123,456 BYTES IN 70 FILES WIT") + line("H 1,234,567 BYTES FREE ON THIS DISK XY  ") +
                             line(n('-', 41)) + line("first remark line, about the games on thi") +
                             line(padded("second remark line", 41)) + empty_lines(16);
  const std::string small = line(label_header(kHeading)) + line(n('_', 52)) + line(n('-', 52)) +
                            line("123,456 BYTES IN 70 FILES WITH 1,234,567 BYTES FREE ") + line(n('-', 52)) +
                            line("first remark line, about the games on this disk and ") +
                            line(padded("second remark line", 52)) + empty_lines(5);
  EXPECT_EQ(labels(4, 0), large);
  EXPECT_EQ(labels(7, 0), large);
  EXPECT_EQ(labels(5, 0), medium);
  EXPECT_EQ(labels(8, 0), medium);
  EXPECT_EQ(labels(6, 0), small);
  EXPECT_EQ(labels(9, 0), small);
}

TEST(DiskLabels, MediumNamesStartOneBlankInAndTwoOnAContinuationsLastLine) {
  // 20 rows of 3 on the first label, 22 on the continuation, 1 name on a
  // third label with the trailer after it.
  std::string expected = line(label_header(kHeading)) + line(n('_', 41));
  // Number of the next name to print, carried across the three labels.
  int next = 1;
  for (int r = 0; r < 20; ++r, next += 3) expected += line(" " + names(next, 3));
  expected += empty_lines(2);
  for (int r = 0; r < 21; ++r, next += 3) expected += line(" " + names(next, 3));
  // The continuation's 22nd row, names 124 to 126, is the one with two leading blanks.
  expected += line("  " + names(next, 3)) + empty_lines(2);
  next += 3;
  expected += line(" " + names(next, 1)) + line(n('-', 41)) + line("123,456 BYTES IN 70 FILES WIT") +
              line("H 1,234,567 BYTES FREE ON THIS DISK XY  ") + line(n('-', 41)) +
              line("first remark line, about the games on thi") + line(padded("second remark line", 41)) +
              empty_lines(17);
  // Checks the expected text itself: 60 + 66 names are used up, leaving number 127 for the third
  // label.
  EXPECT_EQ(next, 127);
  EXPECT_EQ(labels(5, 127), expected);
}

TEST(DiskLabels, SmallDescriptionsOneFile) {
  // The row is 53 characters wide, one more than the rule. 2 + 1 + 5 lines and 4 empty ones make
  // 12.
  const std::string expected =
      line(label_header(kHeading)) + line(n('_', 52)) + line(padded("F0001.TXT    about file 0001", 53)) +
      line(n('-', 52)) + line("123,456 BYTES IN 70 FILES WITH 1,234,567 BYTES FREE ") + line(n('-', 52)) +
      line("first remark line, about the games on this disk and ") + line(padded("second remark line", 52)) +
      empty_lines(4);
  EXPECT_EQ(labels(9, 1), expected);
}

// Whatever the number of files: every name once, in order, no row on a
// label's last two lines, and the disk's labels end on a label's last line.
TEST(DiskLabels, EveryNameOnceAndEveryLabelWholeForAnyNumberOfFiles) {
  // Kinds 10 to 12 are Quik labels, which list no files.
  for (int kind = 4; kind <= 9; ++kind) {
    const int L = print::label_geometry(print::label_kind(kind)->size).lines;
    for (int files = 0; files <= 260; ++files) {
      const std::string stream = labels(kind, files);
      const std::vector<std::string> lines = lines_of(stream);
      ASSERT_EQ(lines.size() % L, 0u) << kind << " " << files;
      std::vector<int> printed;
      // Reads the four digits before each ".TXT", so "F0123.TXT" gives 123. This needs the disk's
      // texts and the descriptions to hold no ".TXT" of their own.
      for (size_t at = stream.find(".TXT"); at != std::string::npos; at = stream.find(".TXT", at + 1))
        printed.push_back(std::stoi(stream.substr(at - 4, 4)));
      std::vector<int> expected;
      for (int i = 1; i <= files; ++i) expected.push_back(i);
      ASSERT_EQ(printed, expected) << kind << " " << files;
      for (size_t i = 0; i < lines.size(); ++i) {
        // With 18 lines a label, i % L of 16 and 17 are the last two. They must be empty whatever
        // would fall there, trailer lines as well as rows.
        if (static_cast<int>(i % L) >= L - 2) {
          ASSERT_EQ(lines[i], "") << kind << " " << files << " line " << i;
        }
      }
    }
  }
}

TEST(DiskLabels, RowsAreEntriesAndTrailerLinesAreFollowedByBothChecks) {
  const print::PrintedLines lines =
      print::disk_labels(*print::label_kind(6), kCodes, sample_disk(), numbered_lines(5));
  // Header, rule, two rows, five trailer lines, three to fill the label.
  ASSERT_EQ(lines.size(), 12u);
  // Rows look for Esc before they print, trailer lines after; both look for a pause afterwards.
  // Header, rule and filling lines carry no check, so a run cannot be stopped on them.
  for (size_t i = 0; i < lines.size(); ++i) {
    const print::Checks c = lines[i].checks;
    const bool row = i == 2 || i == 3, trailer = i >= 4 && i <= 8;
    EXPECT_EQ(c.esc_before, row) << i;
    EXPECT_EQ(c.pause_after, row || trailer) << i;
    EXPECT_EQ(c.esc_after, trailer) << i;
  }
}

TEST(QuikLabels, RemarksWholeOnEverySize) {
  const print::DiskText d = sample_disk();
  // The remarks go out uncut even where the rule is only 41 or 52 wide. Each label is half as long
  // as a file label of its size: 9, 12 and 6 lines against 18, 24 and 12.
  const std::string large = line(quik_header(kHeading)) + line(n('_', 65)) + line(d.RMK) + line(d.RMK2) +
                            line(n('-', 65)) + empty_lines(3) + line("\x12");
  const std::string medium = line(quik_header(kHeading)) + line(n('_', 41)) + line(d.RMK) + line(d.RMK2) +
                             line(n('-', 41)) + empty_lines(6) + line("\x12");
  const std::string small =
      line(quik_header(kHeading)) + line(n('_', 52)) + line(d.RMK) + line(d.RMK2) + line(n('-', 52)) + line("\x12");
  EXPECT_EQ(print::bytes_of(print::quik_label(LabelSize::Large, kCodes, d)), large);
  EXPECT_EQ(print::bytes_of(print::quik_label(LabelSize::Medium, kCodes, d)), medium);
  EXPECT_EQ(print::bytes_of(print::quik_label(LabelSize::Small, kCodes, d)), small);
  EXPECT_EQ(lines_of(large).size(), 9u);
  EXPECT_EQ(lines_of(medium).size(), 12u);
  EXPECT_EQ(lines_of(small).size(), 6u);

  // One entry: Esc before the header, the pause after the last line.
  const print::PrintedLines label = print::quik_label(LabelSize::Small, kCodes, d);
  EXPECT_TRUE(label.front().checks.esc_before);
  EXPECT_TRUE(label.back().checks.pause_after);
  // The lines between carry neither flag, so a Quik label once begun is printed to its end.
  // Written as i + 1 < size() because size() - 1 would wrap round on an empty label.
  for (size_t i = 1; i + 1 < label.size(); ++i) EXPECT_FALSE(label[i].checks.esc_before || label[i].checks.pause_after);
}

std::string rows(int count, const std::string& text) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line(text);
  return s;
}

TEST(AlignmentSamples, EachKindExactlyOneLabelLong) {
  // Each piece is 13 characters, so five fill the large rule of 65 and four the small one of 52.
  // Three give 39, which leaves room for the leading blank within the medium 41.
  const std::string F = "FILENAME.EXT ", D = "SUBDIR  <DIR>", U = "VOSKUSEINFO  ", R = "REMARKREMARK ";
  // The sample title is shorter on medium labels, and one character shorter on large descriptions
  // than on large names.
  const std::string t21 = "1234 " + n('X', 21), t20 = "1234 " + n('X', 20), t15 = "1234 " + n('X', 15);
  auto times = [](const std::string& s, int k) {
    std::string out;
    for (int i = 0; i < k; ++i) out += s;
    return out;
  };
  // Opens a names or descriptions sample. Quik samples have another header and are written out in
  // the table.
  auto body = [&](const std::string& title, int width, const std::string& rows_text) {
    return line(label_header(title)) + line(n('_', width)) + rows_text;
  };
  auto ending = line("") + line("\x12");
  // The line count is given by hand beside the text, as a second check on it. Kind 4: 2 + 9 rows +
  // 5 trailer lines + 2 of ending = 18. Medium differs by kind: 14 rows and two VOSKUSEINFO lines
  // for names, 15 rows and one for descriptions, 24 lines either way.
  struct Case {
    int kind;
    std::string expected;
    size_t lines;
  } cases[] = {
      {4,
       body(t21, 65, rows(9, times(F, 4) + D)) + line(n('-', 65)) + line(times(U, 5)) + line(n('-', 65)) +
           rows(2, times(R, 5)) + ending,
       18},
      {5,
       body(t15, 41, rows(14, " " + times(F, 2) + D)) + line(n('-', 41)) + rows(2, " " + times(U, 3)) +
           line(n('-', 41)) + rows(2, " " + times(R, 3)) + ending,
       24},
      {6,
       body(t21, 52, rows(3, times(F, 3) + D)) + line(n('-', 52)) + line(times(U, 4)) + line(n('-', 52)) +
           rows(2, times(R, 4)) + ending,
       12},
      {7,
       body(t20, 65, rows(9, F + "XXXXXXXXXXXXXXXXXXX  DESCRIPTION  XXXXXXXXXXXXXXXXXX")) + line(n('-', 65)) +
           line(times(U, 5)) + line(n('-', 65)) + rows(2, times(R, 5)) + ending,
       18},
      {8,
       body(t15, 41, rows(15, " " + F + "XXXXXXXX DESCRIPTION XXXXXX")) + line(n('-', 41)) + line(times(U, 3)) +
           line(n('-', 41)) + rows(2, " " + times(R, 3)) + ending,
       24},
      {9,
       body(t21, 52, rows(3, F + "XXXXXXXXXXXXXX DESCRIPTION XXXXXXXXXXXX")) + line(n('-', 52)) +
           line(times(U, 4)) + line(n('-', 52)) + rows(2, times(R, 4)) + ending,
       12},
      {10,
       line(quik_header(t21)) + line(n('_', 65)) + rows(2, times(R, 5)) + line(n('-', 65)) + empty_lines(3) +
           line("\x12"),
       9},
      {11,
       line(quik_header(t15)) + line(n('_', 41)) + rows(2, " " + times(R, 3)) + line(n('-', 41)) + empty_lines(6) +
           line("\x12"),
       12},
      {12, line(quik_header(t21)) + line(n('_', 52)) + rows(2, times(R, 4)) + line(n('-', 52)) + line("\x12"), 6},
  };
  for (const Case& c : cases) {
    const std::string sample = print::bytes_of(print::alignment_sample(c.kind, kCodes));
    EXPECT_EQ(sample, c.expected) << c.kind;
    EXPECT_EQ(lines_of(sample).size(), c.lines) << c.kind;
  }
  // An unknown kind gives no lines at all, so nothing would be sent for it.
  EXPECT_TRUE(print::alignment_sample(3, kCodes).empty());
  EXPECT_TRUE(print::alignment_sample(13, kCodes).empty());
}

}  // namespace
