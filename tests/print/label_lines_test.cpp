/*
 * Checks the label builders by themselves, with no screen, printer or catalogue tables. A disk's
 * text, the printer codes and its file lines go in; the printed lines that come out are turned
 * into bytes and compared with literal strings or golden files. The first tests pin the pieces
 * (kind table, header, rows, trailer), the later ones whole labels, where rows, trailer and
 * filling must add up to full labels. Some also look at the checks for Esc and pause that the
 * lines carry.
 */
#include "print/label_lines.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "label_catalogue.h"
#include "sample_disk.h"
#include "support/printed_bytes.h"

namespace {

using namespace print_test;
using print::LabelContent;
using print::LabelKind;
using print::LabelSize;

// The result of label_kind is dereferenced unchecked, so `kind` must be in its table; the tests
// here pass 4 to 9.
std::string labels(int kind, int files) {
  return testing_support::bytes_of(
      print::disk_labels(*print::label_kind(kind), kCodes, sample_disk(), numbered_lines(files)));
}

// Numbers run by content, then by size: 8 is 4 + 3 + 1, the second content in the second size. The
// neighbours of the range, 3 and 13, must give no kind.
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
    // ASSERT, because the next two lines dereference the result.
    ASSERT_TRUE(print::label_kind(c.PR)) << c.PR;
    EXPECT_EQ(print::label_kind(c.PR)->content, c.content) << c.PR;
    EXPECT_EQ(print::label_kind(c.PR)->size, c.size) << c.PR;
  }
  EXPECT_FALSE(print::label_kind(3));
  EXPECT_FALSE(print::label_kind(13));
  EXPECT_FALSE(print::label_kind(0));
}

TEST(LabelLines, HeaderLinesSendTheFirstCharacterOfEachCode) {
  // The length is given because the literal holds a zero byte that would end it early. The literal
  // is split before A, a hex digit that would otherwise join the escape in front of it.
  EXPECT_EQ(print::label_header(kCodes, "TEXT"),
            std::string("\x1b@\x1b" "A\x06\x1b\x0f\x1bW\x01TEXT\x1bW\x00\x1bP\x1bS1\x01\x1b\x0f", 25));
  // Seven bytes shorter than the label header: the A sequence (3 bytes) and the S sequence (4) are
  // left out.
  EXPECT_EQ(print::quik_header(kCodes, "TEXT"), std::string("\x1b@\x1b\x0f\x1bW\x01TEXT\x1bW\x00\x1bP\x1b\x0f", 18));
  // Codes not set go out as blanks in their places.
  EXPECT_EQ(print::label_header(kNoCodes, "T"), std::string("\x1b@\x1b \x06\x1b \x1b \x01T\x1b \x00\x1b \x1b 1\x01\x1b ", 22));
  EXPECT_EQ(print::quik_header(kNoCodes, "T"), std::string("\x1b@\x1b \x1b \x01T\x1b \x00\x1b \x1b ", 15));
  // The number padded to 4, a blank, the title padded to 21.
  EXPECT_EQ(print::disk_heading_text({"12", "A TITLE", "", "", ""}), "12   A TITLE              ");
}

TEST(LabelLines, RowsAreCutFromTheFileLine) {
  const std::string L1 = dated_file_line("README.TXT", "12,345", "01-05-97", "Read me first, then the manual pages");
  EXPECT_EQ(print::description_row(L1, LabelSize::Large),
            "README.TXT  01-05-97 Read me first, then the manual pages    ");
  // Name (12), a blank and 29 of the description's 40 characters make 42; the small row keeps all
  // 40 and makes 53. Only the large row has the date, and none has the size.
  EXPECT_EQ(print::description_row(L1, LabelSize::Medium), "README.TXT   Read me first, then the manua");
  EXPECT_EQ(print::description_row(L1, LabelSize::Small),
            "README.TXT   Read me first, then the manual pages    ");
  // A cut line reads as blanks.
  EXPECT_EQ(print::description_row("SHORT", LabelSize::Medium), padded("SHORT", 42));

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
  // Large passes the texts through as they are. Medium cuts remarks at 41 and needs six lines for
  // its split summary; small cuts summary and remarks at 52, so the summary loses what follows
  // FREE.
  const print::DiskText d = sample_disk();
  EXPECT_EQ(print::label_trailer(d, LabelSize::Large),
            (std::vector<std::string>{n('-', 65), d.space_summary, n('-', 65), d.remark, d.second_remark}));
  // The medium label splits FREE after its 29th character.
  EXPECT_EQ(print::label_trailer(d, LabelSize::Medium),
            (std::vector<std::string>{n('-', 41), "123,456 BYTES IN 70 FILES WIT", "H 1,234,567 BYTES FREE ON THIS DISK XY  ",
                                      n('-', 41), "first remark line, about the games on thi", padded("second remark line", 41)}));
  EXPECT_EQ(print::label_trailer(d, LabelSize::Small),
            (std::vector<std::string>{n('-', 52), "123,456 BYTES IN 70 FILES WITH 1,234,567 BYTES FREE ", n('-', 52),
                                      "first remark line, about the games on this disk and ", padded("second remark line", 52)}));
}

