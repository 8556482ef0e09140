// Label runs on a small catalogue, the printer writing to a file: the
// whole stream compared byte for byte with one written out from the
// label layouts.
#include <gtest/gtest.h>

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

// --- the layouts, written out -----------------------------------------

std::string heading_text(const Disk& d) { return d.TNUM + " " + padded(d.TITLE, 21); }
std::string header(const Disk& d) { return line(label_header(heading_text(d))); }

// One whole row with its line end; the lead goes in once, before the first name.
std::string names(const std::vector<int>& files, const std::string& lead = "") {
  std::string row = lead;
  for (int i : files) row += padded(file_name(i), 13);
  return line(row);
}
// Both ends are included; a first above the last gives an empty list.
std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}
// Rows of `per` names from `first` to `last`.
std::string name_rows(int first, int last, int per, const std::string& lead = "") {
  std::string s;
  // The last row is cut at `last`: 101 to 123 by 5 ends with 121, 122 and 123, with no blanks for
  // the two places left over.
  for (int i = first; i <= last; i += per) s += names(range(i, std::min(last, i + per - 1)), lead);
  return s;
}

// This and date repeat what RunFixture puts in the file lines, where file 1 belongs to the first
// disk. Change them together.
std::string about(int i) { return i == 1 ? "the only file" : "about file " + std::to_string(i); }
std::string date(int i) { return i == 1 ? "12-31-96" : "01-05-97"; }
// Large: name (12), date and description (49); medium: name (13) and 29 of
// the description; small: name (13) and the description (40).
std::string large_rows(int first, int last) {
  std::string s;
  // 12 + 8 + 1 + 40 = 61 characters, blanks at the end included.
  for (int i = first; i <= last; ++i) s += line(padded(file_name(i), 12) + date(i) + " " + padded(about(i), 40));
  return s;
}
std::string medium_rows(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += line(padded(file_name(i), 13) + padded(about(i), 29));
  return s;
}
std::string small_rows(int first, int last) {
  std::string s;
  for (int i = first; i <= last; ++i) s += line(padded(file_name(i), 13) + padded(about(i), 40));
  return s;
}

std::string large_trailer(const Disk& d) {
  // FREE goes out 70 wide, past the rule of 65, and its trailing blanks are part of the stream.
  return line(n('-', 65)) + line(padded(d.FREE, 70)) + line(n('-', 65)) + line(padded(d.RMK, 65)) +
         line(padded(d.RMK2, 65));
}
std::string medium_trailer(const Disk& d) {
  // Padding to 70 first makes both cuts full length. The cut ignores words: the first disk's FREE
  // breaks into "1,024 BYTES IN 1 FILE WITH 1," and "456,128 BYTES FREE" with its blanks.
  const std::string free = padded(d.FREE, 70);
  return line(n('-', 41)) + line(free.substr(0, 29)) + line(free.substr(29, 40)) + line(n('-', 41)) +
         line(padded(d.RMK, 41)) + line(padded(d.RMK2, 41));
}
// The small trailer in two parts, as the stock splits it.
std::string small_trailer_head(const Disk& d) { return line(n('-', 52)) + line(padded(d.FREE, 52)); }
std::string small_trailer_tail(const Disk& d) {
  return line(n('-', 52)) + line(padded(d.RMK, 52)) + line(padded(d.RMK2, 52));
}

