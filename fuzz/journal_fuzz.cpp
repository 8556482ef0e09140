// The journal's replay: a real change to a small catalogue (a disk added,
// one re-read, one erased, the lines rewritten whole beside themselves) is
// stopped at any of its events, a journal point or a write, where a kill
// would have left the files; its journal is then torn as a kill tears it
// (its last frame, when that was the write in progress), cut (bytes gone
// from before its last frame) or flipped (one byte, anywhere), as a
// medium or a copy damages it. The recovery's promise: the old state, the
// new state, or "could not be put right": nothing applied when it cannot
// tell whether the change was committed, and otherwise every record it
// does not name as it would be had the journal been whole. The journal is
// gone from its place afterwards, and a second recovery finds nothing.
//
// The input: the change (byte 0), the event to stop at (bytes 1-2), the
// damage (byte 3: none, torn, cut, flipped), where (bytes 4-7), how much
// (byte 8) and the byte flipped in (byte 9).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/journal_format.h"
#include "xbase/ntx_index.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;
using xbase::Value;

namespace {

const char* const kFiles[] = {"DISKS.DBF", "DISKS.NTX", "LINES.DBF", "LINES.NTX"};
// Lines of 206 bytes: a run of before-images holds 318 of them, so the
// 690 lines take three runs and disk 2's lie inside the second.
constexpr int kLinesPerDisk[] = {330, 20, 340};

fs::path template_dir() { return fuzz::scratch_dir() / "template"; }
fs::path work_dir() { return fuzz::scratch_dir() / "work"; }
fs::path journal_path() { return work_dir() / "CHANGE.JNL"; }

void make_template() {
  const fs::path dir = template_dir();
  fs::create_directories(dir);
  xbase::DbfTable::create(dir / "DISKS.DBF", {{"TNUM", xbase::FieldType::Character, 4, 0},
                                              {"TITLE", xbase::FieldType::Character, 20, 0},
                                              {"COUNT", xbase::FieldType::Numeric, 5, 0},
                                              {"FREE", xbase::FieldType::Character, 12, 0}});
  xbase::DbfTable::create(dir / "LINES.DBF",
                          {{"L1", xbase::FieldType::Character, 200, 0}, {"COUNT", xbase::FieldType::Numeric, 5, 0}});
  xbase::Workspace ws;
  xbase::WorkArea& disks = ws.area(3);
  xbase::WorkArea& lines = ws.area(2);
  disks.use(dir / "DISKS.DBF");
  disks.index_on("TNUM", dir / "DISKS.NTX");
  lines.use(dir / "LINES.DBF");
  lines.index_on("COUNT", dir / "LINES.NTX");
  for (int d = 1; d <= 3; ++d) {
    disks.append_record({{"TNUM", Value::text("000" + std::to_string(d))},
                         {"TITLE", Value::text("DISK " + std::to_string(d))},
                         {"COUNT", Value::number(d)},
                         {"FREE", Value::text("1,000")}});
    for (int i = 1; i <= kLinesPerDisk[d - 1]; ++i)
      lines.append_record({{"L1", Value::text("file" + std::to_string(d) + "-" + std::to_string(i) + ".txt")},
                           {"COUNT", Value::number(d)}});
  }
  lines.go_to(7);
  lines.delete_record();
}

// The work directory as the template has it, nothing else in it.
void reset_work() { fuzz::copy_tree(template_dir(), work_dir()); }

using Step = std::function<void(const char*)>;

struct Areas {
  Areas() {
    lines.use(work_dir() / "LINES.DBF", {work_dir() / "LINES.NTX"});
    disks.use(work_dir() / "DISKS.DBF", {work_dir() / "DISKS.NTX"});
  }
  xbase::Workspace ws;
  xbase::WorkArea& lines = ws.area(2);
  xbase::WorkArea& disks = ws.area(3);
};

void delete_lines_of(xbase::WorkArea& lines, int count, const Step& step) {
  for (lines.seek(Value::number(count)); !lines.eof() && lines.value("COUNT").number() == count; lines.skip()) {
    lines.delete_record();
    step("line deleted");
  }
}

void append_lines(xbase::WorkArea& lines, int count, int n, const Step& step) {
  for (int i = 1; i <= n; ++i) {
    lines.append_record({{"L1", Value::text("new" + std::to_string(i) + ".txt")}, {"COUNT", Value::number(count)}});
    step("line appended");
  }
}

void replace_free(xbase::WorkArea& disks, const char* free, const Step& step) {
  disks.seek(Value::text("0002"));
  disks.replace("FREE", Value::text(free));
  step("disk replaced");
}

using Change = void (*)(Areas&, xbase::Journal&, const Step&);
const Change kChanges[] = {
    [](Areas& a, xbase::Journal&, const Step& step) {  // a disk added
      a.disks.append_record({{"TNUM", Value::text("0004")}, {"COUNT", Value::number(4)}});
      step("disk appended");
      append_lines(a.lines, 4, 3, step);
    },
    [](Areas& a, xbase::Journal&, const Step& step) {  // disk 2 read again
      delete_lines_of(a.lines, 2, step);
      append_lines(a.lines, 2, 4, step);
      replace_free(a.disks, "2,500", step);
      a.lines.pack();
    },
    [](Areas& a, xbase::Journal&, const Step& step) {  // disk 2 erased
      a.disks.seek(Value::text("0002"));
      a.disks.delete_record();
      step("disk deleted");
      delete_lines_of(a.lines, 2, step);
      a.lines.pack();
      a.disks.pack();
    },
    [](Areas& a, xbase::Journal& j, const Step& step) {  // the lines rewritten whole, without disk 2's
      replace_free(a.disks, "rewritten", step);
      const fs::path fresh = work_dir() / "TEMP.DBF";
      j.replace_at_commit(a.lines, fresh);
      a.lines.sort_to(fresh, {{"L1", true}}, "COUNT <> 2");
      step("table sorted");
    },
};

void run_change(Change change, const Step& step) {
  Areas a;
  xbase::Journal j(journal_path());
  j.enlist(a.disks);
  j.enlist(a.lines);
  change(a, j, step);
  j.commit();
}

// A table as the promise compares it: its records (the header's date
// aside), and its index's entries in order, each checked against its
// record.
struct TableState {
  std::vector<std::string> records;
  std::vector<std::pair<std::string, uint32_t>> entries;
};

std::string key_of(const xbase::DbfTable& table, const char* record, const char* key_field) {
  const xbase::FieldInfo& f = *table.field(key_field);
  const std::string_view bytes(record + f.offset, f.def.length);
  if (f.def.type != xbase::FieldType::Numeric) return std::string(bytes);
  std::string key(f.def.length, ' ');
  fuzz::expect(xbase::encode_numeric_key(xbase::parse_number(bytes), f.def.length, 0, key.data()), "a key fits");
  return key;
}

struct Table {
  const char* file;
  const char* index;
  const char* key_field;
};
const Table kDisks{"DISKS.DBF", "DISKS.NTX", "TNUM"}, kLines{"LINES.DBF", "LINES.NTX", "COUNT"};

TableState state_of(const Table& t) {
  TableState state;
  xbase::DbfTable table(work_dir() / t.file);
  for (uint32_t r = 1; r <= table.record_count(); ++r) state.records.emplace_back(table.record(r), table.record_length());
  xbase::NtxIndex index(work_dir() / t.index);
  std::vector<int> seen(table.record_count() + 1);
  for (bool on = index.first(); on; on = index.next()) {
    fuzz::expect(index.recno() >= 1 && index.recno() <= table.record_count(), "an index entry names a record");
    fuzz::expect(++seen[index.recno()] == 1, "a record stands in the index twice");
    fuzz::expect(index.key() == key_of(table, table.record(index.recno()), t.key_field), "an entry holds its key");
    state.entries.emplace_back(std::string(index.key()), index.recno());
  }
  fuzz::expect(state.entries.size() == table.record_count(), "every record stands in the index");
  return state;
}

struct CatalogState {
  TableState disks, lines;
};

CatalogState catalog_state() { return {state_of(kDisks), state_of(kLines)}; }

std::map<std::string, std::string> files_now() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(work_dir())) files[entry.path().filename()] = fuzz::read_bytes(entry.path());
  return files;
}

