// The entry table: the records one entry is stored as, the pairing of a
// disk's entries with its lines (and what does not pair), and the table
// made for a catalogue that has none yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/catalog_entries.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/state.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "support/test_support.h"
#include "platform/drives.h"
#include "xbase/dbf_table.h"

namespace {

namespace fs = std::filesystem;
using core::EntryKind;

// An entry table in a directory of its own, with `entries` appended.
struct EntryTable {
  testing_support::TempDir dir;
  fs::path path = dir / "FOSKS.ent.dat";
  std::vector<std::string> records;

  explicit EntryTable(const std::vector<core::EntryValues>& entries) {
    xbase::DbfTable::create(path, core::entry_table_schema());
    xbase::DbfTable table(path);
    const core::EntryLayout layout(table);
    for (const core::EntryValues& e : entries)
      for (const std::string& r : core::entry_records(table, layout, e)) records.push_back(r);
  }
  // The records as views, for pair_entries.
  std::vector<core::EntryRecord> views(const core::EntryLayout& layout) const {
    std::vector<core::EntryRecord> out;
    for (const std::string& r : records) out.emplace_back(layout, r.data());
    return out;
  }
};

const std::string kLong = std::string(79, 'a') + "\xc3\xa9" + std::string(100, 'b');  // é across a piece's end

std::vector<core::EntryValues> sample(long count) {
  return {
      {count, EntryKind::Top, "", 0, 0, "/GAMES/"},
      {count, EntryKind::File, "README.TXT          6", 9223372036854775807, 19970501143005, "readme.txt"},
      {count, EntryKind::FolderLine, "\\GAMES\\SUB\\", 0, 0, "/GAMES/Sub/"},
      {count, EntryKind::File, "LONGNA~1.TXT", 1, 20240229235959, kLong},
  };
}

}  // namespace

TEST(CatalogEntries, AnEntryIsItsRecordThenItsNamesPieces) {
  EntryTable t(sample(12));
  ASSERT_EQ(t.records.size(), 6u);  // Top, file, folder line, a file whose name goes on twice
  auto text = [&](size_t r) { return std::string(base::trim_right(t.records[r])); };
  //                 flag COUNT   KIND SHORT         SIZE                  MDATE     MTIME    NLEN NAME
  EXPECT_EQ(text(1), " " "     12" "F" "README.TXT  " "9223372036854775807" "19970501" "14:30:05" " 10" "readme.txt");
  EXPECT_EQ(text(2), " " "     12" "P" "\\GAMES\\SUB\\ " "                  0" "        " "        " " 11" "/GAMES/Sub/");
  // 79 bytes, then é would be cut: the piece ends before it.
  EXPECT_EQ(text(3).substr(56), " 79" + std::string(79, 'a'));
  EXPECT_EQ(text(4), " " "     12" "+" + std::string(12 + 19 + 8 + 8, ' ') + " 80" "\xc3\xa9" + std::string(78, 'b'));
  EXPECT_EQ(text(5).substr(56), " 22" + std::string(22, 'b'));

  xbase::DbfTable table(t.path);
  const core::EntryLayout layout(table);
  const std::vector<std::string_view> lines = {"README.TXT          6", "\\GAMES\\SUB\\", "LONGNA~1.TXT        1"};
  const std::vector<core::LineEntry> paired = core::pair_entries(lines, t.views(layout));
  ASSERT_EQ(paired.size(), 3u);
  EXPECT_EQ(paired[0].name, "readme.txt");
  EXPECT_EQ(paired[0].folder, "/GAMES/");
  EXPECT_EQ(paired[0].size, 9223372036854775807);
  EXPECT_EQ(paired[0].date, "19970501");
  EXPECT_EQ(paired[0].time, "14:30:05");
  EXPECT_EQ(paired[1].kind, EntryKind::FolderLine);
  EXPECT_EQ(paired[1].folder, "/GAMES/Sub/");
  EXPECT_EQ(paired[2].name, kLong);
  EXPECT_EQ(paired[2].folder, "/GAMES/Sub/");
}

