#include "catalog/disk_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog_fixture.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/ntx_index.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace {

namespace fs = std::filesystem;
using catalog::StoreStep;

struct Catalogue {
  testing_support::TempDir dir;
  catalog::CatalogFiles files{dir / "DISKS.dat", dir / "DISKS.NTX", dir / "FISKS.dat", dir / "FISKS.NTX"};
  fs::path journal = dir / catalog::kStoreJournal;

  // Two disks with three lines each, indexed on TITLE and COUNT.
  Catalogue() {
    catalog_test::make_catalogue(files, "TITLE");
    xb::Workspace ws;
    xb::WorkArea& disks = ws.area(3);
    xb::WorkArea& lines = ws.area(2);
    disks.use(files.disks, {files.disks_index});
    lines.use(files.lines, {files.lines_index});
    for (int count : {1, 2}) {
      disks.append_blank();
      disks.replace("TITLE", xb::Value::text("OLD " + std::to_string(count)));
      disks.replace("COUNT", xb::Value::number(count));
      for (int n = 0; n < 3; ++n) {
        lines.append_blank();
        lines.replace("L1", xb::Value::text("OLD" + std::to_string(n) + ".TXT"));
        lines.replace("COUNT", xb::Value::number(count));
      }
    }
  }

  static catalog::DiskToStore new_disk(int lines) {
    catalog::DiskToStore disk{"   3", "NEW DISK", "ABC", "remark", "", "1 BYTES IN 1 FILE WITH 9 BYTES FREE", 3,
                              1099511627776, {}};
    for (int n = 0; n < lines; ++n) disk.lines.push_back("FILE" + std::to_string(n) + ".TXT");
    return disk;
  }

  // The catalogue as a restart finds it: both tables and indexes open and
  // agree; returns how many disks and lines carry COUNT 3.
  std::pair<int, int> stored(int* disks_total = nullptr) {
    xb::DbfTable disks(files.disks), lines(files.lines);
    EXPECT_EQ(xb::NtxIndex(files.disks_index).verify(), disks.record_count());
    EXPECT_EQ(xb::NtxIndex(files.lines_index).verify(), lines.record_count());
    auto with_count = [](xb::DbfTable& t) {
      int n = 0;
      const xb::FieldInfo* f = t.field("COUNT");
      for (uint32_t r = 1; r <= t.record_count(); ++r) n += xb::parse_number(xb::field_bytes(t.record(r), *f)) == 3;
      return n;
    };
    if (disks_total) *disks_total = static_cast<int>(disks.record_count());
    return {with_count(disks), with_count(lines)};
  }
};

// Runs the store in a child process that is killed at the `nth` time it
// reaches `kill_at`; the parent then starts over as the program would.
void store_killed_at(Catalogue& c, const catalog::DiskToStore& disk, StoreStep kill_at, int nth) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int seen = 0;
    catalog::store_disk(c.files, c.journal, disk, [&](StoreStep s) {
      if (s == kill_at && ++seen == nth) raise(SIGKILL);
    });
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(DiskStore, KilledAtAnyStepTheDiskIsStoredWholeOrNotAtAll) {
  struct Case {
    const char* what;
    StoreStep step;
    int nth;
    bool stored;
  };
  const Case cases[] = {
      {"journal written", StoreStep::JournalWritten, 1, false},
      {"disk record appended", StoreStep::DiskAppended, 1, false},
      {"first line appended", StoreStep::LineAppended, 1, false},
      {"half the lines", StoreStep::LineAppended, 100, false},
      {"every line appended", StoreStep::LineAppended, 200, false},
      {"tables flushed", StoreStep::TablesFlushed, 1, false},
      {"journal removed", StoreStep::JournalRemoved, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue cat;
    store_killed_at(cat, Catalogue::new_disk(200), c.step, c.nth);
    EXPECT_EQ(catalog::undo_unfinished_store(cat.journal), !c.stored);
    EXPECT_FALSE(fs::exists(cat.journal));
    int disks = 0;
    EXPECT_EQ(cat.stored(&disks), c.stored ? std::make_pair(1, 200) : std::make_pair(0, 0));
    EXPECT_EQ(disks, c.stored ? 3 : 2);
    EXPECT_EQ(cat.stored().second + 6, static_cast<int>(xb::DbfTable(cat.files.lines).record_count()));
  }
}

TEST(DiskStore, AStoreKeepsEveryValueAndTheOldDisks) {
  Catalogue cat;
  catalog::store_disk(cat.files, cat.journal, Catalogue::new_disk(2));
  EXPECT_FALSE(fs::exists(cat.journal));
  EXPECT_FALSE(catalog::undo_unfinished_store(cat.journal)) << "a finished store leaves nothing to undo";
  EXPECT_EQ(cat.stored(), std::make_pair(1, 2));

  xb::Workspace ws;
  xb::WorkArea& disks = ws.area(3);
  disks.use(cat.files.disks, {cat.files.disks_index});
  disks.go_top();  // in TITLE order: NEW DISK first
  EXPECT_EQ(disks.value("TITLE").text(), "NEW DISK             ");
  EXPECT_EQ(disks.value("TNUM").text(), "   3");
  EXPECT_EQ(disks.value("FREEZ").number(), 1099511627776.0);
  EXPECT_EQ(disks.value("FREE").text().substr(0, 12), "1 BYTES IN 1");
  xb::WorkArea& lines = ws.area(2);
  lines.use(cat.files.lines, {cat.files.lines_index});
  ASSERT_TRUE(lines.seek(xb::Value::number(3)));
  EXPECT_EQ(lines.value("L1").text().substr(0, 9), "FILE0.TXT");
  lines.skip();
  EXPECT_EQ(lines.value("L1").text().substr(0, 9), "FILE1.TXT") << "lines keep the order they were listed in";
}

TEST(DiskStore, AJournalThatIsNotOursIsPutAway) {
  Catalogue cat;
  testing_support::write_file(cat.journal, "something else");
  EXPECT_TRUE(catalog::undo_unfinished_store(cat.journal));
  EXPECT_FALSE(fs::exists(cat.journal));
  EXPECT_EQ(xb::DbfTable(cat.files.disks).record_count(), 2u);
}

}  // namespace
