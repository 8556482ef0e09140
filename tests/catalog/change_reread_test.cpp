// Re-reading a catalogued disk through the real ndos: the new listing
// replaces the disk's lines, old descriptions may be kept, the record's
// number, title, code and remarks stay, and whatever ends it early leaves
// every catalogue file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/change_disk.h"
#include "catalog/columns.h"
#include "catalog/reread_disk.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "xbase/dbf_table.h"
#include "change_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform::key;
using catalog::columns;
using catalog::fit;
using core::RecordKind;
using catalog_test::ChangeFixture;
using catalog_test::Disk;
using testing_support::read_file;
using testing_support::write_file;

// Disk 7 was catalogued with ALPHA.TXT and GAMMA.TXT; drive A now holds
// ALPHA.TXT and BETA.TXT, and the disk's own description file describes
// ALPHA.TXT otherwise. Disk 3 stands beside it in the catalogue.
struct Reread : ChangeFixture {
  Reread() {
    use_ndos();
    write_file(drive_a / "alpha.txt", "aaaa");
    write_file(drive_a / "beta.txt", "bb");
    write_file(drive_a / "DESCRIPT.ION", "alpha.txt New alpha description\r\n");
    testing_support::run_command("touch -t 199705011430 '" + drive_a.string() + "'/*");
    add({{"   3", "OTHER", 3, 2}});
    Disk seven{"   7", "MY DISK", 7, 0, "XYZ", "remark one", "remark two", "OLD SUMMARY", 1};
    add({seven});
    xbase::Workspace ws;
    ws.area(core::Area::FileLines).use(files.lines, {files.lines_index});
    for (const char* line : {"ALPHA.TXT           4   5-01-97 Old alpha", "GAMMA.TXT           9   5-01-97 Old gamma"}) {
      ws.area(core::Area::FileLines).append_blank();
      ws.area(core::Area::FileLines).replace("L1", xbase::Value::text(line));
      ws.area(core::Area::FileLines).replace("COUNT", xbase::Value::number(7));
    }
  }
  // Disk 7 chosen (the second in number order), F answered.
  bool reread(std::vector<int> keys) {
    std::vector<int> all = {k::Down, k::Enter, 'F'};
    all.insert(all.end(), keys.begin(), keys.end());
    for (int key : all) con.key(key);
    return run(catalog::UPDATE, {});
  }
  std::vector<std::string> names(long count) {
    std::vector<std::string> out;
    for (const std::string& l : lines(count)) out.push_back(std::string(catalog::trim(columns(l, 1, 12))));
    return out;
  }
  std::vector<std::string> descriptions(long count) {
    std::vector<std::string> out;
    for (const std::string& l : lines(count)) out.push_back(std::string(catalog::trim(columns(l, 33, 40))));
    return out;
  }
  bool work_files_left() {
    return fs::exists(home / "blick.txt") || fs::exists(home / "bink.ali") ||
           fs::exists(home / "CHANGE.JNL");
  }
};

