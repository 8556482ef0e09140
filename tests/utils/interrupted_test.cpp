// The utilities that rewrite the catalogue, killed at every point of their
// change (and their recovery killed once more), or stopped by a full disk:
// the next start finds the old catalogue or the whole new one, with
// indexes that match their tables and the counters that go with them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

#include "core/catalog_entries.h"
#include "core/settings_table.h"
#include "support/ntx_walk.h"
#include "utils/file_sorting.h"
#include "utils/rebuild.h"
#include "utils/upgrade.h"
#include "utils_fixture.h"
#include "xbase/journal.h"

namespace utils_test {
namespace {

namespace k = platform::key;

// A table and its index as text: every byte of the table but its date,
// then the records in index order. Fails the test when the index does not
// hold every record once under the key of its field.
std::string state_of(const fs::path& table, const fs::path& index, const char* key_field) {
  std::string bytes = testing_support::read_file(table);
  if (bytes.size() > 4) bytes.replace(1, 3, "ymd");
  std::ostringstream out;
  out << bytes << "\n";
  xbase::DbfTable t(table);
  xbase::NtxIndex x(index);
  const xbase::FieldInfo& f = *t.field(key_field);
  EXPECT_EQ(x.expression(), key_field) << index;
  EXPECT_EQ(testing_support::ntx_entries(x.path()), t.record_count()) << index;
  std::vector<int> seen(t.record_count() + 1, 0);
  for (bool ok = x.first(); ok; ok = x.next()) {
    out << x.recno() << ' ';
    if (x.recno() == 0 || x.recno() > t.record_count()) {
      ADD_FAILURE() << index << " names record " << x.recno();
      continue;
    }
    ++seen[x.recno()];
    std::string key(f.def.length, ' ');
    const std::string_view stored = xbase::field_bytes(t.record(x.recno()), f);
    if (f.def.type == xbase::FieldType::Numeric)
      xbase::encode_numeric_key(xbase::parse_number(stored), f.def.length, f.def.decimals, key.data());
    else
      key = std::string(stored);
    EXPECT_EQ(std::string(x.key()), key) << index << " record " << x.recno();
  }
  for (uint32_t r = 1; r <= t.record_count(); ++r) EXPECT_EQ(seen[r], 1) << index << " record " << r;
  return out.str();
}

std::string state_of(UtilsFixture& f) {
  return state_of(f.files.disks, f.files.disks_index, "TITLE") + state_of(f.files.lines, f.files.lines_index, "COUNT") +
         state_of(f.files.entries, f.files.entries_index, "COUNT") + "FILL " + std::to_string(f.stored_number("FILL")) +
         " USET " + std::to_string(f.stored_number("USET"));
}

// A catalogue for every task: ghosts, a deleted line, disks out of order,
// the disk index on TITLE, Orbelt's files of both kinds in C:\OLD.
struct Catalogue : UtilsFixture {
  Catalogue() : UtilsFixture("TITLE") {
    add({{"   3", "C THREE", 3, 4}, {"   1", "A ONE", 1, 3}, {"   4", "   GHOST", 4, 0}, {"   2", "B TWO", 2, 5}});
    add_lines({{"   " + line("GHOST.TXT").substr(0, 69), 2}, {line("GONE.TXT"), 1, true}, {line("A.TXT"), 3}});
    // Disk 2 was read with its folders: an entry beside each of its lines,
    // the ghost's too, whose name is longer than one record holds.
    xbase::Workspace ws;
    xbase::WorkArea& entries = ws.area(core::Area::Entries);
    entries.use(files.entries, {files.entries_index});
    std::vector<std::string> starts;
    for (int n = 1; n <= 5; ++n) starts.push_back(catalog_test::file_line(n, ""));
    starts.push_back("   GHOST.TXT");
    const std::string long_name(120, 'g');
    std::vector<core::EntryValues> values = {{2, core::EntryKind::Top, "", 0, 0, "/"}};
    for (const std::string& start : starts)
      values.push_back({2, core::EntryKind::File, start, 100, 19970501143000, start == starts.back() ? long_name : start});
    core::append_entries(entries, values);
    core::store_setting(st, core::SettingField::DiskCount, 4L);
    core::store_setting(st, core::SettingField::NumberingMark, 5L);
    fs::create_directories(drive_c / "OLD");
    orbelt(drive_c / "OLD");
  }
  void orbelt(const fs::path& dir) {
    xbase::DbfTable::create(dir / "TYPED.DAT", {{"COUNT", xbase::FieldType::Numeric, 7, 0},
                                                 {"DIT", xbase::FieldType::Character, 1, 0},
                                                 {"TNUM", xbase::FieldType::Character, 4, 0},
                                                 {"L1", xbase::FieldType::Character, 80, 0}});
    xbase::DbfTable::create(dir / "RECORDS.DAT", core::disk_table_schema());
    for (const char* lines : {"FYPED.DAT", "FECORDS.DAT"}) xbase::DbfTable::create(dir / lines, core::file_line_table_schema());
    xbase::Workspace ws;
    xbase::WorkArea& typed = ws.area(1);
    typed.use(dir / "TYPED.DAT");
    for (long count : {7L, 8L}) {
      for (const char* dit : {"V", "C", "R"}) {
        typed.append_record({{"COUNT", xbase::Value::number(static_cast<double>(count))},
                             {"DIT", xbase::Value::text(dit)},
                             {"TNUM", xbase::Value::text("   " + std::to_string(count))},
                             {"L1", xbase::Value::text(*dit == 'R' ? "X WITH 1,024 BYTES FREE" : "OLD " + std::to_string(count))}});
      }
    }
    xbase::WorkArea& records = ws.area(2);
    records.use(dir / "RECORDS.DAT");
    records.append_record({{"TITLE", xbase::Value::text("OLD NINE")}, {"COUNT", xbase::Value::number(9)},
                           {"FREE", xbase::Value::text("Y WITH 2,048 BYTES FREE")}});
    for (const char* lines : {"FYPED.DAT", "FECORDS.DAT"}) {
      xbase::WorkArea& l = ws.area(3);
      l.use(dir / lines);
      for (int n = 1; n <= 30; ++n)
        l.append_record({{"L1", xbase::Value::text(line("OLD" + std::to_string(n) + ".TXT"))},
                         {"COUNT", xbase::Value::number(7 + n % 3)}});
    }
  }
};

struct Task {
  const char* name;
  std::function<void(Catalogue&)> run;
};

const Task kTasks[] = {
    {"File Sorting -N",
     [](Catalogue& f) {
       f.con.keys({'-', 'N'});
       f.utility(utils::file_sorting);
     }},
    {"Build For Speed", [](Catalogue& f) { f.utility(utils::build_for_speed); }},
    {"Chase Ghosts", [](Catalogue& f) { f.utility(utils::chase_ghosts); }},
    {"Upgrade before 2.61",
     [](Catalogue& f) {
       f.con.text("C:\\OLD").key(k::Enter).text("TYPED").key(k::Enter).key('P');
       f.utility(utils::upgrade);
     }},
    {"Upgrade from 2.61",
     [](Catalogue& f) {
       f.con.text("C:\\OLD").key(k::Enter).text("RECORDS").key(k::Enter).key('A');
       f.utility(utils::upgrade);
     }},
};

// Runs `body` in a child; the journal's test hook logs each point it
// passes into `log` and stops the child dead at the `at`-th. The child's
// exit status: 9 stopped, 0 finished, 2 failed.
int in_child(const fs::path& log, int at, const std::function<void()>& body) {
  return testing_support::exit_status_in_child([&] {
    int n = 0;
    std::string points;
    xbase::Journal::set_test_hook([&](const char* point) {
      points += std::string(point) + "\n";
      testing_support::write_file(log, points);
      if (++n == at) _exit(9);
    });
    body();
  });
}

void expect_no_work_files(Catalogue& f, const std::string& where) {
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL")) << where;
  for (const auto& e : fs::directory_iterator(f.drive_c))
    if (e.is_regular_file()) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name.find("TEMP") == std::string::npos && name.find('~') == std::string::npos)
          << where << ": left behind " << name;
    }
}