// Of 18 lines, header, rule and the two kept empty at the end leave 14 rows of 5 names: 70 files
// fill them exactly, with no line left for the trailer.
TEST(DiskLabels, LargeNamesSeventyFilesPutTheTrailerOnTheNextLabel) {
  EXPECT_TRUE(same_stream(labels(4, 70), golden("labels/names_large_70_files")));
}

// One file past the 70 that fit, so a fifteenth row has to open the continuation.
TEST(DiskLabels, LargeNamesSeventyOneFilesContinueWithOneName) {
  EXPECT_TRUE(same_stream(labels(4, 71), golden("labels/names_large_71_files")));
}

// Header, rule and 12 rows take 14 lines; above the two empty last lines there is room for just
// two of the five trailer lines.
TEST(DiskLabels, LargeDescriptionsTwelveFilesSplitTheTrailer) {
  EXPECT_TRUE(same_stream(labels(7, 12), golden("labels/descriptions_large_12_files")));
}

// Without rows the content makes no difference, so names and descriptions share one golden file
// for each size.
TEST(DiskLabels, ADiskWithoutLinesGetsHeaderRuleAndTrailer) {
  EXPECT_TRUE(same_stream(labels(4, 0), golden("labels/no_lines_large")));
  EXPECT_TRUE(same_stream(labels(7, 0), golden("labels/no_lines_large")));
  EXPECT_TRUE(same_stream(labels(5, 0), golden("labels/no_lines_medium")));
  EXPECT_TRUE(same_stream(labels(8, 0), golden("labels/no_lines_medium")));
  EXPECT_TRUE(same_stream(labels(6, 0), golden("labels/no_lines_small")));
  EXPECT_TRUE(same_stream(labels(9, 0), golden("labels/no_lines_small")));
}

// 127 is 60 + 66 + 1: the continuation has no header and rule, which gives it two rows more than
// the first label.
TEST(DiskLabels, MediumNamesStartOneBlankInAndTwoOnAContinuationsLastLine) {
  // 20 rows of 3 on the first label, 22 on the continuation, 1 name on a
  // third label with the trailer after it.
  EXPECT_TRUE(same_stream(labels(5, 127), golden("labels/names_medium_127_files")));
}

TEST(DiskLabels, SmallDescriptionsOneFile) {
  EXPECT_TRUE(same_stream(labels(9, 1), golden("labels/descriptions_small_1_file")));
}

// Whatever the number of files: every name once, in order, no row on a
// label's last two lines, and the disk's labels end on a label's last line.
TEST(DiskLabels, EveryNameOnceAndEveryLabelWholeForAnyNumberOfFiles) {
  // Lines a label: large 18, medium 24, small 12.
  const int lines_a_label[] = {18, 24, 12, 18, 24, 12};
  // Up to 260 files takes every kind past its first label and through each way a last row can be
  // filled.
  for (int kind = 4; kind <= 9; ++kind) {
    const int L = lines_a_label[kind - 4];
    for (int files = 0; files <= 260; ++files) {
      const std::string stream = labels(kind, files);
      const std::vector<std::string> lines = lines_of(stream);
      ASSERT_EQ(lines.size() % L, 0u) << kind << " " << files;
      std::vector<int> printed;
      // Reads the file numbers back from the stream: the four characters before each ".TXT" must
      // be digits, and no header or remark may contain ".TXT".
      for (size_t at = stream.find(".TXT"); at != std::string::npos; at = stream.find(".TXT", at + 1))
        printed.push_back(std::stoi(stream.substr(at - 4, 4)));
      std::vector<int> expected;
      for (int i = 1; i <= files; ++i) expected.push_back(i);
      // Comparing the whole list catches a name that is missing, doubled or out of order.
      ASSERT_EQ(printed, expected) << kind << " " << files;
      for (size_t i = 0; i < lines.size(); ++i) {
        // For 18 lines these are indexes 16 and 17; trailer lines are kept off them as well as
        // rows.
        if (static_cast<int>(i % L) >= L - 2) {
          ASSERT_EQ(lines[i], "") << kind << " " << files << " line " << i;
        }
      }
    }
  }
}