// Any key at the insert prompt, then the two questions.
TEST(ChangeReread, ReplacesTheLinesAndKeepsTheDiskRecord) {
  struct Case {
    std::vector<int> answers;  // to "Transfer Old Descriptions?" and "Change/Add Descriptions Now?"
    std::string alpha_description;
  };
  for (const Case& c : {Case{{k::Enter, 'N'}, "Old alpha"}, Case{{'N', 'N'}, "New alpha description"},
                        Case{{k::Esc, 'N'}, "New alpha description"}}) {
    Reread f;
    const auto other_before = f.lines(3);
    std::vector<int> keys = {' '};
    keys.insert(keys.end(), c.answers.begin(), c.answers.end());
    EXPECT_FALSE(f.reread(keys)) << "back on the pick list";
    EXPECT_EQ(f.names(7), (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT"}));
    EXPECT_EQ(f.descriptions(7), (std::vector<std::string>{c.alpha_description, ""}));
    EXPECT_EQ(columns(f.lines(7)[0], 1, 32), fit("ALPHA.TXT           4   5-01-97", 32));
    EXPECT_EQ(f.lines(3), other_before);
    EXPECT_EQ(f.line_records(), 4u) << "the old lines are gone for good";

    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 2u);
    const auto& d = disks[1];
    EXPECT_EQ(d.TNUM, "   7");
    EXPECT_EQ(d.TITLE, fit("MY DISK", 21));
    EXPECT_EQ(d.CODE, "XYZ");
    EXPECT_EQ(d.RMK, fit("remark one", 65));
    EXPECT_EQ(d.RMK2, fit("remark two", 65));
    EXPECT_EQ(d.COUNT, 7);
    const std::string free(catalog::trim(d.FREE));
    const std::string head = "6 BYTES IN 2 FILES WITH ", tail = " BYTES FREE";
    ASSERT_EQ(free.substr(0, head.size()), head);
    ASSERT_EQ(free.substr(free.size() - tail.size()), tail);
    std::string count = free.substr(head.size(), free.size() - head.size() - tail.size());
    std::erase(count, ',');
    EXPECT_EQ(d.FREEZ, std::stod(count));
    EXPECT_EQ(disks[0].FREE, fit("OLD SUMMARY", 70));
    EXPECT_FALSE(f.work_files_left());
    EXPECT_TRUE(f.was_shown("Insert Vosk With MY DISK In A:"));
  }
}

TEST(ChangeReread, EveryEarlyEndLeavesTheCatalogueAsItWas) {
  struct Case {
    std::string name;
    std::vector<int> keys;
    std::function<void(Reread&)> arrange;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Esc at the insert prompt", {k::Esc}, [](Reread&) {}, "Insert Vosk With MY DISK"},
      {"shell not run", {' ', ' '}, [](Reread& f) { f.use_missing_shell(); }, "Vosk Swap Error!"},
      {"no files listed",
       {' ', ' '},
       [](Reread& f) { f.use_shell("#!/bin/sh\nprintf 'Invalid drive A:\\r\\n' > blick.txt\n"); },
       "No Files To Catalog!"},
      {"read drive no letter", {' ', ' '}, [](Reread& f) { f.st.RED = "1"; }, "No Files To Catalog!"},
  };
  for (const Case& c : cases) {
    Reread f;
    c.arrange(f);
    const auto before = f.snapshot();
    EXPECT_FALSE(f.reread(c.keys)) << c.name;
    EXPECT_TRUE(f.was_shown(c.shown)) << c.name;
    EXPECT_EQ(f.snapshot(), before) << c.name;
    EXPECT_EQ(f.names(7), (std::vector<std::string>{"ALPHA.TXT", "GAMMA.TXT"})) << c.name;
    EXPECT_FALSE(f.work_files_left()) << c.name;
    EXPECT_EQ(f.row(3, 11, 26), fit("   7 MY DISK", 26)) << c.name << ": the pick list again";
  }
}

// The description editor on the new lines: an omitted line is not stored,
// and the description file is written back to the disk.
TEST(ChangeReread, EditedDescriptionsAndOmittedLines) {
  Reread f;
  // Transfer Y, edit Y; "Use Same Description For All?" N; omit the first
  // line (PgUp), end the page (PgDn) and the editor (Esc).
  EXPECT_FALSE(f.reread({' ', k::Enter, k::Enter, k::Enter, k::PgUp, k::PgDn, k::Esc}));
  EXPECT_TRUE(f.con.was_shown(11, 26, "Transfering Descriptions....")) << "the notice before the work";
  EXPECT_EQ(f.names(7), (std::vector<std::string>{"BETA.TXT"}));
  const std::string written = read_file(f.drive_a / "DESCRIPT.ION");
  EXPECT_NE(written.find("Vellix Description File"), std::string::npos);
  // The disk's own entry is kept byte for byte: only what the user edits
  // in the editor replaces it, not a description transferred from the
  // catalogue.
  EXPECT_NE(written.find("\r\nalpha.txt New alpha description\r\n"), std::string::npos) << written;
  EXPECT_EQ(written.find("Old alpha"), std::string::npos) << written;
  EXPECT_FALSE(f.work_files_left());
}

TEST(ChangeReread, TransferTakesTheFirstOldLineOfTheSameName) {
  std::vector<catalog::StagedRecord> staged(3);
  staged[0].kind = core::RecordKind::FileLine;
  staged[0].text = fit("ALPHA.TXT           4   5-01-97 new", 80);
  staged[1].kind = core::RecordKind::FileLine;
  staged[1].text = fit("BETA.TXT            2   5-01-97 new beta", 80);
  staged[2].kind = core::RecordKind::SpaceSummary;
  staged[2].text = fit("ALPHA.TXT summary", 80);
  const std::vector<std::string> old = {fit("ALPHA.TXT           9   1-01-90", 72),
                                        fit("ALPHA.TXT           9   1-01-90 second", 72)};
  catalog::transfer_descriptions(staged, old);
  EXPECT_EQ(staged[0].text, fit("ALPHA.TXT           4   5-01-97", 80)) << "a blank old description replaces the new";
  EXPECT_EQ(staged[1].text, fit("BETA.TXT            2   5-01-97 new beta", 80));
  EXPECT_EQ(staged[2].text, fit("ALPHA.TXT summary", 80)) << "only file lines";
}

}  // namespace

