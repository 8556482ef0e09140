#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <cstring>
#include <functional>
#include <numeric>
#include <set>
#include <sstream>

#include "support/ntx_walk.h"
#include "support/journal_frames.h"
#include "xbase/journal_format.h"
#include "support/test_support.h"
#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/journal_view.h"
#include "xbase/workspace.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::run_command;
using testing_support::source_dir;
using testing_support::TempDir;
using testing_support::write_file;
namespace fs = std::filesystem;

namespace {

// A small catalogue: a disk table on TNUM and a file-line table on COUNT.
// Disk 1 has so many lines that disk 2's lines straddle the boundary of a
// run of before-images (64 KiB of 46-byte records), and line 7 is deleted.
struct Catalog {
  explicit Catalog(fs::path d) : dir(std::move(d)) {}
  fs::path dir;
  fs::path disks() const { return dir / "DISKS.DBF"; }
  fs::path disks_ntx() const { return dir / "DISKS.NTX"; }
  fs::path lines() const { return dir / "LINES.DBF"; }
  fs::path lines_ntx() const { return dir / "LINES.NTX"; }
  fs::path journal() const { return dir / "CHANGE.JNL"; }
};

constexpr int kLinesPerDisk[] = {1410, 30, 1500};

const Catalog& template_catalog() {
  static TempDir dir;
  static Catalog c = [] {
    Catalog cat(dir.path());
    DbfTable::create(cat.disks(), {{"TNUM", FieldType::Character, 4, 0},
                                   {"TITLE", FieldType::Character, 20, 0},
                                   {"COUNT", FieldType::Numeric, 5, 0},
                                   {"FREE", FieldType::Character, 12, 0}});
    DbfTable::create(cat.lines(), {{"L1", FieldType::Character, 40, 0}, {"COUNT", FieldType::Numeric, 5, 0}});
    Workspace ws;
    WorkArea& disks = ws.area(3);
    WorkArea& lines = ws.area(2);
    disks.use(cat.disks());
    disks.index_on("TNUM", cat.disks_ntx());
    lines.use(cat.lines());
    lines.index_on("COUNT", cat.lines_ntx());
    for (int d = 1; d <= 3; ++d) {
      disks.append_blank();
      disks.replace("TNUM", Value::text("000" + std::to_string(d)));
      disks.replace("TITLE", Value::text("DISK " + std::to_string(d)));
      disks.replace("COUNT", Value::number(d));
      disks.replace("FREE", Value::text("1,000"));
      for (int i = 1; i <= kLinesPerDisk[d - 1]; ++i) {
        lines.append_blank();
        lines.replace("L1", Value::text("file" + std::to_string(d) + "-" + std::to_string(i) + ".txt"));
        lines.replace("COUNT", Value::number(d));
      }
    }
    lines.go_to(7);
    lines.delete_record();
    return cat;
  }();
  return c;
}

Catalog fresh_catalog(const fs::path& dir) {
  const Catalog& t = template_catalog();
  Catalog c(dir);
  for (auto [from, to] : {std::pair{t.disks(), c.disks()}, {t.disks_ntx(), c.disks_ntx()}, {t.lines(), c.lines()},
                          {t.lines_ntx(), c.lines_ntx()}})
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  return c;
}

// A table and its index as text: every byte of the table but the date, and
// every index entry in index order. Fails the test when an index entry
// does not carry its record's key or a record is not in the index once.
std::string state_of(const fs::path& table, const fs::path& index, const char* key_field) {
  std::string bytes = read_file(table);
  EXPECT_GT(bytes.size(), 4u) << table;
  if (bytes.size() > 4) bytes.replace(1, 3, "ymd");
  std::ostringstream out;
  out << bytes << "\n";
  DbfTable t(table);
  NtxIndex x(index);
  const FieldInfo* f = t.field(key_field);
  EXPECT_EQ(testing_support::ntx_entries(x.path()), t.record_count()) << index;
  std::vector<int> seen(t.record_count() + 1, 0);
  for (bool ok = x.first(); ok; ok = x.next()) {
    out << x.key() << ':' << x.recno() << '\n';
    if (x.recno() == 0 || x.recno() > t.record_count()) {
      ADD_FAILURE() << index << " names record " << x.recno();
      continue;
    }
    ++seen[x.recno()];
    std::string expected(t.record(x.recno()) + f->offset, f->def.length);
    if (f->def.type == FieldType::Numeric) std::replace(expected.begin(), expected.end(), ' ', '0');
    EXPECT_EQ(std::string(x.key()), expected) << index << " record " << x.recno();
  }
  for (uint32_t r = 1; r <= t.record_count(); ++r) EXPECT_EQ(seen[r], 1) << index << " record " << r;
  return out.str();
}

std::string state_of(const Catalog& c) {
  return state_of(c.disks(), c.disks_ntx(), "TNUM") + state_of(c.lines(), c.lines_ntx(), "COUNT");
}

// The catalogue's four files byte for byte, as a stopped change left them.
std::string files_of(const Catalog& c) {
  return read_file(c.disks()) + read_file(c.disks_ntx()) + read_file(c.lines()) + read_file(c.lines_ntx());
}

// ------------------------------------------------------------ changes

using Step = std::function<void(const char*)>;

struct Areas {
  explicit Areas(const Catalog& c) {
    lines.use(c.lines(), {c.lines_ntx()});
    disks.use(c.disks(), {c.disks_ntx()});
  }
  Workspace ws;
  WorkArea& lines = ws.area(2);
  WorkArea& disks = ws.area(3);
  Journal* journal = nullptr;  // the change they are in; none on the bare engine
};

void delete_lines_of(WorkArea& lines, int count, const Step& step) {
  for (lines.seek(Value::number(count)); !lines.eof() && lines.value("COUNT").number() == count; lines.skip()) {
    lines.delete_record();
    step("line deleted");
  }
}

void append_lines(WorkArea& lines, int count, int n, const Step& step) {
  for (int i = 1; i <= n; ++i) {
    lines.append_blank();
    lines.replace("L1", Value::text("new" + std::to_string(count) + "-" + std::to_string(i) + ".txt"));
    lines.replace("COUNT", Value::number(count));
    step("line appended");
  }
}

// The file-line table written whole beside itself (sorted on L1, from
// the last name down, without disk 2's lines) and put in its place: at the
// commit in a change, at once on the bare engine.
void rewrite_lines(Areas& a, const Step& step) {
  const fs::path table = a.lines.table().path(), index = a.lines.index(0).path();
  const std::string key = a.lines.index(0).expression();
  const fs::path fresh = table.parent_path() / "TEMP.DBF";
  if (a.journal) a.journal->replace_at_commit(a.lines, fresh);
  a.lines.sort_to(fresh, {{"L1", true}}, "COUNT <> 2");
  step("table sorted");
  if (a.journal) return;
  a.lines.close();
  fs::rename(fresh, table);
  // The old index does not fit the new table: built anew from it, as the
  // journal builds it at the commit.
  a.lines.use(table);
  a.lines.index_on(key, index);
  a.lines.use(table, {index});
}

// The changes the catalogue makes, each run with a journal when one is
// given and on the bare engine otherwise, and the journal's points each
// reaches on its way.
struct Scenario {
  const char* name;
  std::function<void(Areas&, const Step&)> run;
  std::set<std::string> points;
};

const std::set<std::string> kJournalPoints = {"table enlisted",        "before-image written", "replacement noted",
                                              "tables flushed",        "commit marker written", "table renamed",
                                              "replacement done",      "pack done"};

const Scenario kScenarios[] = {
    {"add",
     [](Areas& a, const Step& step) {
       a.disks.append_blank();
       a.disks.replace("TNUM", Value::text("0004"));
       a.disks.replace("TITLE", Value::text("NEW DISK"));
       a.disks.replace("COUNT", Value::number(4));
       step("disk appended");
       append_lines(a.lines, 4, 3, step);
     },
     {"table enlisted", "tables flushed", "commit marker written"}},
    {"re-read",
     [](Areas& a, const Step& step) {
       delete_lines_of(a.lines, 2, step);
       append_lines(a.lines, 2, 4, step);
       ASSERT_TRUE(a.disks.seek(Value::text("0002")));
       a.disks.replace("FREE", Value::text("2,500"));
       step("disk replaced");
       a.lines.pack();
       step("lines packed");
     },
     {"table enlisted", "before-image written", "tables flushed", "commit marker written", "pack done"}},
    {"erase",
     [](Areas& a, const Step& step) {
       ASSERT_TRUE(a.disks.seek(Value::text("0002")));
       a.disks.delete_record();
       step("disk deleted");
       delete_lines_of(a.lines, 2, step);
       a.lines.pack();
       a.disks.pack();
       step("tables packed");
     },
     {"table enlisted", "before-image written", "tables flushed", "commit marker written", "pack done"}},
    // A table rewritten whole beside itself, and a record of the other
    // changed in place in the same change.
    {"rewrite",
     [](Areas& a, const Step& step) {
       ASSERT_TRUE(a.disks.seek(Value::text("0002")));
       a.disks.replace("FREE", Value::text("rewritten"));
       step("disk replaced");
       rewrite_lines(a, step);
     },
     {"table enlisted", "before-image written", "replacement noted", "tables flushed", "commit marker written",
      "table renamed", "replacement done"}},
};

void run_journalled(const Catalog& c, const Scenario& s, const Step& step) {
  Areas a(c);
  Journal j(c.journal());
  a.journal = &j;
  j.enlist(a.disks);
  j.enlist(a.lines);
  s.run(a, step);
  j.commit();
}

// What the change gives on the bare engine.
std::string reference_state(const Scenario& s) {
  TempDir dir;
  Catalog c = fresh_catalog(dir.path());
  {
    Areas a(c);
    s.run(a, [](const char*) {});
  }
  return state_of(c);
}

class HookGuard {
 public:
  explicit HookGuard(std::function<void(const char*)> hook) { Journal::set_test_hook(std::move(hook)); }
  ~HookGuard() { Journal::set_test_hook({}); }
};

struct Killed {};

// Runs `body` in a child process; a test hook in it stops the child dead
// with _exit(9). True when the child was stopped, false when it ran to
// its end.
bool stopped_in_child(const std::function<void()>& body) {
  const int status = testing_support::exit_status_in_child(body);
  EXPECT_TRUE(status == 9 || status == 0) << status;
  return status == 9;
}

// The change, stopped at its event number `at` (a journal point or a step
// of the change). The events reached are written to `log`, one
// "name journal-size" line each.
bool run_killed_at(const Catalog& c, const Scenario& s, int at, const fs::path& log) {
  return stopped_in_child([&] {
    int n = 0;
    std::string events;
    Step event = [&](const char* name) {
      std::error_code ec;
      events += std::string(name) + " " + std::to_string(fs::file_size(c.journal(), ec)) + "\n";
      if (++n == at) {
        std::ofstream(log) << events;
        _exit(9);
      }
    };
    Journal::set_test_hook(event);
    run_journalled(c, s, event);
  });
}

// Recovery stopped at its first point (a table restored, a pack done), as
// a second kill at the next start would.
bool recover_killed(const Catalog& c) {
  return stopped_in_child([&] {
    Journal::set_test_hook([](const char*) { _exit(9); });
    Journal::recover(c.journal());
  });
}

std::vector<std::pair<std::string, uint64_t>> read_events(const fs::path& log) {
  std::vector<std::pair<std::string, uint64_t>> events;
  std::istringstream in(read_file(log));
  for (std::string line; std::getline(in, line);) {
    size_t sp = line.rfind(' ');
    events.emplace_back(line.substr(0, sp), std::stoull(line.substr(sp + 1)));
  }
  return events;
}

bool committed(const std::vector<std::pair<std::string, uint64_t>>& events) {
  for (const auto& e : events)
    if (e.first == "commit marker written") return true;
  return false;
}

// ------------------------------------------------------------ tests

// A killed change, recovered at the next start, leaves the old state when
// it was killed before its commit marker and the whole new one after it:
// tried at every journal point and after every write of the change, each
// time with the recovery killed once too.
TEST(JournalKill, EveryPointGivesTheOldOrTheWholeNewState) {
  const std::string old_state = state_of(template_catalog());
  for (const Scenario& s : kScenarios) {
    const std::string new_state = reference_state(s);
    ASSERT_NE(new_state, old_state) << s.name;
    bool stopped = true;
    int at = 1;
    std::set<std::string> points;
    for (; stopped; ++at) {
      TempDir dir;
      Catalog c = fresh_catalog(dir.path());
      stopped = run_killed_at(c, s, at, dir / "events");
      if (!stopped) {
        EXPECT_FALSE(fs::exists(c.journal())) << s.name << ": a finished change leaves no journal";
        EXPECT_EQ(state_of(c), new_state) << s.name;
        break;
      }
      auto events = read_events(dir / "events");
      points.insert(events.back().first);
      // The recovery itself is stopped once and then done again.
      const bool stopped_again = recover_killed(c);
      EXPECT_EQ(Journal::recover(c.journal()).found, stopped_again) << s.name << " at " << events.back().first;
      EXPECT_FALSE(fs::exists(c.journal()));
      EXPECT_EQ(state_of(c), committed(events) ? new_state : old_state) << s.name << " stopped at event " << at
                                                                        << " (" << events.back().first << ")";
      ASSERT_FALSE(::testing::Test::HasFailure()) << s.name << " at event " << at;
    }
    for (const std::string& p : kJournalPoints) EXPECT_EQ(points.count(p), s.points.count(p)) << s.name << " at " << p;
  }
}

// The live records of a table, flag and all, in record order: what a
// reader that hides deleted records sees of it.
std::vector<std::string> live_records(DbfTable table) {
  std::vector<std::string> live;
  std::string record(table.record_length(), ' ');
  for (uint32_t n = 1; n <= table.record_count(); ++n) {
    table.read_records(n, 1, record.data());
    if (record[0] != dbf::kDeleted) live.push_back(record);
  }
  return live;
}

// A reader that must not write (a query beside the program) reads the
// tables through the journal a killed change left, before any recovery:
// at every point, the records of the old state before the commit marker
// and those of the new state after it, and the files stay as they were.
TEST(JournalRead, EveryPointReadsTheOldOrTheNewRecords) {
  const Catalog& old_catalog = template_catalog();
  const auto old_disks = live_records(DbfTable(old_catalog.disks()));
  const auto old_lines = live_records(DbfTable(old_catalog.lines()));
  for (const Scenario& s : kScenarios) {
    TempDir reference_dir;
    const Catalog reference = fresh_catalog(reference_dir.path());
    {
      Areas a(reference);
      s.run(a, [](const char*) {});
    }
    const auto new_disks = live_records(DbfTable(reference.disks())), new_lines = live_records(DbfTable(reference.lines()));
    for (int at = 1;; ++at) {
      TempDir dir;
      Catalog c = fresh_catalog(dir.path());
      if (!run_killed_at(c, s, at, dir / "events")) break;
      const auto events = read_events(dir / "events");
      SCOPED_TRACE(std::string(s.name) + " stopped at event " + std::to_string(at) + " (" + events.back().first + ")");
      if (!fs::exists(c.journal())) continue;  // killed before the journal was made
      const std::string journal_bytes = read_file(c.journal()), disk_bytes = read_file(c.disks()),
                        line_bytes = read_file(c.lines());
      const journal::Contents journal = journal::read(journal_bytes);
      const bool was_committed = journal.ending == journal::Ending::Committed;
      EXPECT_EQ(was_committed, committed(events));
      EXPECT_EQ(live_records(table_as_recovered(journal, c.disks())), was_committed ? new_disks : old_disks);
      EXPECT_EQ(live_records(table_as_recovered(journal, c.lines())), was_committed ? new_lines : old_lines);
      EXPECT_EQ(read_file(c.journal()), journal_bytes);
      EXPECT_EQ(read_file(c.disks()), disk_bytes);
      EXPECT_EQ(read_file(c.lines()), line_bytes);
      ASSERT_FALSE(::testing::Test::HasFailure());
    }
  }
}

// What is laid over a table read as before a change: a record of two
// images takes the first; a record past the count is gone, from every
// read; the table itself cannot be written meanwhile.
TEST(JournalRead, ImagesLaidOverEveryRead) {
  TempDir dir;
  Catalog c = fresh_catalog(dir.path());
  DbfTable table = DbfTable::read_only(c.disks());
  EXPECT_THROW(table.write_record(1, table.record(1)), Error);
  std::string first(table.record(1), table.record_length()), second(table.record(2), table.record_length());
  std::string image_of_2 = second, later_image_of_2 = second;
  image_of_2[1] = 'X';
  later_image_of_2[1] = 'Y';
  table.show_as_before(2, {{2, image_of_2}, {1, first + later_image_of_2}});
  EXPECT_EQ(table.record_count(), 2u);
  EXPECT_EQ(std::string(table.record(2), table.record_length()), image_of_2);
  std::string both(2 * table.record_length(), ' ');
  table.read_records(1, 2, both.data());
  EXPECT_EQ(both, first + image_of_2);
  EXPECT_THROW(table.record(3), Error);
  Workspace ws;
  ws.area(1).use(std::move(table));
  EXPECT_EQ(ws.area(1).count("substr(tnum,1,1) = 'X'"), 1u) << "the scan reads the image too";
  DbfTable past = DbfTable::read_only(c.disks());
  EXPECT_THROW(past.show_as_before(4, {}), Error) << "more records than the file holds";
  EXPECT_THROW(past.show_as_before(2, {{2, first + second}}), Error) << "an image past the count";
  EXPECT_THROW(DbfTable(c.disks()).show_as_before(2, {}), Error) << "only a table opened read only";
}

// A journal cut inside its last entry (killed while writing it) is read up
// to the cut: the write the entry protected never began, so the change is
// undone, and the journal removed. A flipped byte in that last entry is no
// cut a kill leaves: damage, told and kept aside (DamagedJournal below).
TEST(JournalKill, TornTailIsRolledBack) {
  struct Case {
    const char* scenario;
    const char* point;  // the child stops at the last event of this name
    int occurrence;
  };
  const std::string old_state = state_of(template_catalog());
  for (const Case& k : {Case{"add", "table enlisted", 2}, Case{"erase", "before-image written", 2},
                        Case{"re-read", "before-image written", 1}, Case{"re-read", "commit marker written", 1}}) {
    const Scenario& s = *std::find_if(std::begin(kScenarios), std::end(kScenarios),
                                      [&](const Scenario& sc) { return std::string(sc.name) == k.scenario; });
    // The event number of the point, and the journal's size before and
    // after it, from a run that is not stopped.
    int at = 0;
    uint64_t before = 0, after = 0;
    {
      TempDir dir;
      Catalog c = fresh_catalog(dir.path());
      int n = 0, seen = 0;
      uint64_t last = 0;
      Step event = [&](const char* name) {
        ++n;
        uint64_t size = fs::file_size(c.journal());
        if (std::string(name) == k.point && ++seen == k.occurrence) {
          at = n;
          before = last;
          after = size;
        }
        last = size;
      };
      HookGuard guard(event);
      run_journalled(c, s, event);
    }
    ASSERT_GT(at, 0) << k.scenario << " " << k.point;
    ASSERT_GT(after, before);
    const uint64_t len = after - before;
    for (uint64_t cut : {uint64_t{1}, uint64_t{5}, uint64_t{9}, len / 2, len - 1, len}) {
      TempDir dir;
      Catalog c = fresh_catalog(dir.path());
      ASSERT_TRUE(run_killed_at(c, s, at, dir / "events"));
      std::string bytes = read_file(c.journal());
      ASSERT_EQ(bytes.size(), after);
      if (cut == len) bytes[before + len / 2] ^= 0x20;  // whole but damaged
      else bytes.resize(before + cut);
      write_file(c.journal(), bytes);
      const std::string left = files_of(c);
      const Journal::Recovery done = Journal::recover(c.journal());
      EXPECT_TRUE(done.found);
      EXPECT_EQ(done.damaged, cut == len) << k.scenario << " " << k.point << " cut at " << cut;
      EXPECT_FALSE(fs::exists(c.journal()));
      EXPECT_EQ(fs::exists(c.dir / "CHANGE.BAD"), cut == len);
      // A commit marker that does not check may still have been the end
      // of the change: nothing is applied then.
      if (cut == len && std::string(k.point) == "commit marker written") {
        EXPECT_EQ(done.outcome, Journal::Recovery::Outcome::NothingApplied);
        EXPECT_EQ(files_of(c), left);
        continue;
      }
      EXPECT_EQ(state_of(c), old_state) << k.scenario << " " << k.point << " cut at " << cut << " of " << len;
    }
  }
}

// An empty journal (killed as it was made) changes nothing and is removed;
// one in which nothing checks may be a journal destroyed: nothing is
// applied, and it is kept aside naming a table it can no longer name.
TEST(JournalRecover, AnEmptyJournalIsRemovedAndOneThatReadsAsNothingIsKeptAside) {
  const std::string old_state = state_of(template_catalog());
  for (const std::string& bytes : {std::string(), std::string("H\x17\0\0\0vellix", 11),
                                   std::string("vellix store journal 1\0x", 24), std::string(300, 'T')}) {
    TempDir dir;
    Catalog c = fresh_catalog(dir.path());
    write_file(c.journal(), bytes);
    const Journal::Recovery done = Journal::recover(c.journal());
    EXPECT_TRUE(done.found);
    EXPECT_FALSE(fs::exists(c.journal()));
    EXPECT_EQ(state_of(c), old_state);
    const bool killed = bytes.size() < 12;
    EXPECT_EQ(done.damaged, !killed) << bytes.size();
    EXPECT_EQ(fs::exists(c.dir / "CHANGE.BAD"), !killed) << bytes.size();
    if (!killed) {
      EXPECT_EQ(done.outcome, Journal::Recovery::Outcome::NothingApplied);
      EXPECT_EQ(done.not_put_right, std::vector<Journal::Recovery::Loss>{{}});
      EXPECT_EQ(read_file(c.dir / "CHANGE.BAD"), bytes);
    }
  }
  TempDir dir;
  EXPECT_FALSE(Journal::recover(dir / "none.jnl").found);
}

// The records of `now` that differ from those of `before`, by number.
std::vector<uint32_t> records_changed(const fs::path& now, const std::string& before) {
  TempDir dir;
  write_file(dir / "before.dbf", before);
  DbfTable a(now), b(dir / "before.dbf");
  std::vector<uint32_t> changed;
  for (uint32_t r = 1; r <= std::max(a.record_count(), b.record_count()); ++r)
    if (r > a.record_count() || r > b.record_count() ||
        std::memcmp(a.record(r), b.record(r), a.record_length()) != 0)
      changed.push_back(r);
  return changed;
}

std::vector<uint32_t> numbers(uint32_t first, uint32_t last) {
  std::vector<uint32_t> n(last - first + 1);
  std::iota(n.begin(), n.end(), first);
  return n;
}

// Damage before a journal's end (a media fault, not a kill) is never
// applied blind: what checks is applied as far as it shows, the journal is
// kept as CHANGE.BAD (the next start finds none), and the result names
// the table and records that could not be put right.
TEST(DamagedJournal, WhatChecksIsAppliedAndWhatCannotBePutRightIsNamed) {
  using Outcome = Journal::Recovery::Outcome;
  struct Case {
    const char* what;
    const char* scenario;
    const char* point;  // stopped at this event's `occurrence`
    int occurrence;
    std::function<void(std::string&)> damage;
    Outcome outcome;
    std::vector<std::pair<const char*, std::pair<uint32_t, uint32_t>>> lost;  // "" a table no longer named
    std::vector<uint32_t> lines_changed, disks_changed;  // against the old state, after the recovery
  };
  auto flip_in = [](char type, int n) {
    return [=](std::string& b) {
      const testing_support::JournalFrame f = testing_support::journal_frame(b, type, n);
      b[f.at + f.size / 2] ^= 0x20;
    };
  };
  // Disk 2's lines are records 1411 to 1440: the first run of 1424 line
  // images holds 1411 to 1424. Stopped at the third image, those are
  // deleted already. A re-read deletes all 30 and adds 4.
  std::vector<uint32_t> lines_reread = numbers(1411, 1440);
  // The rewritten lines differ from the old ones in every record: sorted,
  // 30 fewer.
  const std::vector<uint32_t> kRewrittenLines = numbers(1, 2940);
  for (uint32_t r : numbers(2941, 2944)) lines_reread.push_back(r);
  const Case cases[] = {
      {"a line image damaged, the change undone", "erase", "before-image written", 3, flip_in('I', 2),
       Outcome::RolledBack, {{"LINES.DBF", {1, 1424}}}, numbers(1411, 1424), {}},
      {"bytes cut out of a line image", "erase", "before-image written", 3,
       [](std::string& b) {
         const testing_support::JournalFrame f = testing_support::journal_frame(b, 'I', 2);
         b.erase(f.at + f.size / 2, 100);
       },
       Outcome::RolledBack, {{"DISKS.DBF", {0, 0}}, {"LINES.DBF", {0, 0}}, {"", {0, 0}}}, numbers(1411, 1424), {}},
      {"the head damaged", "re-read", "tables flushed", 1, flip_in('H', 1), Outcome::RolledBack, {}, {}, {}},
      {"the line table's entry damaged", "re-read", "tables flushed", 1, flip_in('T', 2), Outcome::RolledBack,
       {{"DISKS.DBF", {0, 0}}, {"", {0, 0}}}, lines_reread, {}},
      {"the last table entry damaged: it may have swallowed the commit marker", "add", "tables flushed", 1,
       flip_in('T', 2), Outcome::NothingApplied, {{"DISKS.DBF", {0, 0}}, {"", {0, 0}}}, {}, {}},
      {"a line image damaged, the change finished", "erase", "commit marker written", 1, flip_in('I', 2),
       Outcome::Finished, {}, {}, {}},
      {"the commit marker damaged", "re-read", "commit marker written", 1, flip_in('C', 1), Outcome::NothingApplied,
       {{"DISKS.DBF", {0, 0}}, {"LINES.DBF", {0, 0}}}, {}, {}},
      {"the replacement's entry damaged, the change finished", "rewrite", "commit marker written", 1,
       flip_in('R', 1), Outcome::Finished, {{"DISKS.DBF", {0, 0}}, {"LINES.DBF", {0, 0}}}, {}, {2}},
      // The number of the replaced table flipped (lines, 1, read as disks,
      // 0) after the new lines were renamed into place: not the disks'
      // replacement, and the lines' index is built anew from the new lines.
      {"the replaced table's number damaged after the rename", "rewrite", "table renamed", 1,
       [](std::string& b) {
         const testing_support::JournalFrame f = testing_support::journal_frame(b, 'R', 1);
         b[f.at + journal::kPayloadAt + 4] ^= 0x01;
       },
       Outcome::Finished, {{"DISKS.DBF", {0, 0}}, {"LINES.DBF", {0, 0}}}, kRewrittenLines, {2}},
  };
  const Catalog& t = template_catalog();
  const std::string old_lines = read_file(t.lines()), old_disks = read_file(t.disks());
  for (const Case& k : cases) {
    const Scenario& s = *std::find_if(std::begin(kScenarios), std::end(kScenarios),
                                      [&](const Scenario& sc) { return std::string(sc.name) == k.scenario; });
    TempDir dir;
    Catalog c = fresh_catalog(dir.path());
    // The event number of the point, from the events of a run stopped at
    // its end.
    int at = 0;
    {
      TempDir probe;
      Catalog p = fresh_catalog(probe.path());
      int n = 0, seen = 0;
      Step event = [&](const char* name) {
        ++n;
        if (std::string(name) == k.point && ++seen == k.occurrence && at == 0) at = n;
      };
      HookGuard guard(event);
      run_journalled(p, s, event);
    }
    ASSERT_GT(at, 0) << k.what;
    ASSERT_TRUE(run_killed_at(c, s, at, dir / "events")) << k.what;
    std::string bytes = read_file(c.journal());
    k.damage(bytes);
    write_file(c.journal(), bytes);
    const std::string left = files_of(c);
    const Journal::Recovery done = Journal::recover(c.journal());
    EXPECT_TRUE(done.damaged) << k.what;
    EXPECT_EQ(done.outcome, k.outcome) << k.what;
    std::vector<Journal::Recovery::Loss> lost;
    for (const auto& [table, records] : k.lost)
      lost.push_back({*table ? c.dir / table : fs::path(), records.first, records.second});
    EXPECT_EQ(done.not_put_right, lost) << k.what;
    EXPECT_EQ(done.kept_as, c.dir / "CHANGE.BAD") << k.what;
    EXPECT_EQ(read_file(c.dir / "CHANGE.BAD"), bytes) << k.what;
    EXPECT_FALSE(Journal::recover(c.journal()).found) << k.what << ": met again at the next start";
    if (k.outcome != Outcome::NothingApplied) state_of(c);  // every index holds its table
    if (k.outcome == Outcome::NothingApplied) {
      EXPECT_EQ(files_of(c), left) << k.what;
    } else if (k.outcome == Outcome::Finished && k.lost.empty()) {
      EXPECT_EQ(state_of(c), reference_state(s)) << k.what;
    } else {
      EXPECT_EQ(records_changed(c.lines(), old_lines), k.lines_changed) << k.what;
      EXPECT_EQ(records_changed(c.disks(), old_disks), k.disks_changed) << k.what;
    }
  }
}

// Rolling back, by rollback() or by leaving the change with an exception,
// gives the tables back byte for byte (the header date too), their indexes
// with every record once, and the open areas the restored tables.
TEST(JournalRollback, RestoresTablesIndexesAndAreas) {
  struct Case {
    const char* name;
    std::function<void(Areas&)> change;
  };
  const Step none = [](const char*) {};
  const std::vector<Case> cases = {
      {"appends", [&](Areas& a) { kScenarios[0].run(a, none); }},
      {"delete flags across a run boundary", [&](Areas& a) {
         delete_lines_of(a.lines, 2, none);
         ASSERT_TRUE(a.disks.seek(Value::text("0002")));
         a.disks.delete_record();
       }},
      {"replaced fields and moved keys", [&](Areas& a) {
         for (uint32_t r : {1u, 1424u, 1425u, 2940u}) {
           a.lines.go_to(r);
           a.lines.replace("L1", Value::text("changed"));
         }
         a.lines.go_to(5);
         a.lines.replace("COUNT", Value::number(9));
         a.disks.go_to(1);  // the filter hides it from seek
         a.disks.replace("TNUM", Value::text("0009"));
       }},
      {"recall", [&](Areas& a) {
         a.lines.go_to(7);
         a.lines.recall();
         a.lines.replace("L1", Value::text("recalled"));
       }},
      {"everything with a held pack", [&](Areas& a) {
         a.lines.replace_all("L1", Value::text("all of disk 3"), "COUNT = 3");
         kScenarios[1].run(a, none);
         EXPECT_EQ(a.lines.lastrec(), 2940u + 4u) << "the pack waits for the commit";
         kScenarios[0].run(a, none);
         a.lines.go_to(2000);
         a.lines.replace("L1", Value::text("after the pack"));
       }},
      {"a table rewritten beside itself", [&](Areas& a) { kScenarios[3].run(a, none); }},
  };
  for (const Case& k : cases) {
    for (bool by_exception : {false, true}) {
      TempDir dir;
      Catalog c = fresh_catalog(dir.path());
      for (const fs::path& p : {c.disks(), c.lines()}) {  // an old date, to see it restored
        std::string b = read_file(p);
        b[1] = 97, b[2] = 5, b[3] = 1;
        write_file(p, b);
      }
      const std::string disks_bytes = read_file(c.disks()), lines_bytes = read_file(c.lines());
      const std::string old_state = state_of(c);
      Areas a(c);
      a.disks.set_filter("COUNT > 1");
      try {
        Journal j(c.journal());
        a.journal = &j;
        j.enlist(a.disks);
        j.enlist(a.lines);
        j.enlist(a.lines);  // a second time changes nothing
        k.change(a);
        if (by_exception) throw Killed{};
        j.rollback();
        EXPECT_FALSE(j.active());
      } catch (const Killed&) {
      }
      EXPECT_FALSE(fs::exists(c.journal())) << k.name;
      EXPECT_FALSE(fs::exists(c.dir / "TEMP.DBF")) << k.name;
      EXPECT_EQ(read_file(c.disks()), disks_bytes) << k.name;
      EXPECT_EQ(read_file(c.lines()), lines_bytes) << k.name;
      EXPECT_EQ(state_of(c), old_state) << k.name;
      // The areas see the restored tables, with alias and filter kept.
      EXPECT_EQ(a.lines.lastrec(), 2940u) << k.name;
      EXPECT_EQ(a.disks.alias(), "DISKS");
      EXPECT_EQ(a.disks.value("TNUM").text(), "0002") << k.name << ": the filter hides disk 1";
      for (int d = 1; d <= 3; ++d) {
        int n = 0;
        for (a.lines.seek(Value::number(d)); !a.lines.eof() && a.lines.value("COUNT").number() == d; a.lines.skip()) ++n;
        EXPECT_EQ(n, kLinesPerDisk[d - 1]) << k.name << " disk " << d;
      }
      a.lines.go_to(7);
      EXPECT_TRUE(a.lines.deleted()) << k.name;
      EXPECT_EQ(a.lines.table().journal(), nullptr);
    }
  }
}

// What XBase::Index reads from an index rebuilt by a rollback: every
// record once, in COUNT order.
TEST(JournalRollback, PeerReadsTheRebuiltIndex) {
  TempDir dir;
  Catalog c = fresh_catalog(dir.path());
  {
    Areas a(c);
    Journal j(c.journal());
    j.enlist(a.lines);
    delete_lines_of(a.lines, 3, [](const char*) {});
    append_lines(a.lines, 1, 5, [](const char*) {});
  }
  int status = 0;
  std::string out = run_command("perl " + (source_dir() / "tests/peers/ntx_walk.pl").string() + " " +
                                    c.lines_ntx().string() + " N 2>&1",
                                &status);
  ASSERT_EQ(status, 0) << out;
  std::istringstream in(out);
  std::vector<int> seen(2941, 0);
  double prev = 0;
  int n = 0;
  DbfTable t(c.lines());
  for (std::string line; std::getline(in, line); ++n) {
    size_t tab = line.find('\t');
    double key = std::stod(line.substr(0, tab));
    uint32_t recno = static_cast<uint32_t>(std::stoul(line.substr(tab + 1)));
    ASSERT_TRUE(recno >= 1 && recno <= 2940) << line;
    ++seen[recno];
    EXPECT_GE(key, prev);
    EXPECT_EQ(key, std::stod(std::string(t.record(recno) + 41, 5))) << line;
    prev = key;
  }
  EXPECT_EQ(n, 2940);
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 2940);
}

