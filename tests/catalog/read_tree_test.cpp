// Reading every folder of a disk (platform.cfg's folders = all, the
// default): ADD through the real ndos, the file lines with their folder
// lines, the entries beside them as the program and the peers read them,
// and Esc while the shell lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/read_disk.h"
#include "catalog_fixture.h"
#include "core/catalog_entries.h"
#include "core/catalog_tables.h"
#include "platform/keys.h"
#include "support/peer_readers.h"
#include "xbase/dbf_table.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform::key;
using testing_support::write_file;

const std::string kBeach = "\xc3\x89t\xc3\xa9 \xc3\xa0 la plage.jpg";  // "Été à la plage.jpg"

std::string line72(const std::string& s) { return catalog::fit(s, 72); }

// Drive A: a file at the top, a folder of photos with one of its own and an
// empty one, and a folder with its own DESCRIPT.ION; all dated 1 May 1997,
// 14:30.
struct ReadTree : catalog_test::CatalogFixture {
  testing_support::CatalogFiles files = use_catalogue();

  ReadTree() {
    use_ndos();
    use_folders("all");
    fs::create_directories(drive_a / "Photos/2019");
    fs::create_directories(drive_a / "Photos/empty");
    fs::create_directories(drive_a / "Docs");
    write_file(drive_a / "readme.txt", "hello\n");
    write_file(drive_a / "Photos/My holiday.jpg", "jpg");
    write_file(drive_a / "Photos/2019" / kBeach, std::string(5000, 'b'));
    write_file(drive_a / "Docs/notes.txt", "n");
    write_file(drive_a / "Docs/DESCRIPT.ION", "notes.txt Some notes\r\n");
    for (const auto& e : fs::recursive_directory_iterator(drive_a))
      testing_support::run_command("touch -t 199705011430 '" + e.path().string() + "'");
    st.OPT = "GN";
    st.AUDO = 1;
    st.ANS = "Y";
    core::open_catalog_tables(st);
  }

  // ADD with `keys`; false when the script ran out while it still waited.
  bool run(std::initializer_list<int> keys, bool* added) {
    con.script(keys);
    try {
      *added = catalog::ADD(st);
    } catch (const testing_support::ScriptEnded&) {
      return false;
    }
    return true;
  }

  std::vector<std::string> lines() {
    xbase::DbfTable t(files.lines);
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r) out.emplace_back(xbase::field_bytes(t.record(r), *t.field("L1")));
    return out;
  }
};

}  // namespace

