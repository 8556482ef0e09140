// Sleeve runs on a small catalogue, the printer writing to a file: the
// whole stream compared byte for byte with one written out from the
// sleeve layouts.
#include <gtest/gtest.h>

#include "label_catalogue.h"
#include "print/print.h"
#include "print/sleeves.h"

namespace print_test {
namespace {

using platform::key::Esc;

std::string heading(const Disk& d) { return sleeve_heading(d.TNUM + " " + padded(d.TITLE, 21)); }

std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The trailer on front lines `from` to `from` + 4, front fillers to line
// 42, the fold line, 60 back fillers, the bottom edge and the form feed.
std::string closing_on_front(const Disk& d, int from) {
  return line(front(n('-', 63), 15, 16)) + line(front(padded(d.FREE, 70), 15, 9)) + line(front(n('-', 63), 15, 16)) +
         line(front(padded(d.RMK, 65), 15, 14)) + line(front(padded(d.RMK2, 65), 15, 14)) +
         repeat(line(kFrontFiller), 38 - from) + line(kFold) + repeat(line(kBackFiller), 60) + kSleeveEnd;
}

std::string about(int i) { return i == 1 ? "12-31-96 the only file" : "01-05-97 about file " + std::to_string(i); }

// Both chosen disks as DSLEV prints them: one row a file.
std::string komplete_sleeves() {
  std::string many;
  for (int i = 101; i <= 123; ++i) many += line(front(padded(file_name(i), 12) + padded(about(i), 49), 16, 17));
  return heading(kOne) + line(front(padded(file_name(1), 12) + padded(about(1), 49), 16, 17)) +
         closing_on_front(kOne, 2) + heading(kMany) + many + closing_on_front(kMany, 24);
}

TEST(SleeveRuns, KompleteSleevesOneFileAndManyFiles) {
  RunFixture fx;
  EXPECT_TRUE(fx.run(print::DSLEV));
  EXPECT_EQ(fx.printed(), komplete_sleeves() + kEndOfRun);
  EXPECT_TRUE(fx.out.console());
  EXPECT_EQ(fx.row(11, 36, 8), "Printing");
  EXPECT_EQ(fx.st.FILME, 2);
}

// Both chosen disks as FSLEV prints them: five names a row.
std::string file_name_sleeves() {
  std::string many;
  for (int first = 101; first <= 121; first += 5) {
    std::string row;
    for (int i = first; i < first + 5; ++i) row += i <= 123 ? padded(file_name(i), 13) : blanks(13);
    many += line(front(row, 14, 15));
  }
  return heading(kOne) + line(front(padded(file_name(1), 13) + blanks(52), 14, 15)) + closing_on_front(kOne, 2) +
         heading(kMany) + many + closing_on_front(kMany, 6);
}

TEST(SleeveRuns, FileNameSleevesFiveNamesARow) {
  RunFixture fx;
  EXPECT_TRUE(fx.run(print::FSLEV));
  EXPECT_EQ(fx.printed(), file_name_sleeves() + kEndOfRun);
}

TEST(SleeveRuns, FromTheListsMenuWithTheCodesOfPrintSet) {
  // All disks; Komplete Sleeves; Sleeves File Name; Esc.
  RunFixture fx;
  fx.st.CPII = fx.st.DDH = fx.st.CCPI = fx.st.SUB = fx.st.LFED = "";
  fx.con.keys({'A', 'K', 'S', Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  EXPECT_EQ(fx.printed(), komplete_sleeves() + kEndOfRun + file_name_sleeves() + kEndOfRun);
}

TEST(SleeveRuns, ADiskWithoutLines) {
  RunFixture fx;
  fx.st.ws.area(core::Area::Disks).set_filter("count = 0");
  EXPECT_TRUE(fx.run(print::DSLEV));
  const Disk none{"   0", "NOT CHOSEN", 0};
  EXPECT_EQ(fx.printed(), heading(none) + closing_on_front(none, 1) + kEndOfRun);
}

TEST(SleeveRuns, EscLeavesTheSleeveWithoutItsFormFeed) {
  // The look before the first row finds x, the one before the trailer's
  // first line Esc: no trailer, no bottom edge, no form feed.
  RunFixture fx;
  fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.run(print::FSLEV));
  EXPECT_EQ(fx.printed(), heading(kOne) + line(front(padded(file_name(1), 13) + blanks(52), 14, 15)) + kEndOfRun);
}

TEST(SleeveRuns, PPausesAndTheRunGoesOn) {
  RunFixture fx;
  fx.con.type_ahead('p').key('x');
  EXPECT_TRUE(fx.run(print::DSLEV));
  EXPECT_TRUE(fx.shown_at(11, 31, "Print Paused..."));
  EXPECT_EQ(fx.con.seen.size(), 1u);
  EXPECT_EQ(fx.printed(), komplete_sleeves() + kEndOfRun);
}

TEST(SleeveRuns, NoDiskChosenPrintsOnlyTheClosingCodes) {
  RunFixture fx;
  fx.st.ws.area(core::Area::Disks).set_filter("count > 99");
  EXPECT_TRUE(fx.run(print::FSLEV));
  EXPECT_EQ(fx.printed(), kEndOfRun);
}

}  // namespace
}  // namespace print_test