void put_back(const std::map<std::string, std::string>& files) {
  reset_work();
  for (const char* name : kFiles) fs::remove(work_dir() / name);
  for (const auto& [name, bytes] : files) fuzz::write_bytes(work_dir() / name, bytes);
}

bool is_frame_written(std::string_view point) {
  return point == "table enlisted" || point == "before-image written" || point == "replacement noted" ||
         point == "commit marker written";
}

struct Input {
  explicit Input(std::string_view in) : bytes(in) {}
  uint32_t at(size_t i, size_t n) const {
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k) v |= static_cast<uint32_t>(i + k < bytes.size() ? static_cast<uint8_t>(bytes[i + k]) : 0) << (8 * k);
    return v;
  }
  std::string_view bytes;
};

// The start of the journal's last frame, as the frames' lengths lay them out.
size_t last_frame_at(const std::string& journal) {
  size_t at = 0, last = 0;
  while (at + xbase::journal::kFrameBytes <= journal.size()) {
    uint32_t length = 0;
    std::memcpy(&length, journal.data() + at + xbase::journal::kLengthAt, 4);
    last = at;
    at += xbase::journal::kFrameBytes + length;
  }
  return last;
}

void damage(std::string& journal, const Input& in, std::string_view point) {
  const uint32_t where = in.at(4, 4), how_much = in.at(8, 1) + 1u;
  const size_t last = last_frame_at(journal);
  switch (in.at(3, 1) % 4) {
    case 1:  // torn: the write in progress when killed
      if (is_frame_written(point)) journal.resize(last + where % (journal.size() - last));
      break;
    case 2:  // cut: bytes gone from before the last frame
      if (last > 0) {
        const size_t from = where % last;
        journal.erase(from, std::min<size_t>(how_much, last - from));
      }
      break;
    case 3:  // flipped
      if (!journal.empty()) journal[where % journal.size()] ^= static_cast<char>(in.at(9, 1) | 1);
      break;
    default:
      break;
  }
}