TEST(ReadTree, EveryFolderAfterItsLineWithItsEntriesBeside) {
  ReadTree f;
  bool added = false;
  ASSERT_TRUE(f.run({k::PgDn, 'N', 'N'}, &added));
  ASSERT_TRUE(added);
  EXPECT_EQ(f.lines(), (std::vector<std::string>{
                           line72("DOCS    <DIR>           5-01-97"),
                           line72("PHOTOS  <DIR>           5-01-97"),
                           line72("README.TXT          6   5-01-97"),
                           line72("\\DOCS\\"),
                           line72("NOTES.TXT           1   5-01-97 Some notes"),
                           line72("\\PHOTOS\\"),
                           line72("2019    <DIR>           5-01-97"),
                           line72("EMPTY   <DIR>           5-01-97"),
                           line72("MYHOLI~1.JPG        3   5-01-97 My holiday.jpg"),
                           line72("\\PHOTOS\\2019\\"),
                           line72("_T__LA~1.JPG     5000   5-01-97 \x90t\x82 \x85 la plage.jpg"),
                           line72("\\PHOTOS\\EMPTY\\"),
                       }));

  const core::DiskEntries entries = core::DiskEntries::read(f.st, 1);
  ASSERT_TRUE(entries.present());
  ASSERT_EQ(entries.size(), 12u);
  struct Expected {
    size_t line;
    core::EntryKind kind;
    std::string name, folder;
    int64_t size;
  };
  const Expected expected[] = {
      {0, core::EntryKind::Folder, "Docs", "/", 0},
      {2, core::EntryKind::File, "readme.txt", "/", 6},
      {3, core::EntryKind::FolderLine, "/Docs/", "/Docs/", 0},
      {4, core::EntryKind::File, "notes.txt", "/Docs/", 1},
      {8, core::EntryKind::File, "My holiday.jpg", "/Photos/", 3},
      {10, core::EntryKind::File, kBeach, "/Photos/2019/", 5000},
      {11, core::EntryKind::FolderLine, "/Photos/empty/", "/Photos/empty/", 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(entries.at(e.line).kind, e.kind);
    EXPECT_EQ(entries.at(e.line).name, e.name);
    EXPECT_EQ(entries.at(e.line).folder, e.folder);
    EXPECT_EQ(entries.at(e.line).size, e.size);
  }
  EXPECT_EQ(entries.at(10).date, "19970501");
  EXPECT_EQ(entries.at(10).time, "14:30:00");

  // The file-line table is the one an older program knows: L1 and COUNT,
  // the folder line a line like any other.
  const std::vector<std::string> line_rows = testing_support::peer_rows("dbfread", f.files.lines);
  ASSERT_EQ(line_rows.size(), 12u);
  EXPECT_EQ(line_rows[5], "R 0|\\PHOTOS\\|1.0");
  EXPECT_EQ(line_rows[8], "R 0|MYHOLI~1.JPG        3   5-01-97 My holiday.jpg|1.0");

  // The peers read the entry table, its names as the file system has them.
  const std::vector<std::string> rows = testing_support::peer_rows("dbfread", f.files.entries, "utf-8");
  ASSERT_EQ(rows.size(), 13u);
  EXPECT_EQ(rows[0], "R 0|1.0|T||0.0|None||1.0|/");
  EXPECT_EQ(rows[3], "R 0|1.0|F|README.TXT|6.0|19970501|14:30:00|10.0|readme.txt");
  EXPECT_EQ(rows[11], "R 0|1.0|F|_T__LA~1.JPG|5000.0|19970501|14:30:00|" +
                          std::to_string(kBeach.size()) + ".0|\u00c9t\u00e9 \u00e0 la plage.jpg");
  EXPECT_EQ(testing_support::peer_rows("dbf", f.files.entries, "utf-8"), rows);
  testing_support::peer_walk(f.files.entries_index, f.files.entries, "COUNT");
}

TEST(ReadTree, ADiskWithoutFoldersGivesTheTablesOfOneLevel) {
  std::vector<std::string> lines[2];
  std::string disk_records[2];
  for (const char* setting : {"top", "all"}) {
    ReadTree f;
    f.use_folders(setting);
    fs::remove_all(f.drive_a / "Photos");
    fs::remove_all(f.drive_a / "Docs");
    write_file(f.drive_a / "Long File Name.txt", "x");
    testing_support::run_command("touch -t 199705011430 '" + f.drive_a.string() + "'/*");
    bool added = false;
    ASSERT_TRUE(f.run({k::PgDn, 'N', 'N'}, &added));
    ASSERT_TRUE(added);
    const bool all = std::string(setting) == "all";
    lines[all] = f.lines();
    xbase::DbfTable disks(f.files.disks);
    ASSERT_EQ(disks.record_count(), 1u);
    // Up to FREE's " WITH": the free count is the machine's, changing between reads.
    const std::string record(disks.record(1), disks.record_length());
    disk_records[all] = record.substr(0, record.find(" WITH "));
    const core::DiskEntries entries = core::DiskEntries::read(f.st, 1);
    EXPECT_EQ(entries.present(), all) << setting;
    if (all) {
      EXPECT_EQ(entries.at(0).name, "Long File Name.txt");
    }
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(disk_records[0], disk_records[1]);
}

// Esc while the shell lists the disk: "Stop Reading?", and Y stores
// nothing and asks "Another?". The shell here waits before it lists, so
// that the watch sees the key while it runs.
TEST(ReadTree, EscWhileTheShellListsAsksWhetherToStop) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "not stopped");
    ReadTree f;
    f.use_shell("#!/bin/sh\nsleep 0.3\nexec '" + (testing_support::binary_dir() / "ndos").string() + "' \"$@\"\n");
    f.con.type_ahead({k::Esc});
    bool added = false;
    ASSERT_TRUE(stop ? f.run({'Y', 'N'}, &added) : f.run({'N', k::PgDn, 'N', 'N'}, &added));
    EXPECT_TRUE(f.was_shown("Stop Reading?"));
    EXPECT_EQ(added, !stop);
    EXPECT_EQ(f.lines().size(), stop ? 0u : 12u);
    EXPECT_EQ(xbase::DbfTable(f.files.entries).record_count(), stop ? 0u : 13u);
    for (const char* left : {"blick.txt", "blick.ent", "bink.ali"}) EXPECT_FALSE(fs::exists(f.home / left)) << left;
  }
}