TEST(LabelRuns, EveryKindForOneFileAndForManyFiles) {
  // Each disk's lines add up to whole labels. Kind 4, second disk: 2 + 5 rows + 5 + 6 = 18. Kind
  // 6, second disk: 2 + 6 rows + 2 + 2 empty = 12, then 3 + 9 = 12. The first disk comes first
  // although the table holds the second before it, and the disk with COUNT 0 does not print.
  struct Case {
    int kind;
    std::string expected;
  } cases[] = {
      // Large names: 5 a row, 18 lines.
      {4, header(kOne) + line(n('_', 65)) + names({1}) + large_trailer(kOne) + empty_lines(10) +
              header(kMany) + line(n('_', 65)) + name_rows(101, 123, 5) + large_trailer(kMany) + empty_lines(6)},
      // Medium names: a blank and 3 a row, 24 lines.
      {5, header(kOne) + line(n('_', 41)) + names({1}, " ") + medium_trailer(kOne) + empty_lines(15) +
              header(kMany) + line(n('_', 41)) + name_rows(101, 123, 3, " ") + medium_trailer(kMany) +
              empty_lines(8)},
      // Small names: 4 a row, 12 lines; the trailer goes on to a second label.
      {6, header(kOne) + line(n('_', 52)) + names({1}) + small_trailer_head(kOne) + small_trailer_tail(kOne) +
              empty_lines(4) + header(kMany) + line(n('_', 52)) + name_rows(101, 123, 4) +
              small_trailer_head(kMany) + empty_lines(2) + small_trailer_tail(kMany) + empty_lines(9)},
      // Large descriptions: 14 rows on the first label, 16 on the next.
      {7, header(kOne) + line(n('_', 65)) + large_rows(1, 1) + large_trailer(kOne) + empty_lines(10) +
              header(kMany) + line(n('_', 65)) + large_rows(101, 114) + empty_lines(2) + large_rows(115, 123) +
              large_trailer(kMany) + empty_lines(4)},
      // Medium descriptions: 20 rows, then 22.
      {8, header(kOne) + line(n('_', 41)) + medium_rows(1, 1) + medium_trailer(kOne) + empty_lines(15) +
              header(kMany) + line(n('_', 41)) + medium_rows(101, 120) + empty_lines(2) + medium_rows(121, 123) +
              medium_trailer(kMany) + empty_lines(15)},
      // Small descriptions: 8 rows, then 10 a label.
      {9, header(kOne) + line(n('_', 52)) + small_rows(1, 1) + small_trailer_head(kOne) + small_trailer_tail(kOne) +
              empty_lines(4) + header(kMany) + line(n('_', 52)) + small_rows(101, 108) + empty_lines(2) +
              small_rows(109, 118) + empty_lines(2) + small_rows(119, 123) + small_trailer_head(kMany) +
              small_trailer_tail(kMany) + empty_lines(2)},
  };
  // A new fixture for each kind, so that the printed file and the queued keys start empty.
  for (const Case& c : cases) {
    LabelRunFixture fx;
    fx.con.key('N');
    EXPECT_TRUE(fx.labels(c.kind)) << c.kind;
    EXPECT_EQ(fx.printed(), c.expected + kEndOfRun) << c.kind;
    // The field holds Y while the question waits; the N queued above is the answer that skips the
    // sample.
    EXPECT_TRUE(fx.shown_at(11, 27, "Test Printer Alignment? Y")) << "Y pre-set";
    EXPECT_TRUE(fx.shown_at(12, 36, "{Y or N}"));
    EXPECT_TRUE(fx.out.console()) << c.kind;
    EXPECT_EQ(fx.st.FILME, 2) << "the last disk printed";
  }
}

TEST(LabelRuns, QuikLabelsOfEverySizeCarryWholeRemarks) {
  // The remarks are padded to 65 whatever the rule's width. Five lines, the empty ones and the
  // closing line make 9, 12 and 6.
  auto quik = [](const Disk& d, int rule, int empty) {
    return line(quik_header(heading_text(d))) + line(n('_', rule)) + line(padded(d.RMK, 65)) +
           line(padded(d.RMK2, 65)) + line(n('-', rule)) + empty_lines(empty) + line("\x12");
  };
  struct Case {
    int kind, rule, empty;
  } cases[] = {{10, 65, 3}, {11, 41, 6}, {12, 52, 0}};
  for (const Case& c : cases) {
    LabelRunFixture fx;
    // A small n is taken as No as well.
    fx.con.key('n');
    EXPECT_TRUE(fx.labels(c.kind)) << c.kind;
    EXPECT_EQ(fx.printed(), quik(kOne, c.rule, c.empty) + quik(kMany, c.rule, c.empty) + kEndOfRun) << c.kind;
  }
}

