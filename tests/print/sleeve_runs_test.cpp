// Sleeve runs on a small catalogue, the printer writing to a file: the
// whole stream compared byte for byte with the golden stream of its kind.
#include <gtest/gtest.h>

#include "golden.h"
#include "label_catalogue.h"
#include "print/print.h"
#include "print/sleeves.h"

namespace print_test {
namespace {

using platform::key::Esc;

TEST(SleeveRuns, KompleteSleevesOneFileAndManyFiles) {
  RunFixture fx;
  EXPECT_TRUE(fx.run(print::DSLEV));
  EXPECT_TRUE(same_stream(fx.printed(), golden("sleeves/komplete")));
  EXPECT_TRUE(fx.out.console());
  EXPECT_EQ(fx.row(11, 36, 8), "Printing");
  EXPECT_EQ(fx.st.FILME, 2);
}

TEST(SleeveRuns, FileNameSleevesFiveNamesARow) {
  RunFixture fx;
  EXPECT_TRUE(fx.run(print::FSLEV));
  EXPECT_TRUE(same_stream(fx.printed(), golden("sleeves/file_names")));
}

TEST(SleeveRuns, FromTheListsMenuWithTheCodesOfPrintSet) {
  // All disks; Komplete Sleeves; Sleeves File Name; Esc.
  RunFixture fx;
  fx.st.CPII = fx.st.DDH = fx.st.CCPI = fx.st.SUB = fx.st.LFED = "";
  fx.con.keys({'A', 'K', 'S', Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  EXPECT_TRUE(same_stream(fx.printed(), golden("sleeves/komplete") + golden("sleeves/file_names")));
}

TEST(SleeveRuns, ADiskWithoutLines) {
  RunFixture fx;
  fx.st.ws.area(core::Area::Disks).set_filter("count = 0");
  EXPECT_TRUE(fx.run(print::DSLEV));
  EXPECT_TRUE(same_stream(fx.printed(), golden("sleeves/without_lines")));
}

TEST(SleeveRuns, EscLeavesTheSleeveWithoutItsFormFeed) {
  // The look before the first row finds x, the one before the trailer's
  // first line Esc: no trailer, no bottom edge, no form feed.
  RunFixture fx;
  fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.run(print::FSLEV));
  // The cut line, the title, the top edge and the row.
  EXPECT_TRUE(same_stream(fx.printed(), golden_head("sleeves/file_names", 4) + kEndOfRun));
}

TEST(SleeveRuns, PPausesAndTheRunGoesOn) {
  RunFixture fx;
  fx.con.type_ahead('p').key('x');
  EXPECT_TRUE(fx.run(print::DSLEV));
  EXPECT_TRUE(fx.shown_at(11, 31, "Print Paused..."));
  EXPECT_EQ(fx.con.seen.size(), 1u);
  EXPECT_TRUE(same_stream(fx.printed(), golden("sleeves/komplete")));
}

TEST(SleeveRuns, NoDiskChosenPrintsOnlyTheClosingCodes) {
  RunFixture fx;
  fx.st.ws.area(core::Area::Disks).set_filter("count > 99");
  EXPECT_TRUE(fx.run(print::FSLEV));
  EXPECT_EQ(fx.printed(), kEndOfRun);
}

}  // namespace
}  // namespace print_test