TEST(Interrupted, KilledAtEveryPointTheOldCatalogueOrTheWholeNewOne) {
  for (const Task& task : kTasks) {
    std::string old_state, new_state;
    {
      Catalogue f;
      old_state = state_of(f);
      task.run(f);
      f.restart();
      new_state = state_of(f);
      expect_no_work_files(f, task.name);
    }
    ASSERT_NE(old_state, new_state) << task.name;
    int kills = 0;
    for (int at = 1;; ++at) {
      Catalogue f;
      const fs::path log = f.home / "points.log";
      const int status = in_child(log, at, [&] { task.run(f); });
      ASSERT_TRUE(status == 9 || status == 0) << task.name << " at point " << at << ": status " << status;
      const std::vector<std::string> points = lines_of(testing_support::read_file(log));
      const std::string where = std::string(task.name) + " stopped at point " + std::to_string(at) + " (" +
                                (points.empty() ? "" : points.back()) + ")";
      const bool committed = std::find(points.begin(), points.end(), "commit marker written") != points.end();
      if (status == 9) {
        ++kills;
        // The next start is stopped too, at its first point, and then done again.
        in_child(f.home / "recovery.log", 1, [&] { core::recover_catalog_change(f.st); });
      }
      f.restart();
      EXPECT_EQ(state_of(f), status == 0 || committed ? new_state : old_state) << where;
      expect_no_work_files(f, where);
      ASSERT_FALSE(::testing::Test::HasFailure()) << where;
      if (status == 0) break;
    }
    EXPECT_GE(kills, 5) << task.name;
  }
}

// A disk too small for the new file-line table (a limit on the size of the
// files written stands in for it): the change is undone and the catalogue
// is as it was.
TEST(Interrupted, AFullDiskLeavesTheOldCatalogue) {
  for (const Task& task : {kTasks[0], kTasks[1]}) {
    Catalogue f;
    f.add_numbered(40, 60);  // disk 1..40 again, 2,400 lines more: the table outgrows the limit
    f.restart();
    const std::string old_state = state_of(f);
    const int status = in_child(f.home / "points.log", 0, [&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{150 << 10, 150 << 10};
      setrlimit(RLIMIT_FSIZE, &limit);
      task.run(f);
    });
    EXPECT_EQ(status, 2) << task.name << ": the write error comes out of the task";
    f.restart();
    EXPECT_EQ(state_of(f), old_state) << task.name;
    expect_no_work_files(f, task.name);
  }
}

}  // namespace
}  // namespace utils_test
