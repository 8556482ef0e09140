/*
 * Checks how staged listing records become the bytes of a DESCRIPT.ION file, and how a listing
 * line is edited. Small builders make 80-column records, which go to description_file either
 * alone, for a disk without such a file, or with the text of an existing one, which is merged. The
 * merged text is then read back through platform::read_descriptions, so that writer and reader are
 * held to the same format. The last test covers the line edits alone, which depend on fixed
 * columns: the name part in 0 to 31, the description in 32 to 71 and the omit mark in 72.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/description_edit.h"
#include "catalog/description_file.h"
#include "catalog/listing_lines.h"
#include "platform/descript_ion.h"

namespace {

using catalog::DescriptionLines;
using core::RecordKind;
using catalog::StagedRecord;

// The text is brought to 80 columns here, because the omit mark and the description are found by
// column and not by a separator.
StagedRecord rec(core::RecordKind kind, const std::string& line, bool deleted = false) {
  StagedRecord r;
  r.kind = kind;
  r.text = catalog::fit(line, 80);
  r.deleted = deleted;
  return r;
}

// A description is written at its full 40 columns, so the expected bytes must hold the trailing
// blanks too.
std::string pad40(const std::string& s) { return catalog::fit(s, 40); }

const std::string kHead = "\r\n\r\nVellix Description File";
// The last line break comes before the Ctrl-Z, so a file without entries is just kHead and kEnd.
const std::string kEnd = "\r\n\x1a";

using listing_lines::file_line;

const StagedRecord kReadme = rec(core::RecordKind::FileLine, file_line("README.TXT", "1234", " 1-05-97", "Read me first"));
// No description: this record tells the two modes apart. AllUpper writes NOTES with 40 blanks,
// DescribedLower leaves it out.
const StagedRecord kBare = rec(core::RecordKind::FileLine, file_line("NOTES", "12", " 2-01-97"));
const StagedRecord kGames = rec(core::RecordKind::FileLine, file_line("GAMES", "<DIR>", "12-31-96", "Games"));
// Cutting to 72 columns first puts the \x11 at index 72, just behind the description; a mark in
// another column would not count as one.
const StagedRecord kOmitted = rec(core::RecordKind::FileLine, catalog::fit(file_line("OLD.BAK", "9", " 3-01-97", "Old copy"), 72) + "\x11");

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
       {rec(core::RecordKind::Title, "TITLE"), rec(core::RecordKind::FileLine, file_line("GONE.TXT", "1", " 1-01-01", "Gone"), true),
        kReadme, rec(core::RecordKind::FreeBytes, "   1,024"),
        rec(core::RecordKind::SpaceSummary, "1 BYTES IN 1 FILE WITH 1,024 BYTES FREE")},
       DescriptionLines::AllUpper, kHead + "\r\nREADME.TXT " + pad40("Read me first") + kEnd},
      {"the top folder's lines: the folders below it have files of their own",
       {kReadme, rec(core::RecordKind::FileLine, "\\GAMES\\"), kBare}, DescriptionLines::AllUpper,
       kHead + "\r\nREADME.TXT " + pad40("Read me first") + kEnd},
  };
  for (const auto& c : cases) EXPECT_EQ(catalog::description_file(c.records, c.which), c.bytes) << c.what;
}

// The flag decides whether a merge touches an entry that the disk's file already has; without it
// the text in the record is ignored.
StagedRecord edited(const std::string& name, const std::string& description) {
  StagedRecord r = rec(core::RecordKind::FileLine, file_line(name, "1", " 1-01-01", description));
  r.description_edited = true;
  return r;
}

// The disk's own description file is merged: only what the user edited
// changes; every other entry stays byte for byte, those of files the
// listing did not show (hidden, gone) and those after a stray Ctrl-Z too.
TEST(DescriptionFile, TheDisksOwnFileIsMergedNotReplaced) {
  // The odd spots are deliberate: bytes after a Ctrl-D, a bare line feed after hidden.sys, a
  // Ctrl-Z in the middle, a quoted name. The literal is split after \x1A because the "af" of
  // after.txt would otherwise be read as more hex digits.
  const std::string existing = kHead + "\r\nreadme.txt A description far longer than forty characters, kept whole" +
                               "\r\nprog.exe The program\x04\x01\xFF binary data\r\nhidden.sys Hidden file the listing left out" +
                               "\ngone.txt A file that is no longer there\r\n\x1A" "after.txt Described after a stray end\r\n" +
                               "NOTES Old notes\r\n\"two words.txt\" Quoted\r\n\x1A";
  // README.TXT holds a shortened description but is not flagged, so the long one on the disk must
  // survive. NOTES is edited to an empty text, which removes its entry.
  const std::vector<StagedRecord> staged = {
      rec(core::RecordKind::FileLine, file_line("README.TXT", "1", " 1-01-01", "A description far longer than forty ch")),
      edited("PROG.EXE", "New program text"),
      edited("NEW.TXT", "Brand new"),
      edited("NOTES", ""),
      rec(core::RecordKind::FileLine, file_line("AFTER.TXT", "1", " 1-01-01", "Described after a stray end")),
  };
  // prog.exe gets new text only up to its Ctrl-D, new.txt goes behind the old entries in lower
  // case, and the bare line feed comes out as CR LF.
  const std::string merged = kHead + "\r\nreadme.txt A description far longer than forty characters, kept whole" +
                             "\r\nprog.exe " + pad40("New program text") + "\x04\x01\xFF binary data" +
                             "\r\nhidden.sys Hidden file the listing left out\r\ngone.txt A file that is no longer there" +
                             "\r\n\x1A" "after.txt Described after a stray end\r\n\"two words.txt\" Quoted" +
                             "\r\nnew.txt " + pad40("Brand new") + kEnd;
  EXPECT_EQ(catalog::description_file(staged, DescriptionLines::DescribedLower, existing), merged);

  // The common description edits every line; names stay as the file spells them.
  std::vector<StagedRecord> all = {edited("README.TXT", "Common"), edited("NOTES", "Common")};
  // AllUpper does not change the spelling of names already in the file: readme.txt stays in lower
  // case and NOTES in upper case.
  EXPECT_EQ(catalog::description_file(all, DescriptionLines::AllUpper, existing),
            kHead + "\r\nreadme.txt " + pad40("Common") + "\r\nprog.exe The program\x04\x01\xFF binary data" +
                "\r\nhidden.sys Hidden file the listing left out\r\ngone.txt A file that is no longer there" +
                "\r\n\x1A" "after.txt Described after a stray end\r\nNOTES " + pad40("Common") +
                "\r\n\"two words.txt\" Quoted" + kEnd);

  // What the shell then shows.
  const std::map<std::string, std::string> shown = {
      {"README.TXT", "A description far longer than forty characters, kept whole"},
      {"PROG.EXE", "New program text"},
      {"HIDDEN.SYS", "Hidden file the listing left out"},
      {"GONE.TXT", "A file that is no longer there"},
      {"AFTER.TXT", "Described after a stray end"},
      {"TWO WORDS.TXT", "Quoted"},
      {"NEW.TXT", "Brand new"},
      {"VELLIX", "Description File"},
  };
  // Names come back in upper case without quotes, descriptions without padding or the bytes from
  // Ctrl-D on. The heading line parses like an entry, hence VELLIX.
  EXPECT_EQ(platform::read_descriptions(merged), shown);
}

TEST(DescriptionFile, EditsKeepTheNameColumnsAndTheOmitMark) {
  const std::string line = kReadme.text;
  std::string described = catalog::with_description(line, "New text");
  EXPECT_EQ(described, catalog::fit(line.substr(0, 32) + pad40("New text"), 80));

  std::string omitted = catalog::with_omit_toggled(line);
  EXPECT_EQ(omitted[72], '\x11');
  EXPECT_EQ(omitted.substr(0, 72), line.substr(0, 72));
  EXPECT_EQ(catalog::with_omit_toggled(omitted), line) << "twice leaves the line without the mark";
  // The line is rebuilt from its first 32 columns, so anything behind the description, the mark
  // included, turns blank.
  EXPECT_EQ(catalog::with_description(omitted, "x")[72], ' ') << "a new description clears the mark";
  // 50 characters are cut to 40; the excess must not run into column 72, where it would stand in
  // the place of the mark.
  EXPECT_EQ(catalog::with_description(line, std::string(50, 'd')), catalog::fit(line.substr(0, 32) + std::string(40, 'd'), 80));
}

}  // namespace
