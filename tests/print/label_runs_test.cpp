// Label runs on a small catalogue, the printer writing to a file: the
// whole stream compared byte for byte with the golden stream of its kind.
#include <gtest/gtest.h>

#include "golden.h"
#include "label_catalogue.h"
#include "print/labels.h"
#include "print/print.h"

namespace print_test {
namespace {

using platform::key::Esc;

// The base fixture has already loaded the catalogue, the filter and the codes, so a test only
// queues its keys and then calls labels. The kind travels in st.PR, where LBLS finds it; keys must
// be queued before the call, as the run reads them while it goes.
struct LabelRunFixture : RunFixture {
  bool labels(int kind) {
    st.PR = xbase::Value::number(kind);
    return run(print::LBLS);
  }
};

TEST(LabelRuns, EveryKindForOneFileAndForManyFiles) {
  struct Case {
    int kind;
    const char* golden;
  } cases[] = {
      {4, "labels/names_large"},        {5, "labels/names_medium"},        {6, "labels/names_small"},
      {7, "labels/descriptions_large"}, {8, "labels/descriptions_medium"}, {9, "labels/descriptions_small"},
  };
  for (const Case& c : cases) {
    LabelRunFixture fx;
    fx.con.key('N');
    EXPECT_TRUE(fx.labels(c.kind)) << c.kind;
    EXPECT_TRUE(same_stream(fx.printed(), golden(c.golden))) << c.kind;
    EXPECT_TRUE(fx.shown_at(11, 27, "Test Printer Alignment? Y")) << "Y pre-set";
    EXPECT_TRUE(fx.shown_at(12, 36, "{Y or N}"));
    EXPECT_TRUE(fx.out.console()) << c.kind;
    EXPECT_EQ(fx.st.FILME, 2) << "the last disk printed";
  }
}

TEST(LabelRuns, QuikLabelsOfEverySizeCarryWholeRemarks) {
  struct Case {
    int kind;
    const char* golden;
  } cases[] = {{10, "labels/quik_large"}, {11, "labels/quik_medium"}, {12, "labels/quik_small"}};
  for (const Case& c : cases) {
    LabelRunFixture fx;
    fx.con.key('n');
    EXPECT_TRUE(fx.labels(c.kind)) << c.kind;
    EXPECT_TRUE(same_stream(fx.printed(), golden(c.golden))) << c.kind;
  }
}

TEST(LabelRuns, YesPrintsTheSampleAndAsksAgain) {
  LabelRunFixture fx;
  // Each job's end shows in the file: the command ends when its input does.
  const std::string job = (fx.home / "job.out").string();
  platform::Printer command{"|cat >> " + job + "; echo ended >> " + job, fx.home.path()};
  fx.out.set_printer_device(&command);
  fx.con.keys({'y', 'y', 'N'});
  EXPECT_TRUE(fx.labels(12));
  const std::string sample = golden("samples/quik_small");
  EXPECT_EQ(testing_support::read_file(fx.home / "job.out"),
            sample + "ended\n" + sample + "ended\n" + golden("labels/quik_small") + "ended\n")
      << "each sample a job of its own, then the run";
  ASSERT_EQ(fx.con.seen.size(), 3u);
  EXPECT_TRUE(fx.shown_at(11, 27, "Test Printer Alignment? y")) << "the field keeps the answer";
}

TEST(LabelRuns, EscAtTheQuestionPrintsNothing) {
  LabelRunFixture fx;
  fx.con.key(Esc);
  EXPECT_TRUE(fx.labels(4));
  // Not even the closing codes go out, unlike a run stopped after it has begun.
  EXPECT_EQ(fx.printed(), "");
}

TEST(LabelRuns, EscDuringTheRunLeavesTheLabelUnfinished) {
  // The first disk looks for Esc before its row and after each of its five
  // trailer lines; the second before each row: the ninth look finds it.
  LabelRunFixture fx;
  fx.con.key('N');
  for (int i = 0; i < 8; ++i) fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.labels(7));
  // Disk 1's label (18 lines), disk 2's header, rule and two rows.
  EXPECT_TRUE(same_stream(fx.printed(), golden_head("labels/descriptions_large", 18 + 4) + kEndOfRun));
  EXPECT_TRUE(fx.out.console());
}

TEST(LabelRuns, EscAfterATrailerLineLeavesTheRestOut) {
  LabelRunFixture fx;
  fx.con.key('N');
  for (int i = 0; i < 3; ++i) fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.labels(4));
  // Header, rule, the row, three trailer lines.
  EXPECT_TRUE(same_stream(fx.printed(), golden_head("labels/names_large", 6) + kEndOfRun));
}