TEST(LabelRuns, YesPrintsTheSampleAndAsksAgain) {
  LabelRunFixture fx;
  // Each job's end shows in the file: the command ends when its input does.
  const std::string job = (fx.home / "job.out").string();
  // The device is a shell command that receives the job as its input. It appends, so the jobs
  // stand one after another in the file with "ended" after each.
  platform::Printer command{"|cat >> " + job + "; echo ended >> " + job, fx.home.path()};
  fx.out.set_printer_device(&command);
  // Each y prints a sample and brings the question back; N starts the run.
  fx.con.keys({'y', 'y', 'N'});
  EXPECT_TRUE(fx.labels(12));
  // Four pieces of 13 fill the rule of 52, while the real remarks below are 65 wide.
  const std::string R4 = "REMARKREMARK REMARKREMARK REMARKREMARK REMARKREMARK ";
  const std::string sample = line(quik_header("1234 " + n('X', 21))) + line(n('_', 52)) + line(R4) + line(R4) +
                             line(n('-', 52)) + line("\x12");
  const std::string quik_one = line(quik_header(heading_text(kOne))) + line(n('_', 52)) + line(padded(kOne.RMK, 65)) +
                               line(padded(kOne.RMK2, 65)) + line(n('-', 52)) + line("\x12");
  const std::string quik_many = line(quik_header(heading_text(kMany))) + line(n('_', 52)) +
                                line(padded(kMany.RMK, 65)) + line(padded(kMany.RMK2, 65)) + line(n('-', 52)) +
                                line("\x12");
  EXPECT_EQ(testing_support::read_file(fx.home / "job.out"),
            sample + "ended\n" + sample + "ended\n" + quik_one + quik_many + kEndOfRun + "ended\n")
      << "each sample a job of its own, then the run";
  // One question for each key and no other prompt.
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
  // Looks one to six fall on the first disk, seven and eight before rows 101 and 102. The ninth,
  // before row 103, meets Esc, so that row is not printed.
  for (int i = 0; i < 8; ++i) fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.labels(7));
  // The unfinished label is not filled with empty lines, but the closing codes still follow.
  EXPECT_EQ(fx.printed(), header(kOne) + line(n('_', 65)) + large_rows(1, 1) + large_trailer(kOne) + empty_lines(10) +
                              header(kMany) + line(n('_', 65)) + large_rows(101, 102) + kEndOfRun);
  EXPECT_TRUE(fx.out.console());
}

TEST(LabelRuns, EscAfterATrailerLineLeavesTheRestOut) {
  LabelRunFixture fx;
  fx.con.key('N');
  // Kind 4 looks once before the single row and then after each trailer line, so the fourth look
  // comes after the second rule. The remarks and the whole second disk stay out.
  for (int i = 0; i < 3; ++i) fx.con.type_ahead('x');
  fx.con.type_ahead(Esc);
  EXPECT_TRUE(fx.labels(4));
  EXPECT_EQ(fx.printed(), header(kOne) + line(n('_', 65)) + names({1}) + line(n('-', 65)) +
                              line(padded(kOne.FREE, 70)) + line(n('-', 65)) + kEndOfRun);
}

TEST(LabelRuns, EscBeforeAQuikLabel) {
  LabelRunFixture fx;
  // The x answers the look before the first label, Esc the one before the second. The first label
  // is therefore whole, down to its closing line.
  fx.con.key('N').type_ahead('x').type_ahead(Esc);
  EXPECT_TRUE(fx.labels(11));
  EXPECT_EQ(fx.printed(), line(quik_header(heading_text(kOne))) + line(n('_', 41)) + line(padded(kOne.RMK, 65)) +
                              line(padded(kOne.RMK2, 65)) + line(n('-', 41)) + empty_lines(6) + line("\x12") +
                              kEndOfRun);
}

TEST(LabelRuns, PPausesAndTheRunGoesOn) {
  LabelRunFixture fx;
  // P waits in the type-ahead for the run to notice; x is the key that ends the pause.
  fx.con.key('N').type_ahead('P').key('x');
  EXPECT_TRUE(fx.labels(4));
  EXPECT_TRUE(fx.shown_at(11, 31, "Print Paused..."));
  EXPECT_EQ(fx.con.seen.size(), 2u) << "the question and the pause";
  // The same stream as an unpaused run of kind 4: a pause adds no bytes and loses none.
  EXPECT_EQ(fx.printed(), header(kOne) + line(n('_', 65)) + names({1}) + large_trailer(kOne) + empty_lines(10) +
                              header(kMany) + line(n('_', 65)) + name_rows(101, 123, 5) + large_trailer(kMany) +
                              empty_lines(6) + kEndOfRun);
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
  // Cleared so that the headers can match only if the menu has loaded the codes itself.
  fx.st.CPII = fx.st.DDH = fx.st.CCPI = fx.st.SUB = fx.st.LFED = "";
  fx.con.keys({'A', 'N', 'L', 'N', 'Q', 'S', 'N', Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  auto quik = [](const Disk& d) {
    return line(quik_header(heading_text(d))) + line(n('_', 52)) + line(padded(d.RMK, 65)) +
           line(padded(d.RMK2, 65)) + line(n('-', 52)) + line("\x12");
  };
  // Two runs in one file, each with its own closing codes. The disk with COUNT 0 is missing here
  // too, though all disks were chosen.
  EXPECT_EQ(fx.printed(), header(kOne) + line(n('_', 65)) + names({1}) + large_trailer(kOne) + empty_lines(10) +
                              header(kMany) + line(n('_', 65)) + name_rows(101, 123, 5) + large_trailer(kMany) +
                              empty_lines(6) + kEndOfRun + quik(kOne) + quik(kMany) + kEndOfRun);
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