TEST(CatalogEntries, EntriesOutOfStepWithTheLinesAreNone) {
  EntryTable t(sample(12));
  xbase::DbfTable table(t.path);
  const core::EntryLayout layout(table);
  std::vector<core::EntryRecord> records = t.views(layout);
  struct Case {
    const char* what;
    std::vector<std::string_view> lines;
    size_t drop_first = 0;  // records left off the front
  };
  const Case cases[] = {
      {"a line more (an older program added one)", {"README.TXT", "\\GAMES\\SUB\\", "LONGNA~1.TXT", "NEW.TXT"}},
      {"a line fewer", {"README.TXT", "\\GAMES\\SUB\\"}},
      {"the lines sorted by an older program", {"LONGNA~1.TXT", "README.TXT", "\\GAMES\\SUB\\"}},
      {"a file where the folder line stood", {"README.TXT", "\\GAMES\\SUB\\X", "LONGNA~1.TXT"}},
      {"no Top record", {"README.TXT", "\\GAMES\\SUB\\", "LONGNA~1.TXT"}, 1},
      {"no entries at all", {"README.TXT"}, records.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::span<const core::EntryRecord> some(records.data() + c.drop_first, records.size() - c.drop_first);
    EXPECT_TRUE(core::pair_entries(c.lines, some).empty());
  }
  // A SHORT of 12 columns: a folder line longer than that pairs by them.
  EXPECT_EQ(core::pair_entries(std::vector<std::string_view>{"README.TXT", "\\GAMES\\SUB\\  more", "LONGNA~1.TXT"},
                               records)
                .size(),
            3u);
}

// A catalogue written before the entry table: the first open makes it,
// empty, with its index; opened again it is kept. On a drive that cannot
// take it, the catalogue opens without it.
TEST(CatalogEntries, AnOlderCatalogueGetsItsEntryTableAtItsFirstOpen) {
  testing_support::TempDir home;
  fs::create_directories(home / "drives/C");
  testing_support::write_file(home / "platform.cfg", "C = drives/C\n");
  platform::Drives drives(home.path());
  testing_support::ScriptConsole con;
  core::State st(con);
  st.drives = &drives;
  testing_support::CatalogFiles files = testing_support::use_catalogue(st, "C", home / "drives/C", "VOSKS");
  testing_support::make_empty_catalogue(files);
  fs::remove(files.entries);
  fs::remove(files.entries_index);

  core::open_catalog_tables(st);
  EXPECT_TRUE(core::entries_open(st));
  EXPECT_EQ(xbase::DbfTable(files.entries).record_count(), 0u);
  EXPECT_TRUE(fs::exists(files.entries_index));
  EXPECT_EQ(st.ws.current_number(), static_cast<int>(core::Area::Disks));
  EXPECT_EQ(con.waits(), 0) << "no note for a table the catalogue did not have";

  // Once more without it, on a medium that is read-only for now.
  core::close_all_tables(st);
  st.catalog_lock.reset();
  fs::remove(files.entries);
  fs::remove(files.entries_index);
  testing_support::TmpfsMount medium(home / "drives/C");
  if (!medium.mounted()) GTEST_SKIP() << medium.why_not();
  ASSERT_TRUE(medium.set_read_only(true));
  core::open_catalog_tables(st);
  EXPECT_FALSE(core::entries_open(st));
  EXPECT_TRUE(st.ws.area(core::Area::FileLines).is_open());
  EXPECT_FALSE(fs::exists(files.entries));
  // Writable again: the first change finds it made.
  ASSERT_TRUE(medium.set_read_only(false));
  EXPECT_TRUE(core::catalog_writable(st));
  EXPECT_TRUE(core::entries_open(st));
  core::close_all_tables(st);
  st.catalog_lock.reset();
}