TEST(LabelRuns, EscBeforeAQuikLabel) {
  LabelRunFixture fx;
  fx.con.key('N').type_ahead('x').type_ahead(Esc);
  EXPECT_TRUE(fx.labels(11));
  // Disk 1's label, 12 lines.
  EXPECT_TRUE(same_stream(fx.printed(), golden_head("labels/quik_medium", 12) + kEndOfRun));
}

TEST(LabelRuns, PPausesAndTheRunGoesOn) {
  LabelRunFixture fx;
  fx.con.key('N').type_ahead('P').key('x');
  EXPECT_TRUE(fx.labels(4));
  EXPECT_TRUE(fx.shown_at(11, 31, "Print Paused..."));
  EXPECT_EQ(fx.con.seen.size(), 2u) << "the question and the pause";
  EXPECT_TRUE(same_stream(fx.printed(), golden("labels/names_large")));
}

TEST(LabelRuns, NoDiskChosenPrintsOnlyTheClosingCodes) {
  LabelRunFixture fx;
  // No disk has a COUNT above 2, so the filter leaves none.
  fx.st.ws.area(core::Area::Disks).set_filter("count > 99");
  fx.con.key('N');
  EXPECT_TRUE(fx.labels(8));
  EXPECT_EQ(fx.printed(), kEndOfRun);
}

TEST(LabelRuns, ADiskWithoutLinesAndBlankCodes) {
  LabelRunFixture fx;
  // Chooses the disk the usual filter leaves out, which has no file lines, no FREE and no remarks.
  fx.st.ws.area(core::Area::Disks).set_filter("count = 0");
  fx.st.CPII = fx.st.DDH = fx.st.CCPI = fx.st.SUB = fx.st.LFED = "";
  fx.con.key('N');
  EXPECT_TRUE(fx.labels(6));
  // The lengths, 10 and 11, keep the zero byte in the second part from ending the string early.
  const std::string blank_header =
      std::string("\x1b@\x1b \x06\x1b \x1b \x01", 10) + "   0 " + padded("NOT CHOSEN", 21) +
      std::string("\x1b \x00\x1b \x1b 1\x01\x1b ", 11);
  // Empty texts still print as lines of 52 blanks, which differ from the five empty lines that
  // fill the label: 2 + 5 + 5 = 12.
  EXPECT_EQ(fx.printed(), line(blank_header) + line(n('_', 52)) + line(n('-', 52)) + line(blanks(52)) +
                              line(n('-', 52)) + line(blanks(52)) + line(blanks(52)) + empty_lines(5) + kEndOfRun);
}

TEST(LabelRuns, FromTheListsMenuWithTheCodesOfPrintSet) {
  // All disks; Name Labels, Large, no alignment test; Quik Labels, Small,
  // no test; Esc. The codes come from the shipped PRINT.SET.
  LabelRunFixture fx;
  fx.st.CPII = fx.st.DDH = fx.st.CCPI = fx.st.SUB = fx.st.LFED = "";
  fx.con.keys({'A', 'N', 'L', 'N', 'Q', 'S', 'N', Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  EXPECT_TRUE(same_stream(fx.printed(), golden("labels/names_large") + golden("labels/quik_small")));
}

TEST(LabelRuns, KindsOutsideTheTablePrintNothing) {
  // The kind is checked before the alignment question, so no key is needed and no closing codes
  // are sent. A valid kind with no disks chosen does send them.
  for (int kind : {0, 3, 13}) {
    LabelRunFixture fx;
    EXPECT_TRUE(fx.labels(kind)) << kind;
    EXPECT_TRUE(fx.con.seen.empty()) << kind;
    EXPECT_EQ(fx.printed(), "") << kind;
    EXPECT_TRUE(fx.run(print::QLBL));
    EXPECT_EQ(fx.printed(), "") << kind;
  }
  LabelRunFixture fx;
  // Kind 5 is a names label that LBLS would print.
  fx.st.PR = xbase::Value::number(5);
  EXPECT_TRUE(fx.run(print::QLBL));
  EXPECT_EQ(fx.printed(), "") << "QLBL prints Quik labels only";
}

}  // namespace
}  // namespace print_test
