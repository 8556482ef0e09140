/*
 * Checks how the captured text of a directory listing becomes catalogue records. The tests build
 * listings from DIR-style lines, load them with staged_from_capture and run convert_capture over
 * the staged records in place. It returns an outcome and marks unwanted records as deleted, so the
 * tests compare what live leaves, in order. Expected texts are padded to the fixed 80 columns
 * unless both sides are trimmed. The cases run from single entries through whole listings and
 * trees to captures cut short or too wide for a record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/capture_conversion.h"
#include "catalog/columns.h"
#include "catalog/listing_lines.h"
#include "catalog/staging_table.h"

namespace {

using catalog::CaptureOutcome;
using catalog::ReadKind;
using core::RecordKind;
using catalog::StagedRecord;

using listing_lines::file_line;
using staging_table::staged_from_capture;

// The description is optional here, and the arguments are passed on in the order file_line takes
// them, so a case can state its input and its expected line alike.
std::string entry(const std::string& name, const std::string& size, const std::string& date,
                  const std::string& description = "") {
  return listing_lines::dir_entry(name, size, date, description);
}

// Puts four header lines before the entries: an empty one, the volume, the directory and another
// empty one. They become records 0 to 3, and the first entry is record 4. The path must begin and
// end with a backslash, as "*.*" is added straight after it. Totals and free are plain lines, so a
// test can pass entries or nothing there to imitate a capture that was cut.
std::string capture(const std::string& label, const std::string& path, const std::vector<std::string>& entries,
                    const std::string& totals, const std::string& free) {
  std::string text = "\r\n Volume in drive A is " + label + "\r\n";
  text += " Directory of  A:" + path + "*.*\r\n\r\n";
  for (const auto& e : entries) text += e + "\r\n";
  return text + totals + "\r\n" + free + "\r\n";
}

// Fixed text that is not added up from the entries: a listing of one file still says 2 files,
// which shows that the summary is taken from this line and not counted.
const std::string kTotals = "       46,912 bytes in 2 files    and 1 dir    47,616 bytes allocated";
const std::string kFree = "    1,407,488 bytes free";

// Copies the records that conversion did not mark as deleted, in their order; the full vector
// stays at hand for checks by original index.
std::vector<StagedRecord> live(const std::vector<StagedRecord>& records) {
  std::vector<StagedRecord> out;
  for (const auto& r : records)
    if (!r.deleted) out.push_back(r);
  return out;
}

TEST(CaptureConversion, EntriesTakeTheFileLineLayout) {
  struct Case {
    const char* what;
    std::string entry;
    ReadKind kind;
    std::string line;
  };
  // Exactly as long as the description column, so a cut one place too early or too late shows. On
  // a first read of a subdirectory the 50 columns from column 22 end at column 71, where the 39th
  // character stands.
  const std::string forty = "A description of exactly forty chars...!";  // 40
  const Case cases[] = {
      {"lower-case name upper-cased, description keeps its case, time dropped",
       entry("readme.txt", "1234", " 1-05-97", "Read me first"), ReadKind::First,
       file_line("README.TXT", "1234", " 1-05-97", "Read me first")},
      {"no description", entry("a.b", "0", "12-31-99"), ReadKind::First, file_line("A.B", "0", "12-31-99")},
      {"a description longer than 40 is cut at 40, nothing shifts",
       entry("long.doc", "999999999", "06-15-04", forty + "!and then some more"), ReadKind::First,
       file_line("LONG.DOC", "999999999", "06-15-04", forty)},
      {"a size in kilobytes", entry("huge.iso", "9765625K", "01-01-24"), ReadKind::First,
       file_line("HUGE.ISO", "9765625K", "01-01-24")},
      {"an 8.3 alias keeps its tilde, the long name stays a description",
       entry("mylong~1.txt", "10", "02-02-02", "My Long File Name.txt"), ReadKind::First,
       file_line("MYLONG~1.TXT", "10", "02-02-02", "My Long File Name.txt")},
      {"CP437 bytes are not letters to upper-case", entry("caf\x82.txt", "1", "03-03-03", "\x81" "ber"),
       ReadKind::First, file_line("CAF\x82.TXT", "1", "03-03-03", "\x81" "ber")},
      {"subdirectory: <DIR> in 9-13, blanks where the size was", entry("GAMES", "<DIR>", "12-31-96", "Games"),
       ReadKind::First, file_line("GAMES", "<DIR>", "12-31-96", "Games")},
      {"subdirectory name in lower case", entry("games", "<DIR>", "12-31-96"), ReadKind::First,
       file_line("GAMES", "<DIR>", "12-31-96")},
      // A first read keeps 50 columns from column 22 of a subdirectory
      // line, so its description loses the 40th character; a re-read keeps 60.
      {"subdirectory description on a first read", entry("DOCS", "<DIR>", "01-01-01", forty), ReadKind::First,
       file_line("DOCS", "<DIR>", "01-01-01", forty.substr(0, 39))},
      {"subdirectory description on a re-read", entry("DOCS", "<DIR>", "01-01-01", forty), ReadKind::Reread,
       file_line("DOCS", "<DIR>", "01-01-01", forty)},
      {"a line cut short reads as blanks", "short", ReadKind::First, catalog::fit("SHORT", 80)},
  };
  for (const auto& c : cases) {
    // The entry is padded to 80 columns first, as a staged record would be; this is how "short"
    // comes to have blanks in the columns it lacks.
    std::string got = catalog::file_line_from_entry(catalog::fit(c.entry, 80), c.kind);
    EXPECT_EQ(got, c.line) << c.what;
    EXPECT_EQ(got.size(), 80u) << c.what;
  }
}

TEST(CaptureConversion, RootListingGivesTitleFilesAndSummary) {
  auto records = staged_from_capture(capture(
      "DATA        ", "\\",
      {entry("readme.txt", "1234", " 1-05-97", "Read me first"), entry("GAMES", "<DIR>", "12-31-96")}, kTotals,
      kFree));
  ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), CaptureOutcome::Converted);
  auto kept = live(records);
  // Eight lines go in: four of the header, two entries, the totals and the free count. Records 0,
  // 2 and 3 are deleted, which leaves five, and the volume line's record now holds the title.
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[0].kind, core::RecordKind::Title);
  EXPECT_EQ(kept[0].text, catalog::fit("DATA", 80));
  EXPECT_EQ(kept[1].kind, core::RecordKind::FileLine);
  EXPECT_EQ(kept[1].text, file_line("README.TXT", "1234", " 1-05-97", "Read me first"));
  EXPECT_EQ(kept[2].text, file_line("GAMES", "<DIR>", "12-31-96"));
  EXPECT_EQ(kept[3].kind, core::RecordKind::FreeBytes);
  // The first 13 columns of the free line, with the leading blanks of the number kept.
  EXPECT_EQ(kept[3].text, catalog::fit("    1,407,488", 80));
  EXPECT_EQ(kept[4].kind, core::RecordKind::SpaceSummary);
  // The count of directories and the bytes allocated are left out. The free count, here without
  // its blanks, follows the word WITH.
  EXPECT_EQ(kept[4].text, catalog::fit("46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE", 80));
  // The four header lines are the deleted ones.
  for (size_t i : {0, 2, 3}) EXPECT_TRUE(records[i].deleted) << i;
}

TEST(CaptureConversion, SubdirectoryListingNamesThePathInTheTitle) {
  struct Case {
    std::string label;
    std::string path;
    std::string title;
  };
  const Case cases[] = {
      {"DATA        ", "\\GAMES\\", "DATA:\\GAMES\\"},
      {"ABCDEFGHIJK ", "\\ABCDEFG\\", "ABCDEFGHIJK:\\ABCDEFG\\"},  // 11 + 9 = 20: joined, 21 long
      {"ABCDEFGHIJK ", "\\ABCDEFGH\\", "ABCDEFGHIJK"},             // 11 + 10 = 21: label alone
      {"unlabeled   ", "\\A\\B\\C\\D\\E\\F\\", "unlabeled"},  // 9 + 13 = 22
  };
  for (const auto& c : cases) {
    auto records = staged_from_capture(
        capture(c.label, c.path,
                {entry(".", "<DIR>", "01-01-01"), entry("..", "<DIR>", "01-01-01"), entry("x.txt", "1", "01-01-01")},
                kTotals, kFree));
    ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), CaptureOutcome::Converted) << c.path;
    auto kept = live(records);
    ASSERT_EQ(kept.size(), 4u) << c.path;  // "." and ".." never reach the catalogue
    EXPECT_EQ(kept[0].text, catalog::fit(c.title, 80)) << c.path;
    EXPECT_EQ(kept[1].text, file_line("X.TXT", "1", "01-01-01")) << c.path;
  }
}

TEST(CaptureConversion, ARereadKeepsTheTitleAndDropsTheVolumeLine) {
  auto records = staged_from_capture(capture(
      "DATA        ", "\\GAMES\\", {entry(".", "<DIR>", "01-01-01"), entry("x.txt", "1", "01-01-01")}, kTotals, kFree));
  ASSERT_EQ(catalog::convert_capture(records, ReadKind::Reread), CaptureOutcome::Converted);
  auto kept = live(records);
  // One file, the free count and the summary: a re-read adds no title, and the "." entry is
  // dropped as on a first read.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].kind, core::RecordKind::FileLine);
  EXPECT_EQ(kept[1].kind, core::RecordKind::FreeBytes);
  EXPECT_EQ(kept[2].kind, core::RecordKind::SpaceSummary);
}

TEST(CaptureConversion, FilesAndSummaryOfEachListing) {
  struct Case {
    const char* what;
    std::string text;
    CaptureOutcome outcome;
    size_t files;
    std::string summary;  // the "R" record
  };
  const std::string big_totals = "1,999,999,998 bytes in 2 files    and 0 dirs    2,000,000,000 bytes allocated";
  // Fourteen digits, one more than the 13 columns of the number, so everything after it moves one
  // place to the right.
  const std::string huge_totals = "12000000000000 bytes in 2 files and 0 dirs";
  // In these rows the directory line decides between the failures: without it the outcome is
  // NoFiles, with it but without both closing lines CutShort. With all three the capture is
  // converted, even when it lists no entry. The AN in the last summary comes from taking 34
  // columns of the totals line: 14 digits, 17 characters of " bytes in 2 files", a blank and the
  // first two letters of "and".
  const Case cases[] = {
      {"nothing captured", "", CaptureOutcome::NoFiles, 0, ""},
      {"an error text", "ndos: drive Q: is not mapped\r\n", CaptureOutcome::NoFiles, 0, ""},
      {"an empty disk: the summary follows the volume line",
       "\r\n Volume in drive A is EMPTY\r\n" + kTotals + "\r\n" + kFree + "\r\n", CaptureOutcome::NoFiles, 0, ""},
      // Cut short while listing (a pulled disk, a shell that died): no
      // closing summary lines, so no disk.
      {"cut after three entries",
       capture("CUT", "\\", {entry("a.txt", "1", "01-01-24")}, entry("b.txt", "2", "01-01-24"),
               entry("c.txt", "3", "01-01-24")),
       CaptureOutcome::CutShort, 0, ""},
      {"cut before the free count", capture("CUT", "\\", {entry("a.txt", "1", "01-01-24")}, kTotals, ""),
       CaptureOutcome::CutShort, 0, ""},
      {"cut inside the header", "\r\n Volume in drive A is CUT\r\n Directory of  A:\\*.*\r\n",
       CaptureOutcome::CutShort, 0, ""},
      {"the directory line and then the summary", capture("EMPTY", "\\", {}, kTotals, kFree),
       CaptureOutcome::Converted, 0, "46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE"},
      // A total of a gigabyte fills the 13 columns, so its line begins with
      // a digit like an entry does.
      {"a gigabyte of files",
       capture("BIG", "\\", {entry("a.iso", "999999999", "01-01-24"), entry("b.iso", "999999999", "01-01-24")},
               big_totals, "1,234,567,890 bytes free"),
       CaptureOutcome::Converted, 2, "1,999,999,998 BYTES IN 2 FILES WITH 1,234,567,890 BYTES FREE"},
      {"ten terabytes of files",
       capture("HUGE", "\\", {entry("a.img", "5859375M", "01-01-24"), entry("b.img", "5859375M", "01-01-24")},
               huge_totals, "17592186044416 bytes free"),
       CaptureOutcome::Converted, 2, "12000000000000 BYTES IN 2 FILES AN WITH 17592186044416 BYTES FREE"},
  };
  for (const auto& c : cases) {
    auto records = staged_from_capture(c.text);
    ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), c.outcome) << c.what;
    // For the other outcomes only the outcome counts; the file count and summary in their rows are
    // not compared.
    if (c.outcome != CaptureOutcome::Converted) continue;
    size_t files = 0;
    std::string summary;
    for (const auto& r : live(records)) {
      // The comparison adds 1 for a file line and 0 for any other record.
      files += r.kind == core::RecordKind::FileLine;
      if (r.kind == core::RecordKind::SpaceSummary) summary = r.text;
    }
    EXPECT_EQ(files, c.files) << c.what;
    EXPECT_EQ(summary, catalog::fit(c.summary, 80)) << c.what;
  }
}

// A tree as ndos's DIR /S lists it: the top folder's lines as a listing of
// it alone gives them, then each folder's line and its own lines; what the
// sections add besides (empty lines, each folder's totals, the tree's
// total) is deleted, and the tree's summary lines are the last two.
TEST(CaptureConversion, ATreeGivesEachFolderItsLineAndItsEntries) {
  // Fills its 13 columns and so begins with a digit as an entry does. Inside a tree it closes only
  // the top folder, and must be neither listed as a file nor taken for the tree's summary.
  const std::string gigabyte_totals = "1,999,999,998 bytes in 2 files    and 1 dir     2,000,000,000 bytes allocated";
  const std::string text =
      "\r\n Volume in drive A is PHOTOS\r\n Directory of  A:\\*.*\r\n\r\n" +
      entry("PHOTOS", "<DIR>", "12-31-96") + "\r\n" + entry("SECRET", "<DIR>", "12-31-96") + "\r\n" +
      entry("a.iso", "999999999", "01-01-24") + "\r\n" + entry("b.iso", "999999999", "01-01-24") + "\r\n" +
      gigabyte_totals + "\r\n"
      "\r\n Directory of  A:\\PHOTOS\\*.*\r\n\r\n" +
      entry(".", "<DIR>", "12-31-96") + "\r\n" + entry("..", "<DIR>", "12-31-96") + "\r\n" +
      entry("2019", "<DIR>", " 6-12-19") + "\r\n" + entry("myholi~1.jpg", "524288", " 6-12-19", "My holiday.jpg") +
      "\r\n            524,288 bytes in 1 file     and 3 dirs    524,288 bytes allocated\r\n"
      "\r\n Directory of  A:\\PHOTOS\\2019\\*.*\r\n\r\n" +
      entry(".", "<DIR>", " 6-12-19") + "\r\n" + entry("..", "<DIR>", "12-31-96") + "\r\n" +
      "            0 bytes in 0 files    and 2 dirs    0 bytes allocated\r\n"
      "\r\n Directory of  A:\\SECRET\\*.*\r\n Can not be read: permission denied\r\n"
      "\r\n    Total for:  A:\\*.*\r\n"
      "2,000,524,286 bytes in 3 files    and 6 dirs    2,000,528,384 bytes allocated\r\n" +
      kFree + "\r\n";
  auto records = staged_from_capture(text);
  ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), CaptureOutcome::Converted);
  std::vector<std::string> lines;
  for (const auto& r : live(records)) lines.push_back(std::string(catalog::trim_right(r.text)));
  // A folder's own line comes before its entries, and the "." and ".." entries are gone. The
  // folder that could not be read keeps its line, with the reason beside the path. The summary has
  // the totals of the whole tree, not those of the top folder.
  const std::vector<std::string> expected = {
      "PHOTOS",
      std::string(catalog::trim_right(file_line("PHOTOS", "<DIR>", "12-31-96"))),
      std::string(catalog::trim_right(file_line("SECRET", "<DIR>", "12-31-96"))),
      std::string(catalog::trim_right(file_line("A.ISO", "999999999", "01-01-24"))),
      std::string(catalog::trim_right(file_line("B.ISO", "999999999", "01-01-24"))),
      "\\PHOTOS\\",
      std::string(catalog::trim_right(file_line("2019", "<DIR>", " 6-12-19"))),
      std::string(catalog::trim_right(file_line("MYHOLI~1.JPG", "524288", " 6-12-19", "My holiday.jpg"))),
      "\\PHOTOS\\2019\\",
      "\\SECRET\\                        Can not be read: permission denied",
      "    1,407,488",
      "2,000,524,286 BYTES IN 3 FILES WITH 1,407,488 BYTES FREE",
  };
  EXPECT_EQ(lines, expected);
  size_t file_lines = 0;
  for (const auto& r : live(records)) file_lines += r.kind == RecordKind::FileLine;
  // Folder lines are file lines too: four entries at the top, two in PHOTOS and the lines of the
  // three folders below make nine.
  EXPECT_EQ(file_lines, 9u);

  // The heading has 18 characters up to and including the first backslash, so 62 of the 70 letters
  // fit into 80 columns. The closing "\*.*" is lost, and the path must not be shortened for want
  // of it.
  EXPECT_EQ(catalog::folder_line_from_heading(catalog::fit(" Directory of  A:\\" + std::string(70, 'D'), 80)),
            catalog::fit("\\" + std::string(62, 'D'), 80))
      << "a heading cut at 80 columns keeps the path that is there";
  // This path with its backslashes is 42 characters long and reaches past the column where the
  // reason stands for a short one, so a single blank parts the two.
  EXPECT_EQ(catalog::trim_right(catalog::folder_line_from_heading(
                " Directory of  A:\\" + std::string(40, 'P') + "\\*.*", "no such file")),
            "\\" + std::string(40, 'P') + "\\ Can not be read: no such file");
}

TEST(CaptureConversion, EachLineFillsOneRecordByPosition) {
  // Column 81 falls into the record's kind and columns 82 to 85 into its number, which is why the
  // text goes on with an F and then ABCD.
  std::string long_line = std::string(80, 'x') + "FABCDrest";
  // Six records: one, two, three, an empty one, the long line and last. After three the first CR
  // ends the line and the CR LF behind it ends an empty one. The byte 0x1A ends the text, so what
  // follows it gives no record.
  auto records = staged_from_capture("one\r\ntwo\nthree\r\r\n" + long_line + "\nlast\x1aignored\r\n");
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].text, catalog::fit("one", 80));
  EXPECT_EQ(records[1].text, catalog::fit("two", 80));
  EXPECT_EQ(records[2].text, catalog::fit("three", 80));
  EXPECT_EQ(records[3].text, catalog::fit("", 80));  // a lone CR ends a line
  EXPECT_EQ(records[4].text, std::string(80, 'x'));
  EXPECT_EQ(records[4].kind, core::RecordKind::FileLine);  // the spill, overwritten by every step that keeps a record
  EXPECT_EQ(records[4].number, "ABCD");
  EXPECT_EQ(records[5].text, catalog::fit("last", 80));
}

TEST(CaptureConversion, TwoReadsInARowEachParseTheirOwnCapture) {
  // The failed read comes first on purpose: nothing of it may show in the title or the outcome of
  // the next.
  auto failed = staged_from_capture("ndos: no such drive\r\n");
  EXPECT_EQ(catalog::convert_capture(failed, ReadKind::First), CaptureOutcome::NoFiles);
  auto records = staged_from_capture(capture("SECOND", "\\", {entry("a.b", "1", "01-01-01")}, kTotals, kFree));
  ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), CaptureOutcome::Converted);
  EXPECT_EQ(live(records)[0].text, catalog::fit("SECOND", 80));
}

}  // namespace

namespace {

// A long description spills past L1 into the staging record's COUNT,
// where the shell's text reads as a number: "inf" must not become an
// integer by an undefined cast.
TEST(CaptureConversion, TextSpilledIntoTheCountIsClampedNotCast) {
  // The listing is read from the source tree, which must therefore be there when the test runs.
  const std::string bytes = testing_support::read_file(testing_support::source_dir() / "tests/catalog/damaged/capture_inf.txt");
  auto records = staged_from_capture(bytes);
  ASSERT_EQ(records.size(), 7u);
  // Infinity ends at the upper limit of the count, fifteen nines.
  EXPECT_EQ(records[4].count, 999999999999999);
  ASSERT_EQ(catalog::convert_capture(records, ReadKind::First), CaptureOutcome::Converted);
  // The text that spilled over does no harm to the entry: its description is cut at 40 characters
  // and the columns before it stay in place. Record 0 of the live ones is the title.
  EXPECT_EQ(live(records)[1].text, file_line("README.TXT", "6", " 5-01-97", std::string(40, 'x')));
}

}  // namespace