// Esc is looked for before a row but after a trailer line, while a pause comes after either.
// Header, rule and filling carry no check. Five names, four to a row, make the two rows at indexes
// 2 and 3.
TEST(DiskLabels, RowsAreEntriesAndTrailerLinesAreFollowedByBothChecks) {
  const print::PrintedLines lines =
      print::disk_labels(*print::label_kind(6), kCodes, sample_disk(), numbered_lines(5));
  // Header, rule, two rows, five trailer lines, three to fill the label.
  ASSERT_EQ(lines.size(), 12u);
  for (size_t i = 0; i < lines.size(); ++i) {
    const print::Checks c = lines[i].checks;
    const bool row = i == 2 || i == 3, trailer = i >= 4 && i <= 8;
    EXPECT_EQ(c.esc_before, row) << i;
    EXPECT_EQ(c.pause_after, row || trailer) << i;
    EXPECT_EQ(c.esc_after, trailer) << i;
  }
}

TEST(QuikLabels, RemarksWholeOnEverySize) {
  // Disk 1 of the label catalogue: its label opens the run's stream.
  const print::DiskText one{kOne.TNUM, kOne.TITLE, kOne.FREE, kOne.RMK, kOne.RMK2};
  struct Case {
    LabelSize size;
    const char* run;
    size_t lines;
  } cases[] = {{LabelSize::Large, "labels/quik_large", 9},
               {LabelSize::Medium, "labels/quik_medium", 12},
               {LabelSize::Small, "labels/quik_small", 6}};
  for (const Case& c : cases) {
    const print::PrintedLines label = print::quik_label(c.size, kCodes, one);
    EXPECT_TRUE(same_stream(testing_support::bytes_of(label), golden_head(c.run, c.lines))) << c.run;
    // One entry: Esc before the header, the pause after the last line.
    ASSERT_EQ(label.size(), c.lines);
    EXPECT_TRUE(label.front().checks.esc_before);
    EXPECT_TRUE(label.back().checks.pause_after);
    // Written as i + 1 < size so that the unsigned size is never decremented; first and last line
    // are left to the checks above.
    for (size_t i = 1; i + 1 < label.size(); ++i)
      EXPECT_FALSE(label[i].checks.esc_before || label[i].checks.pause_after);
  }
}

// A sample as long as one label leaves the paper at the same place on the next label, so it can be
// repeated before the run.
TEST(AlignmentSamples, EachKindExactlyOneLabelLong) {
  struct Case {
    int kind;
    const char* golden;
    size_t lines;
  } cases[] = {
      {4, "samples/names_large", 18},        {5, "samples/names_medium", 24},
      {6, "samples/names_small", 12},        {7, "samples/descriptions_large", 18},
      {8, "samples/descriptions_medium", 24}, {9, "samples/descriptions_small", 12},
      {10, "samples/quik_large", 9},         {11, "samples/quik_medium", 12},
      {12, "samples/quik_small", 6},
  };
  for (const Case& c : cases) {
    const std::string sample = testing_support::bytes_of(print::alignment_sample(c.kind, kCodes));
    EXPECT_TRUE(same_stream(sample, golden(c.golden))) << c.kind;
    EXPECT_EQ(lines_of(sample).size(), c.lines) << c.kind;
  }
  EXPECT_TRUE(print::alignment_sample(3, kCodes).empty());
  EXPECT_TRUE(print::alignment_sample(13, kCodes).empty());
}

}  // namespace
