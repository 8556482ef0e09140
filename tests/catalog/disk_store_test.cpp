#include "catalog/disk_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "core/catalog_tables.h"
#include "support/ntx_walk.h"
#include "xbase/dbf_table.h"
#include "xbase/journal.h"
#include "xbase/ntx_index.h"

namespace {

namespace fs = std::filesystem;
using catalog::StoreStep;

// A catalogue of two disks with three lines each, open in areas 2 and 3,
// the disk table indexed on TITLE.
struct Catalogue : catalog_test::CatalogFixture {
  testing_support::CatalogFiles files = use_catalogue();

  Catalogue() {
    fs::remove(files.disks_index);
    testing_support::make_empty_catalogue(files, "TITLE");
    core::open_catalog_tables(st);
    for (long count : {1, 2}) {
      catalog::DiskToStore old{"", "OLD " + std::to_string(count), "", "", "", "", count, 0, {}};
      for (int n = 0; n < 3; ++n) old.lines.push_back("OLD" + std::to_string(n) + ".TXT");
      catalog::store_disk(st, old);
    }
  }

  static catalog::DiskToStore new_disk(int lines) {
    catalog::DiskToStore disk{"   3", "NEW DISK", "ABC", "remark", "", "1 BYTES IN 1 FILE WITH 9 BYTES FREE", 3,
                              1099511627776, {}};
    for (int n = 0; n < lines; ++n) disk.lines.push_back("FILE" + std::to_string(n) + ".TXT");
    return disk;
  }

  // FILL as the settings record holds it.
  long stored_fill() {
    xbase::DbfTable settings(home / "COLOUR.SET");
    return static_cast<long>(xbase::parse_number(xbase::field_bytes(settings.record(1), *settings.field("FILL"))));
  }