// A committed change equals the same change on the bare engine, packs
// included; the areas see the packed tables.
TEST(JournalCommit, EqualsTheChangeOnTheBareEngine) {
  for (const Scenario& s : kScenarios) {
    TempDir dir;
    Catalog c = fresh_catalog(dir.path());
    Areas a(c);
    {
      Journal j(c.journal());
      a.journal = &j;
      j.enlist(a.disks);
      j.enlist(a.lines);
      s.run(a, [](const char*) {});
      j.commit();
      EXPECT_FALSE(j.active());
      EXPECT_FALSE(fs::exists(c.journal())) << s.name;
    }
    const std::string state = state_of(c);
    EXPECT_EQ(state, reference_state(s)) << s.name;
    EXPECT_EQ(a.lines.lastrec(), DbfTable(c.lines()).record_count()) << s.name;
    EXPECT_EQ(a.lines.table().journal(), nullptr);
    a.lines.go_to(1);  // later writes go straight to the table again
    a.lines.replace("L1", Value::text("later"));
    EXPECT_FALSE(fs::exists(c.journal()));
  }
}

// Stopped after its commit marker (here by an exception from the test
// hook, as a kill would), a change is finished by recover(): the packs
// still waiting are run and the replacement put in place, also when one
// of them was already done.
TEST(JournalCommit, RecoverFinishesACommittedChange) {
  struct Case {
    const Scenario& scenario;
    const char* point;
  };
  for (const Case& k : {Case{kScenarios[2], "commit marker written"}, Case{kScenarios[2], "pack done"},
                        Case{kScenarios[3], "commit marker written"}, Case{kScenarios[3], "table renamed"},
                        Case{kScenarios[3], "replacement done"}}) {
    TempDir dir;
    Catalog c = fresh_catalog(dir.path());
    {
      HookGuard guard([&](const char* p) {
        if (std::string(p) == k.point) throw Killed{};
      });
      EXPECT_THROW(run_journalled(c, k.scenario, [](const char*) {}), Killed) << k.point;
    }
    ASSERT_TRUE(fs::exists(c.journal())) << k.point;
    EXPECT_TRUE(Journal::recover(c.journal()).found);
    EXPECT_FALSE(fs::exists(c.journal()));
    EXPECT_FALSE(fs::exists(c.dir / "TEMP.DBF"));
    EXPECT_EQ(state_of(c), reference_state(k.scenario)) << k.scenario.name << " " << k.point;
  }
}

