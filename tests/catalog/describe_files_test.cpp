/*
 * Drives the description step for a newly read disk by scripted keys and checks the screen, the
 * staged records and the description file that results. The first key answers the question about
 * one common description: Y sets it and finishes, R sets it and goes on to the editor, and other
 * keys go straight to the editor. The editor shows twelve lines a page and has a prompt after each
 * page. Leaving it writes Z.Z, which one shell command then copies to the drive. Edits go into the
 * staged records in place, so they can be checked even when the script stops halfway.
 */
#include "catalog/describe_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/description_edit.h"
#include "catalog/listing_lines.h"
#include "catalog_fixture.h"
#include "platform/keys.h"

namespace {

namespace k = platform::key;
using catalog::StagedRecord;
using core::RecordKind;
using listing_lines::file_line;

// Padding to 80 keeps the fixed columns in place, so short lines can still be cut by position.
StagedRecord staged(core::RecordKind kind, const std::string& line) {
  StagedRecord r;
  r.kind = kind;
  r.text = catalog::fit(line, 80);
  return r;
}

std::string name_of(int n) {
  std::string name = "FILE" + std::to_string(n) + ".TXT";
  return name;
}

// A disk's staged records: title, `files` file lines (file N described
// "Desc N" when `described`), the two summary records.
std::vector<StagedRecord> disk(int files, bool described = true) {
  // The title takes index 0, so file N sits at records[N]; the tests index by that.
  std::vector<StagedRecord> records = {staged(core::RecordKind::Title, "MYDISK")};
  for (int n = 1; n <= files; ++n)
    records.push_back(
        staged(core::RecordKind::FileLine, file_line(name_of(n), "100", " 1-01-01", described ? "Desc " + std::to_string(n) : "")));
  // Neither these two nor the title may turn up in the description file, whose expected text holds
  // file lines only.
  records.push_back(staged(core::RecordKind::FreeBytes, "    1,000"));
  records.push_back(staged(core::RecordKind::SpaceSummary, "1 BYTES IN 1 FILE WITH 1,000 BYTES FREE"));
  return records;
}

// The description fills columns 33 to 72, which is offset 32 for 40 characters.
std::string description(const StagedRecord& r) { return r.text.substr(32, 40); }

// The records outlive a call of run, so a second run in the same test starts from what the first
// left unless they are set again.
struct DescribeFiles : catalog_test::CatalogFixture {
  std::vector<StagedRecord> records;
  core::DiskValues values{"   7", catalog::fit("MYDISK", 21), "ABC", catalog::fit("first", 65),
                             catalog::fit("second", 65)};
  platform::Screen::Saved screen_after = con.screen().save();

