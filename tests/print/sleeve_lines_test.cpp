#include "print/sleeve_lines.h"

#include <gtest/gtest.h>

#include "golden.h"
#include "sample_disk.h"
#include "support/printed_bytes.h"

namespace {

using namespace print_test;
using print::SleeveKind;

std::string sleeves(SleeveKind kind, int files) {
  return testing_support::bytes_of(print::disk_sleeves(kind, kCodes, sample_disk(), numbered_lines(files)));
}

// A sleeve's line `content` (1 to 104) in a golden file, after the cut
// line, the title line and the top edge.
std::string content_line_of(const char* name, int content) { return golden_line(name, 2 + content); }

TEST(SleeveLines, ShapesAreTheirWidth) {
  const char* forty = "sleeves/komplete_40_files";  // RMK on back line 45
  const char* seven = "sleeves/file_names_7_files";  // RMK on front line 6, fillers from 8
  const print::PanelText rmk{15, sample_disk().remark};
  EXPECT_EQ(print::cut_line(kCodes), golden_line(forty, 0));
  EXPECT_EQ(print::cut_line(kNoCodes), std::string("\x1b \x1b 1\x01\x1b ", 8) + n('-', 119));
  EXPECT_EQ(print::sleeve_title(kCodes, sample_disk()), golden_line(forty, 1));
  EXPECT_EQ(print::top_edge(), golden_line(forty, 2));
  EXPECT_EQ(print::front_line(rmk), content_line_of(seven, 6));
  EXPECT_EQ(print::back_line(rmk), content_line_of(forty, 45));
  EXPECT_EQ(print::front_line({0, {}}), content_line_of(seven, 8));
  EXPECT_EQ(print::back_line({0, {}}), content_line_of(forty, 50));
  EXPECT_EQ(print::fold_line(), content_line_of(forty, 43));
  EXPECT_EQ(print::bottom_edge() + "\x1b@", content_line_of(forty, 104)) << "the edge, then the printer reset";
  EXPECT_EQ(print::top_edge().size(), 119u);
  EXPECT_EQ(print::front_line({0, {}}).size(), 119u);
  EXPECT_EQ(print::fold_line().size(), 119u);
  EXPECT_EQ(print::back_line({0, {}}).size(), 108u);
  EXPECT_EQ(print::bottom_edge().size(), 108u);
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
  // Disk 0 of the label catalogue: blank fields, no lines; its sleeve is the
  // run's stream but for the run's closing line.
  const print::DiskText none{"   0", padded("NOT CHOSEN", 21), "", "", ""};
  const std::string expected = golden_head("sleeves/without_lines", 107);
  for (SleeveKind kind : {SleeveKind::Komplete, SleeveKind::FileNames})
    EXPECT_TRUE(same_stream(testing_support::bytes_of(print::disk_sleeves(kind, kCodes, none, {})), expected));
}

TEST(DiskSleeves, FortyFilesPutTheFoldInsideTheTrailer) {
  EXPECT_TRUE(same_stream(sleeves(SleeveKind::Komplete, 40), golden("sleeves/komplete_40_files")));
}

TEST(DiskSleeves, FortyTwoFilesFillTheFront) {
  EXPECT_TRUE(same_stream(sleeves(SleeveKind::Komplete, 42), golden("sleeves/komplete_42_files")));
}

TEST(DiskSleeves, NinetySevenFilesLeaveRoomForTheTrailer) {
  EXPECT_TRUE(same_stream(sleeves(SleeveKind::Komplete, 97), golden("sleeves/komplete_97_files")));
}

TEST(DiskSleeves, NinetyEightFilesGoOnToASecondSleeve) {
  EXPECT_TRUE(same_stream(sleeves(SleeveKind::Komplete, 98), golden("sleeves/komplete_98_files")));
}

TEST(DiskSleeves, FileNamesSevenFilesMakeTwoRows) {
  EXPECT_TRUE(same_stream(sleeves(SleeveKind::FileNames, 7), golden("sleeves/file_names_7_files")));
}

// Every sleeve is whole (heading, 104 content lines, form feed) and every
// file is on one, once, in order, however many there are.
TEST(DiskSleeves, EveryFileOnceOnWholeSleeves) {
  for (SleeveKind kind : {SleeveKind::Komplete, SleeveKind::FileNames}) {
    for (int files : {0, 1, 96, 97, 98, 194, 195, 485, 486, 1000}) {
      const std::string stream = sleeves(kind, files);
      std::vector<int> printed;
      for (size_t at = stream.find(".TXT"); at != std::string::npos; at = stream.find(".TXT", at + 1))
        printed.push_back(std::stoi(stream.substr(at - 4, 4)));
      std::vector<int> expected;
      for (int i = 1; i <= files; ++i) expected.push_back(i);
      ASSERT_EQ(printed, expected) << files;

      size_t sleeve_count = 0;
      for (size_t at = 0; (at = stream.find('\f', at)) != std::string::npos; ++at) ++sleeve_count;
      const size_t rows = kind == SleeveKind::Komplete ? files : (files + 4) / 5;
      EXPECT_EQ(sleeve_count, rows == 0 ? 1 : (rows + 96) / 97) << files;
      // Each sleeve: cut line, title, top edge, 104 content lines.
      const std::vector<std::string> lines = lines_of(stream);
      EXPECT_EQ(lines.size(), sleeve_count * 107) << files;
      EXPECT_EQ(stream.back(), '\f');
      const size_t free_at = stream.find(sample_disk().space_summary);
      EXPECT_EQ(free_at, stream.rfind(sample_disk().space_summary)) << "the trailer once";
      EXPECT_GT(free_at, stream.rfind("\x1b@\x1b" "A\x06")) << "the trailer on the last sleeve (after its title)";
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
  EXPECT_EQ(lines[45].text, content_line_of("sleeves/komplete_42_files", 43));
  EXPECT_TRUE(lines[107].form_feed);
}

TEST(Finids, ClosesFromAnyLine) {
  // From line 41: the rule and FREE on the front, the fold, the rest on the
  // back; the last 64 of the 40 files' sleeve (lines 41 to 104).
  EXPECT_TRUE(same_stream(testing_support::bytes_of(print::FINIDS(sample_disk(), 41)),
                          golden_lines("sleeves/komplete_40_files", 2 + 41, 64)));
  // Without the trailer: fillers only, as the first of two sleeves ends.
  EXPECT_TRUE(same_stream(testing_support::bytes_of(print::FINIDS(sample_disk(), 99, false)),
                          golden_lines("sleeves/komplete_98_files", 2 + 99, 6)));
  EXPECT_TRUE(same_stream(testing_support::bytes_of(print::FINIDS(sample_disk(), 99)),
                          golden_lines("sleeves/komplete_97_files", 2 + 99, 6)));
}

}  // namespace