// A table written by another tool may fill the descriptors' reserved bytes
// (field offsets, flags); the rewrite, made by our writer, still has the
// same fields and takes its place.
TEST(JournalCommit, AReplacementMatchesItsTableByTheFieldsAlone) {
  TempDir dir;
  Catalog c = fresh_catalog(dir.path());
  std::string bytes = read_file(c.lines());
  bytes[32 + 12] = 1;  // the first field's offset, as FoxPro writes it
  bytes[32 + 32 + 18] = 4;
  write_file(c.lines(), bytes);
  Areas a(c);
  {
    Journal j(c.journal());
    a.journal = &j;
    j.enlist(a.lines);
    rewrite_lines(a, [](const char*) {});
    j.commit();
  }
  EXPECT_EQ(a.lines.lastrec(), 2940u - 30u);
  EXPECT_EQ(testing_support::ntx_entries(c.lines_ntx()), 2940u - 30u);
}

// A replacement the commit cannot put in place (never written, or with
// other fields than its table) is refused before the commit marker, and
// the change is undone; so is a second replacement of one table.
TEST(JournalMisuse, ReplacementsThatCannotTakeThePlace) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& fresh)> write;
  };
  const std::vector<Case> cases = {
      {"never written", [](const fs::path&) {}},
      {"other fields", [](const fs::path& fresh) {
         DbfTable::create(fresh, {{"L1", FieldType::Character, 41, 0}, {"COUNT", FieldType::Numeric, 5, 0}});
       }},
      {"not a table", [](const fs::path& fresh) { write_file(fresh, "no table"); }},
  };
  for (const Case& k : cases) {
    TempDir dir;
    Catalog c = fresh_catalog(dir.path());
    const std::string old_state = state_of(c);
    const fs::path fresh = c.dir / "TEMP.DBF";
    {
      Areas a(c);
      Journal j(c.journal());
      j.enlist(a.lines);
      j.replace_at_commit(a.lines, fresh);
      EXPECT_THROW(j.replace_at_commit(a.lines, c.dir / "OTHER.DBF"), Error) << k.name;
      k.write(fresh);
      EXPECT_THROW(j.commit(), Error) << k.name;
      EXPECT_TRUE(j.active()) << k.name;
    }
    EXPECT_FALSE(fs::exists(c.journal())) << k.name;
    EXPECT_FALSE(fs::exists(fresh)) << k.name;
    EXPECT_EQ(state_of(c), old_state) << k.name;
  }
}

// A journal left behind stops the next change until it is recovered; a
// table closed and opened again inside the change cannot be committed,
// since its later writes were not journalled, and the change is undone.
TEST(JournalMisuse, RefusedWithoutHarm) {
  TempDir dir;
  Catalog c = fresh_catalog(dir.path());
  const std::string old_state = state_of(c);
  {
    Areas a(c);
    Journal j(c.journal());
    EXPECT_THROW(Journal(c.journal()), Error);
    j.enlist(a.lines);
    delete_lines_of(a.lines, 2, [](const char*) {});
    EXPECT_THROW(a.lines.zap(), Error);
    a.lines.use(c.lines(), {c.lines_ntx()});
    EXPECT_THROW(j.commit(), Error);
  }
  EXPECT_FALSE(fs::exists(c.journal()));
  EXPECT_EQ(state_of(c), old_state);
}

}  // namespace