  // Runs the editor; false when the script ran out while it still waited.
  bool run(std::initializer_list<int> keys) {
    con.script(keys);
    try {
      catalog::UPD(st, records, values, screen_after);
    } catch (const testing_support::ScriptEnded&) {
      // Running out of keys unwinds UPD at the point where it waits, and the screen stays as it
      // was then. That is how a test looks at an editor that is still open.
      return false;
    }
    return true;
  }
  const std::string copy_line =
      "attrib -h A:DESCRIPT.ION>&nul^ copy /q z.z A:DESCRIPT.ION>&nul^ del /q z.z^ attrib +h A:DESCRIPT.ION>&nul";
};

TEST(DescribeFiles, AnswerNOpensTheEditorAndWritesOnlyWhenLeft) {
  DescribeFiles f;
  f.records = disk(3);
  f.records[2].text = catalog::fit(file_line(name_of(2), "100", " 1-01-01"), 80);  // no description
  EXPECT_FALSE(f.run({'N'}));
  EXPECT_TRUE(f.commands().empty()) << "nothing is written while the editor is open";
  EXPECT_TRUE(f.screen_shows("}Vellix Description{"));
  EXPECT_EQ(f.row(9, 4, 73), f.records[1].text.substr(0, 73));
  EXPECT_EQ(f.row(11, 4, 73), f.records[3].text.substr(0, 73));
  EXPECT_EQ(f.row(2, 6, 12), "Vosk #:    7");

  f.records = disk(3);
  f.records[2].text = catalog::fit(file_line(name_of(2), "100", " 1-01-01"), 80);
  // Two Esc are needed: the first ends the page, the second answers the prompt after it and ends
  // the editor.
  EXPECT_TRUE(f.run({'N', k::Esc, k::Esc}));
  // Comparing with a list of one also shows that the earlier, interrupted run sent no command.
  EXPECT_EQ(f.commands(), std::vector<std::string>{f.copy_line});
  // Lower-case names, the line without a description left out.
  EXPECT_EQ(f.copied_description_file(), "\r\n\r\nVellix Description File\r\n"
                                         "file1.txt Desc 1                                  \r\n"
                                         "file3.txt Desc 3                                  \r\n\x1A");
}

TEST(DescribeFiles, CommonDescription) {
  struct Case {
    const char* what;
    std::initializer_list<int> keys;
    bool editor_opens;
    bool written;
    const char* description;  // of every line afterwards; nullptr: unchanged
  };
  // The text field opens with MYDISK in it and typing overwrites from the left, so New leaves
  // NewISK. A blank typed first makes a text beginning with a blank, which changes no line: after
  // Y the step then ends with nothing written, after R the editor still opens.
  const Case cases[] = {
      {"Y with the title as offered", {'Y', k::Enter}, false, true, "MYDISK"},
      {"Y with Esc on the text keeps the text shown", {'y', k::Esc}, false, true, "MYDISK"},
      {"Y with a text of its own", {'Y', 'N', 'e', 'w', k::Enter}, false, true, "NewISK"},
      {"Y with a text beginning with a blank changes nothing", {'Y', ' ', k::Enter}, false, false, nullptr},
      {"R sets the text, then the editor opens", {'R', k::Enter}, true, false, "MYDISK"},
      {"R with a blank text: the editor opens", {'r', ' ', k::Enter}, true, false, nullptr},
      {"Esc on the question: the editor", {k::Esc}, true, false, nullptr},
      {"another letter: the editor", {'X'}, true, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DescribeFiles f;
    f.records = disk(2);
    f.records[2].text = catalog::with_omit_toggled(f.records[2].text);
    auto before = f.records;
    // No script here has keys for the editor itself, so run returns false exactly when the editor
    // has opened.
    EXPECT_EQ(f.run(c.keys), !c.editor_opens);
    EXPECT_EQ(f.screen_shows("}Vellix Description{"), c.editor_opens);
    for (size_t i = 1; i <= 2; ++i) {
      if (c.description) {
        EXPECT_EQ(description(f.records[i]), catalog::fit(c.description, 40));
        EXPECT_FALSE(f.records[i].omitted()) << "the common description clears the omit mark";
        EXPECT_EQ(f.records[i].text.substr(0, 32), before[i].text.substr(0, 32));
      } else {
        EXPECT_EQ(f.records[i].text, before[i].text);
      }
    }
    if (c.written) {
      EXPECT_EQ(f.commands(), std::vector<std::string>{f.copy_line});
      // Every line, the names as listed.
      const std::string described = catalog::fit(c.description, 40);
      EXPECT_EQ(f.copied_description_file(), "\r\n\r\nVellix Description File\r\nFILE1.TXT " + described +
                                                 "\r\nFILE2.TXT " + described + "\r\n\x1A");
    } else {
      EXPECT_TRUE(f.commands().empty());
    }
  }
}

TEST(DescribeFiles, OmitMarksAndNewDescriptions) {
  DescribeFiles f;
  f.records = disk(3);
  // PgUp on line 1 twice, on line 2 once; a new description on line 3;
  // Esc on the field of line 1 leaves it.
  ASSERT_TRUE(f.run({'N', k::PgUp, k::PgUp, k::Down, k::PgUp, k::Down, k::Enter, 'f', 'r', 'e', 's', 'h', k::Enter,
                   k::Up, k::Up, k::Enter, 'z', k::Esc, k::PgDn, k::Esc}));
  EXPECT_FALSE(f.records[1].omitted());
  EXPECT_EQ(description(f.records[1]), catalog::fit("Desc 1", 40));
  EXPECT_TRUE(f.records[2].omitted());
  // The five letters of fresh cover "Desc " and leave the old 3 standing.
  EXPECT_EQ(description(f.records[3]), catalog::fit("fresh3", 40)) << "typing overwrites from the first column";
  EXPECT_NE(f.copied_description_file().find("\r\nfile2.txt Desc 2"), std::string::npos)
      << "an omitted line is still written";
}

TEST(DescribeFiles, ANewDescriptionClearsTheOmitMark) {
  DescribeFiles f;
  f.records = disk(1);
  // The script stops inside the editor, so this also shows that Enter stores the description at
  // once, before any file is written.
  ASSERT_FALSE(f.run({'N', k::PgUp, k::Enter, 'x', k::Enter}));
  EXPECT_EQ(description(f.records[1]), catalog::fit("xesc 1", 40));
  EXPECT_FALSE(f.records[1].omitted());
  EXPECT_TRUE(f.was_shown("New Description For: FILE1.TXT"));
}

TEST(DescribeFiles, PagesOfADozen) {
  struct Case {
    const char* what;
    std::initializer_list<int> keys;
    int first_shown;  // file number on row 9
    int last_row;     // last row showing a line
  };
  // Thirty lines make pages starting at 1, 13 and 25; the last holds six lines, on rows 9 to 14.
  // PgDn or Esc only ends the page, and the key after it chooses: Down goes forward, Up goes back,
  // and q shows the same page again.
  const Case cases[] = {
      {"the first page", {'N'}, 1, 20},
      {"forward", {'N', k::PgDn, k::Down}, 13, 20},
      {"forward to the last page", {'N', k::PgDn, k::Down, k::PgDn, k::Down}, 25, 14},
      {"forward past the end wraps", {'N', k::PgDn, k::Down, k::PgDn, k::Down, k::PgDn, k::Down}, 1, 20},
      {"back from the first page stays", {'N', k::Esc, k::Up}, 1, 20},
      {"back a dozen", {'N', k::PgDn, k::Down, k::PgDn, k::Down, k::PgDn, k::Up}, 13, 20},
      {"another key: the same page", {'N', k::PgDn, k::Down, k::PgDn, 'q'}, 13, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DescribeFiles f;
    f.records = disk(30);
    EXPECT_FALSE(f.run(c.keys));
    EXPECT_EQ(f.row(9, 4, 12), catalog::fit(name_of(c.first_shown), 12));
    // Rows below the last line must be blank, or lines of a fuller page would remain under a short
    // one.
    for (int r = 9; r <= 20; ++r)
      EXPECT_EQ(f.row(r, 4, 72) == std::string(72, ' '), r > c.last_row) << "row " << r;
  }
}

TEST(DescribeFiles, ADiskWithoutLines) {
  DescribeFiles f;
  f.records = disk(0);
  // One Esc is enough here, where a disk with lines needs two. The file is still written, with its
  // heading and end byte alone.
  ASSERT_TRUE(f.run({'N', k::Esc}));
  EXPECT_EQ(f.copied_description_file(), "\r\n\r\nVellix Description File\r\n\x1a");
}

TEST(DescribeFiles, AFailedCopyShowsTheSwapErrorAndEnds) {
  DescribeFiles f;
  f.records = disk(1);
  f.use_missing_shell();
  // The script ends at the error message, which waits for a key; the run below supplies it and UPD
  // returns normally.
  EXPECT_FALSE(f.run({'N', k::Esc, k::Esc}));
  EXPECT_TRUE(f.screen_shows("Vosk Swap Error!"));
  EXPECT_TRUE(f.screen_shows("Press any key to continue..."));
  EXPECT_TRUE(f.run({'N', k::Esc, k::Esc, ' '}));
  EXPECT_EQ(description(f.records[1]), catalog::fit("Desc 1", 40)) << "the staged descriptions remain";
}

}  // namespace

namespace {

// Z.Z that cannot be written whole is not copied over the disk's own file.
TEST(DescribeFiles, AZzThatCannotBeWrittenIsNotCopied) {
  DescribeFiles f;
  f.records = disk(1);
  // A directory of that name makes opening the file for writing fail, whatever rights the account
  // running the test has.
  std::filesystem::create_directory(f.home / "Z.Z");
  EXPECT_FALSE(f.run({'N', k::Esc, k::Esc}));
  EXPECT_TRUE(f.screen_shows("Error Writing File"));
  EXPECT_TRUE(f.screen_shows("Press any key to continue..."));
  EXPECT_TRUE(f.commands().empty()) << "the copy command is not run";
}

}  // namespace