  // The catalogue as a restart finds it: both tables and indexes open and
  // agree; returns how many disks and lines carry COUNT 3.
  std::pair<int, int> stored() {
    xbase::DbfTable disks(files.disks), lines(files.lines);
    EXPECT_EQ(testing_support::ntx_entries(files.disks_index), disks.record_count());
    EXPECT_EQ(testing_support::ntx_entries(files.lines_index), lines.record_count());
    auto with_count = [](xbase::DbfTable& t) {
      int n = 0;
      const xbase::FieldInfo* f = t.field("COUNT");
      for (uint32_t r = 1; r <= t.record_count(); ++r) n += xbase::parse_number(xbase::field_bytes(t.record(r), *f)) == 3;
      return n;
    };
    EXPECT_EQ(disks.record_count() - with_count(disks), 2u) << "the disks that were there stay";
    EXPECT_EQ(lines.record_count() - with_count(lines), 6u);
    return {with_count(disks), with_count(lines)};
  }
};

// Runs the store in a child process that is killed when it reaches a step
// of the store for the `nth` time, or a point of the journal's commit;
// then starts over as the program would.
void store_killed(Catalogue& c, const catalog::DiskToStore& disk, StoreStep step, int nth, const char* point,
                  int nth_point = 1) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int seen = 0, points = 0;
    if (point)
      xbase::Journal::set_test_hook([point, nth_point, &points](const char* at) {
        if (std::strcmp(at, point) == 0 && ++points == nth_point) raise(SIGKILL);
      });
    catalog::store_disk(c.st, disk, [&](StoreStep s) {
      if (!point && s == step && ++seen == nth) raise(SIGKILL);
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  core::close_all_tables(c.st);
  core::recover_catalog_change(c.st);
}

TEST(DiskStore, KilledAtAnyStepTheDiskIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* what;
    StoreStep step;
    int nth;
    const char* journal_point;  // a point inside the commit instead
    bool stored;
  };
  const Case cases[] = {
      {"disk record appended", StoreStep::DiskAppended, 1, nullptr, false},
      {"first line appended", StoreStep::LineAppended, 1, nullptr, false},
      {"half the lines", StoreStep::LineAppended, 100, nullptr, false},
      {"every line appended", StoreStep::LineAppended, 200, nullptr, false},
      {"tables flushed", StoreStep::LineAppended, 0, "tables flushed", false},
      {"commit marker written", StoreStep::LineAppended, 0, "commit marker written", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    store_killed(cat, Catalogue::new_disk(200), c.step, c.nth, c.journal_point);
    EXPECT_FALSE(fs::exists(cat.home / "CHANGE.JNL"));
    EXPECT_EQ(cat.stored(), c.stored ? std::make_pair(1, 200) : std::make_pair(0, 0));
    EXPECT_EQ(cat.stored_fill(), c.stored ? 3 : 2) << "the count goes with the disk";
  }
}

TEST(DiskStore, AStoreKeepsEveryValueInIndexOrder) {
  Catalogue cat;
  catalog::store_disk(cat.st, Catalogue::new_disk(2));
  EXPECT_FALSE(fs::exists(cat.home / "CHANGE.JNL"));
  EXPECT_EQ(cat.stored(), std::make_pair(1, 2));

  xbase::WorkArea& disks = cat.st.ws.area(core::Area::Disks);
  disks.go_top();  // in TITLE order: NEW DISK first
  EXPECT_EQ(disks.value("TITLE").text(), "NEW DISK             ");
  EXPECT_EQ(disks.value("TNUM").text(), "   3");
  EXPECT_EQ(disks.value("FREEZ").number(), 1099511627776.0);
  EXPECT_EQ(disks.value("FREE").text().substr(0, 12), "1 BYTES IN 1");
  xbase::WorkArea& lines = cat.st.ws.area(core::Area::FileLines);
  ASSERT_TRUE(lines.seek(xbase::Value::number(3)));
  EXPECT_EQ(lines.value("L1").text().substr(0, 9), "FILE0.TXT");
  lines.skip();
  EXPECT_EQ(lines.value("L1").text().substr(0, 9), "FILE1.TXT") << "lines keep the order they were listed in";
}

// A disk read with its folders: its lines, and its entries beside them,
// two of whose names are longer than one record of the entry table holds.
struct TreeDisk {
  std::vector<std::string> names;
  catalog::DiskToStore disk;

  explicit TreeDisk(long count, int files) {
    disk = Catalogue::new_disk(0);
    disk.count = count;
    disk.title = "TREE " + std::to_string(count);
    for (int n = 0; n < files; ++n) {
      disk.lines.push_back("FILE" + std::to_string(n) + ".TXT");
      names.push_back(n % 50 == 7 ? std::string(200, 'x') + std::to_string(n) : "File n\xc2\xb0 " + std::to_string(n) + ".txt");
    }
    disk.lines.push_back("\\SUB\\");
    names.push_back("/Sub folder/");
    disk.entries.push_back({count, core::EntryKind::Top, "", 0, 0, "/"});
    for (size_t n = 0; n < disk.lines.size(); ++n) {
      const bool folder = n + 1 == disk.lines.size();
      disk.entries.push_back({count, folder ? core::EntryKind::FolderLine : core::EntryKind::File, disk.lines[n],
                              folder ? 0 : static_cast<int64_t>(n) * 1000000007, folder ? 0 : 20190612143005,
                              names[n]});
    }
  }
};

// The entry records with COUNT `count` in the entry table, and whether its
// index lists every record.
int entry_records(Catalogue& c, long count) {
  xbase::DbfTable entries(c.files.entries);
  EXPECT_EQ(testing_support::ntx_entries(c.files.entries_index), entries.record_count());
  const xbase::FieldInfo* f = entries.field("COUNT");
  int n = 0;
  for (uint32_t r = 1; r <= entries.record_count(); ++r)
    n += xbase::parse_number(xbase::field_bytes(entries.record(r), *f)) == count;
  return n;
}

TEST(DiskStore, ATreeKilledAtAnyStepLeavesTheThreeTablesOldOrNewInStep) {
  struct Case {
    const char* what;
    StoreStep step;
    int nth;
    const char* journal_point;  // a point of the journal instead
    int nth_point;
    bool stored;
  };
  const Case cases[] = {
      {"the entry table enlisted", StoreStep::LineAppended, 0, "table enlisted", 4, false},
      {"disk record appended", StoreStep::DiskAppended, 1, nullptr, 0, false},
      {"half the lines", StoreStep::LineAppended, 60, nullptr, 0, false},
      {"the entries appended", StoreStep::EntriesAppended, 1, nullptr, 0, false},
      {"tables flushed", StoreStep::LineAppended, 0, "tables flushed", 1, false},
      {"commit marker written", StoreStep::LineAppended, 0, "commit marker written", 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    const TreeDisk old_tree(4, 3);  // a disk with entries that must stay as it is
    catalog::store_disk(cat.st, old_tree.disk);
    const TreeDisk tree(3, 120);
    store_killed(cat, tree.disk, c.step, c.nth, c.journal_point, c.nth_point);
    EXPECT_FALSE(fs::exists(cat.home / "CHANGE.JNL"));
    EXPECT_EQ(entry_records(cat, 4), 5 + 0);
    EXPECT_EQ(entry_records(cat, 3), c.stored ? 1 + 121 + 2 * 3 : 0);  // Top, a record a line, long names go on

    // The lines and the entries as the next start opens them. (Not the disk
    // index: a key the child put into one of its pages leaves the file's
    // size and time as this process last saw them.)
    core::open_file_lines(cat.st);
    core::open_entries(cat.st);
    const core::DiskEntries stored = core::DiskEntries::read(cat.st, 3);
    ASSERT_EQ(stored.present(), c.stored);
    if (!c.stored) continue;
    ASSERT_EQ(stored.size(), 121u);
    EXPECT_EQ(stored.at(7).name, std::string(200, 'x') + "7");
    EXPECT_EQ(stored.at(8).name, "File n\xc2\xb0 8.txt");
    EXPECT_EQ(stored.at(8).size, 8000000056);
    EXPECT_EQ(stored.at(8).folder, "/");
    EXPECT_EQ(stored.at(120).kind, core::EntryKind::FolderLine);
    EXPECT_EQ(stored.at(120).name, "/Sub folder/");
    EXPECT_EQ(core::DiskEntries::read(cat.st, 4).size(), 4u);
  }
}

}  // namespace
