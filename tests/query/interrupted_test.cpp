// A query while a change is being made: the program making it (a child
// here) is stopped dead at every point of its journal and after every
// write, and the queries then run on what it left, before anything is
// recovered. Each reads the catalogue whole as it was before the change
// (or, past the commit marker, as it is after it), says so, and writes
// nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <map>

#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/settings.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/line_output.h"
#include "query_fixture.h"
#include "support/screen_fixture.h"
#include "xbase/journal.h"

namespace query_test {
namespace {

using xbase::Value;

// The change: disk 12 erased (its record and lines deleted, both tables
// packed at the commit), disk 1 retitled in place, disk 13 added with two
// lines. `step` is called after each write.
void make_change(const QueryFixture& fx, const std::function<void()>& step) {
  testing_support::ScriptedConsole con;
  platform::LineOutput out{con.screen(), nullptr};
  platform::Drives drives(fx.home);
  core::State st(con);
  st.drives = &drives;
  st.out = &out;
  st.DD = "C";
  core::set_file_names(st, "VOSKS");
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  lines.use(fx.lines, {fx.data / "FOSKS.NTX"});
  disks.use(fx.disks, {fx.data / "VOSKS.NTX"});
  core::CatalogChange change(st);
  disks.go_to(4);
  disks.delete_record();
  step();
  for (uint32_t line = 5; line <= 9; ++line) {
    lines.go_to(line);
    lines.delete_record();
    step();
  }
  disks.go_to(1);
  disks.replace("TITLE", Value::text("Games, renamed"));
  step();
  disks.append_record({{"TNUM", Value::text("  13")}, {"TITLE", Value::text("New")}, {"COUNT", Value::number(5)}});
  step();
  for (const char* name : {"NEW.TXT", "NEWER.ZIP"}) {
    lines.append_record({{"L1", Value::text(file_line(name, "1", "1-01-01", ""))}, {"COUNT", Value::number(5)}});
    step();
  }
  lines.pack();
  disks.pack();
  change.commit();
}

// What the queries give: their output, the export's files, and whatever
// they said on standard error.
struct Seen {
  std::string out, err;
  bool operator==(const Seen&) const = default;
};

Seen queries(const QueryFixture& fx) {
  Seen seen;
  const fs::path dir = fx.tmp / "export";
  fs::remove_all(dir);
  fs::create_directory(dir);
  for (const char* args : {"list --json", "find --file .zip --csv", "show 1", "show 12 --json"}) {
    const Outcome run = fx.vellix(args);
    seen.out += std::string(args) + " -> " + std::to_string(run.status) + "\n" + run.out;
    seen.err += run.err;
  }
  const Outcome exported = fx.vellix("export --format csv " + dir.string());
  seen.err += exported.err;
  seen.out += testing_support::read_file(dir / "disks.csv") + testing_support::read_file(dir / "lines.csv");
  return seen;
}

// Every file of the program directory and the catalogue, as it is now.
std::map<fs::path, std::string> files(const QueryFixture& fx) {
  std::map<fs::path, std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(fx.home))
    if (entry.is_regular_file()) all[entry.path()] = testing_support::read_file(entry.path());
  return all;
}

TEST(QueryBesideAChange, EveryPointReadsTheOldOrTheNewStateWhole) {
  std::string before, after;
  {
    QueryFixture fx;
    before = queries(fx).out;
    make_change(fx, [] {});
    after = queries(fx).out;
  }
  ASSERT_NE(before, after);
  int journal_points = 0, committed_points = 0;
  for (int at = 1;; ++at) {
    QueryFixture fx;
    bool committed = false;
    const int status = testing_support::exit_status_in_child([&] {
      int n = 0;
      auto event = [&](const char* point) {
        if (point && std::string(point) == "commit marker written") committed = true;
        if (++n == at) _exit(committed ? 8 : 9);
      };
      xbase::Journal::set_test_hook(event);
      make_change(fx, [&] { event(nullptr); });
    });
    if (status == 0) break;  // ran to its end: every point has been tried
    ASSERT_TRUE(status == 8 || status == 9) << status;
    SCOPED_TRACE("stopped at event " + std::to_string(at));
    ASSERT_TRUE(fs::exists(fx.home / core::kChangeJournal));
    const std::map<fs::path, std::string> left = files(fx);
    const Seen seen = queries(fx);
    const bool past_marker = status == 8;
    EXPECT_EQ(seen.out, past_marker ? after : before);
    EXPECT_NE(seen.err.find(past_marker ? "read as finished" : "read as before the change"), std::string::npos)
        << seen.err;
    EXPECT_EQ(files(fx), left) << "the queries wrote nothing";
    ++journal_points;
    committed_points += past_marker;
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
  EXPECT_GT(committed_points, 0);
  EXPECT_GT(journal_points - committed_points, 5);
}

}  // namespace
}  // namespace query_test