// The same name in two folders is two files: each takes the old line of
// its own folder, and a folder line keeps its own.
TEST(ChangeReread, TransferKeepsEachFolderApart) {
  auto file_line = [](const std::string& text) {
    catalog::StagedRecord r;
    r.kind = core::RecordKind::FileLine;
    r.text = fit(text, 80);
    return r;
  };
  std::vector<catalog::StagedRecord> staged = {file_line("README.TXT          1   5-01-97"),
                                               file_line("\\ONE\\"),
                                               file_line("README.TXT          2   5-01-97"),
                                               file_line("\\TWO\\"),
                                               file_line("README.TXT          3   5-01-97")};
  const std::vector<std::string> old = {fit("README.TXT          9   1-01-90 top", 72),
                                        fit("\\TWO\\", 72),
                                        fit("README.TXT          9   1-01-90 in two", 72),
                                        fit("\\ONE\\                           Can not be read: gone", 72)};
  catalog::transfer_descriptions(staged, old);
  EXPECT_EQ(staged[0].text, fit("README.TXT          1   5-01-97 top", 80));
  EXPECT_EQ(staged[1].text, fit("\\ONE\\", 80));
  EXPECT_EQ(staged[2].text, fit("README.TXT          2   5-01-97", 80)) << "ONE had no README.TXT";
  EXPECT_EQ(staged[4].text, fit("README.TXT          3   5-01-97 in two", 80));
}

// Read with its folders, the disk's entries go and come with its lines: a
// second re-read of a disk whose folder has gone leaves the entries of the
// files that are there, and the other disk keeps its lines.
TEST(ChangeReread, TheEntriesAreReplacedWithTheLines) {
  Reread f;
  f.use_folders("all");
  fs::create_directories(f.drive_a / "Sub Folder");
  write_file(f.drive_a / "Sub Folder/gamma.txt", "ggg");
  testing_support::run_command("touch -t 199705011430 '" + f.drive_a.string() + "'/*");
  EXPECT_FALSE(f.reread({' ', 'N', 'N'}));
  EXPECT_EQ(f.names(7), (std::vector<std::string>{"SUBFOL~1<DIR", "ALPHA.TXT", "BETA.TXT", "\\SUBFOL~1\\", "GAMMA.TXT"}));
  core::open_catalog_tables(f.st);
  core::DiskEntries entries = core::DiskEntries::read(f.st, 7);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries.at(0).name, "Sub Folder");
  EXPECT_EQ(entries.at(3).name, "/Sub Folder/");
  EXPECT_EQ(entries.at(4).folder, "/Sub Folder/");

  fs::remove_all(f.drive_a / "Sub Folder");
  EXPECT_FALSE(f.reread({' ', 'N', 'N'}));
  EXPECT_EQ(f.names(7), (std::vector<std::string>{"ALPHA.TXT", "BETA.TXT"}));
  core::open_catalog_tables(f.st);
  entries = core::DiskEntries::read(f.st, 7);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at(1).name, "beta.txt");
  EXPECT_EQ(xbase::DbfTable(f.files.entries).record_count(), 3u) << "the Top record and one a line, no more";
  EXPECT_EQ(f.lines(3).size(), 2u);
  EXPECT_FALSE(f.work_files_left());
}