// The table as expected but where a loss names it: whole, records of it,
// or (when it is not named) a table the journal no longer names; its
// index, built anew or kept, holds its records.
void expect_table(const Table& t, const TableState& expected, const xbase::Journal::Recovery& done) {
  const fs::path table = work_dir() / t.file;
  bool some_lost = false, named = false, unknown_lost = false;
  for (const auto& loss : done.not_put_right) {
    unknown_lost = unknown_lost || loss.table.empty();
    if (loss.table != table) continue;
    named = true;
    if (loss.first == 0) return;  // lost whole
    some_lost = true;
  }
  if (!named && unknown_lost) return;
  const TableState now = state_of(t);
  fuzz::expect(now.records.size() == expected.records.size(), "a table has the records it should");
  for (uint32_t r = 1; r <= now.records.size(); ++r) {
    const bool lost = std::any_of(done.not_put_right.begin(), done.not_put_right.end(), [&](const auto& loss) {
      return loss.table == table && r >= loss.first && r <= loss.last;
    });
    if (!lost) fuzz::expect(now.records[r - 1] == expected.records[r - 1], "a record not named as lost is wrong");
  }
  if (!some_lost) fuzz::expect(now.entries == expected.entries, "an index lists other entries than it should");
}

struct Scenario {
  int events = 0;  // events of a run to its end
  CatalogState after;
};

const Scenario& scenario(size_t which) {
  static std::map<size_t, Scenario> known;
  auto found = known.find(which);
  if (found != known.end()) return found->second;
  Scenario s;
  reset_work();
  const Step count = [&](const char*) { ++s.events; };
  xbase::Journal::set_test_hook(count);
  run_change(kChanges[which], count);
  xbase::Journal::set_test_hook({});
  s.after = catalog_state();
  return known.emplace(which, std::move(s)).first->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CatalogState before = [] {
    make_template();
    reset_work();
    return catalog_state();
  }();
  const Input in({reinterpret_cast<const char*>(data), size});
  const size_t which = in.at(0, 1) % std::size(kChanges);
  const Scenario& s = scenario(which);
  const int stop = 1 + static_cast<int>(in.at(1, 2) % static_cast<uint32_t>(s.events));

  // The files as a kill at that event leaves them.
  reset_work();
  std::map<std::string, std::string> left;
  std::string point;
  bool committed = false;  // the commit marker was written before the stop
  int n = 0;
  const Step event = [&](const char* name) {
    if (++n == stop) {
      left = files_now();
      point = name;
    }
    if (n <= stop && std::string_view(name) == "commit marker written") committed = true;
  };
  xbase::Journal::set_test_hook(event);
  run_change(kChanges[which], event);
  xbase::Journal::set_test_hook({});
  fuzz::expect(!point.empty() && left.count("CHANGE.JNL"), "the change stops where it was asked to, in its journal");

  const std::string whole = left["CHANGE.JNL"];
  damage(left["CHANGE.JNL"], in, point);
  // A kill while the commit marker was written leaves the change undone.
  const bool marker_torn = in.at(3, 1) % 4 == 1 && point == "commit marker written" &&
                           left["CHANGE.JNL"].size() < whole.size();
  put_back(left);
  const std::map<std::string, std::string> damaged = files_now();
  xbase::Journal::Recovery done;
  try {
    done = xbase::Journal::recover(journal_path());
  } catch (const xbase::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fuzz::expect(false, "the recovery fails");
  }
  fuzz::expect(done.found && !fs::exists(journal_path()), "the journal is gone from its place");
  fuzz::expect(!xbase::Journal::recover(journal_path()).found, "the next start meets the journal again");
  fuzz::expect(done.damaged == !done.kept_as.empty() && (done.damaged || done.not_put_right.empty()),
               "only a damaged journal is kept aside and loses anything");
  using Outcome = xbase::Journal::Recovery::Outcome;
  if (!done.damaged)
    fuzz::expect(done.outcome == (committed && !marker_torn ? Outcome::Finished : Outcome::RolledBack),
                 "a whole journal is finished when committed and undone when not");
  if (done.outcome == Outcome::NothingApplied) {
    fuzz::expect(done.damaged, "a whole journal is applied");
    std::map<std::string, std::string> now = files_now();
    for (const char* name : kFiles) fuzz::expect(now[name] == damaged.at(name), "nothing applied changed a file");
    return 0;
  }
  const CatalogState& expected = done.outcome == Outcome::Finished ? s.after : before;
  expect_table(kDisks, expected.disks, done);
  expect_table(kLines, expected.lines, done);
  return 0;
}
