#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/description_edit.h"
#include "catalog/description_file.h"
#include "catalog/listing_lines.h"

namespace {

using catalog::DescriptionLines;
using catalog::RecordKind;
using catalog::StagedRecord;

StagedRecord rec(RecordKind kind, const std::string& line, bool deleted = false) {
  StagedRecord r;
  r.DIT = kind;
  r.L1 = catalog::fit(line, 80);
  r.deleted = deleted;
  return r;
}

std::string pad40(const std::string& s) { return catalog::fit(s, 40); }

const std::string kHead = "\r\n\r\nVellix Description File";
const std::string kEnd = "\r\n\x1a";

using listing_lines::file_line;

const StagedRecord kReadme = rec(RecordKind::FileLine, file_line("README.TXT", "1234", " 1-05-97", "Read me first"));
const StagedRecord kBare = rec(RecordKind::FileLine, file_line("NOTES", "12", " 2-01-97"));
const StagedRecord kGames = rec(RecordKind::FileLine, file_line("GAMES", "<DIR>", "12-31-96", "Games"));
const StagedRecord kOmitted = rec(RecordKind::FileLine, catalog::fit(file_line("OLD.BAK", "9", " 3-01-97", "Old copy"), 72) + "\x11");

TEST(DescriptionFile, ExactBytes) {
  struct Case {
    const char* what;
    std::vector<StagedRecord> records;
    DescriptionLines which;
    std::string bytes;
  };
  const Case cases[] = {
      {"common description: every line, upper case", {kReadme, kBare, kGames}, DescriptionLines::AllUpper,
       kHead + "\r\nREADME.TXT " + pad40("Read me first") + "\r\nNOTES " + pad40("") + "\r\nGAMES " +
           pad40("Games") + kEnd},
      {"editor left: described lines only, lower case", {kReadme, kBare, kGames}, DescriptionLines::DescribedLower,
       kHead + "\r\nreadme.txt " + pad40("Read me first") + "\r\ngames " + pad40("Games") + kEnd},
      {"omitted lines are written like the others", {kOmitted}, DescriptionLines::DescribedLower,
       kHead + "\r\nold.bak " + pad40("Old copy") + kEnd},
      {"a disk with no file lines", {}, DescriptionLines::DescribedLower, kHead + kEnd},
      {"only live file lines count",
       {rec(RecordKind::Title, "TITLE"), rec(RecordKind::FileLine, file_line("GONE.TXT", "1", " 1-01-01", "Gone"), true),
        kReadme, rec(RecordKind::FreeBytes, "   1,024"),
        rec(RecordKind::SpaceSummary, "1 BYTES IN 1 FILE WITH 1,024 BYTES FREE")},
       DescriptionLines::AllUpper, kHead + "\r\nREADME.TXT " + pad40("Read me first") + kEnd},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog::description_file(c.records, c.which), c.bytes) << c.what;
}

TEST(DescriptionFile, EditsKeepTheNameColumnsAndTheOmitMark) {
  const std::string line = kReadme.L1;
  std::string described = catalog::with_description(line, "New text");
  EXPECT_EQ(described, catalog::fit(line.substr(0, 32) + pad40("New text"), 80));

  std::string omitted = catalog::with_omit_toggled(line);
  EXPECT_EQ(omitted[72], '\x11');
  EXPECT_EQ(omitted.substr(0, 72), line.substr(0, 72));
  EXPECT_EQ(catalog::with_omit_toggled(omitted), line) << "twice leaves the line without the mark";
  EXPECT_EQ(catalog::with_description(omitted, "x")[72], ' ') << "a new description clears the mark";
  EXPECT_EQ(catalog::with_description(line, std::string(50, 'd')), catalog::fit(line.substr(0, 32) + std::string(40, 'd'), 80));
}

}  // namespace
