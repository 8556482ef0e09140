// The filtered scan of a whole table (count, find_records, find_runs): the
// records read in blocks straight from the file and tested where they lie,
// a large table in chunks shared out to workers on several threads
// (record_ranges.h). Each worker has its own read buffer and its own copies
// of the filter and the condition, compiled on this thread before any
// worker starts and reading the worker's own record pointer; the variables
// and other areas they read do not change while the workers run, as this
// thread only works and waits for them. The progress hook is called on
// this thread only.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>
#include <string>

#include "base/text.h"
#include "xbase/dbf_format.h"
#include "xbase/progress.h"
#include "xbase/record_ranges.h"
#include "xbase/table_scope.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace xbase {

namespace {

// Records are read this many bytes at a time: a block that stays in the
// core's cache while it is tested.
constexpr size_t kBlockBytes = 64 << 10;

// What one worker reads the records with: its own record pointer, which
// its copies of the filter and the condition read, and its buffers.
struct Worker {
  const char* record = nullptr;
  std::optional<Expression> filter, condition;
  std::vector<char> block;
  std::vector<uint32_t> tested;  // indexes in the block of the records the filter passes
  std::string value_bytes;       // the run's field as the last passing record held it
};

// What one chunk found. Its finds are written into the result's room
// from the index of its first record on: there is room there for one a
// record, so a chunk never runs into the next.
struct Chunk {
  uint32_t first = 0;     // its first record
  uint32_t passed = 0;    // records that passed
  uint32_t runs = 0;      // runs begun, their `first` counted from the chunk's first passing record
  // Where its finds go when joined: its first record number's index, its
  // first run's (the first run left out when it goes on from the chunk before).
  uint32_t to = 0, runs_to = 0;
  bool goes_on = false;
};

// Moves the chunks' finds in a room down to follow each other, chunk by
// chunk in record order, and gives back what they leave past `end` (the
// end of all of them) a stretch of kGiveBack bytes at a time: the room
// never holds much more than the joined finds and those not yet moved,
// and the system is asked only a few times.
template <class T>
class JoinDown {
 public:
  static constexpr size_t kGiveBack = 32 << 20;
  JoinDown(Room<T>& room, size_t end) : room_(room), end_(end), given_back_(end) {}
  // The `count` finds at `at` to `to` (to <= at).
  void move(size_t at, size_t count, size_t to) {
    if (to != at) std::memmove(room_.data() + to, room_.data() + at, count * sizeof(T));
    const size_t left = at + count;  // nothing below this and past `end` is needed any more
    if (left > given_back_ && (left - given_back_) * sizeof(T) >= kGiveBack) {
      room_.clear(given_back_, left);
      given_back_ = left;
    }
  }
  void finish() {
    room_.resize(end_);
    room_.fit();
  }

 private:
  Room<T>& room_;
  size_t end_, given_back_;
};

}  // namespace

ScanResult WorkArea::scan(std::string_view condition, bool keep_records, const FieldInfo* runs_of) {
  require_open();
  const DbfTable& table = *table_;
  std::optional<Expression> compiled_condition;
  if (!base::trim(condition).empty()) compiled_condition.emplace(compile(condition));
  const uint32_t records = table.record_count();
  const uint32_t length = table.record_length();
  const bool hide = hide_deleted();
  const ScanPlan plan = scan_plan(records, length, workspace_.scan_threads());
  const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));

  std::vector<Worker> workers(plan.workers);  // never resized: the expressions point at each worker's record
  for (Worker& w : workers) {
    w.record = table.blank_record();
    TableScope scope(&table, &w.record, workspace_);
    if (filter_) w.filter.emplace(filter_->rebound(scope));
    if (compiled_condition) w.condition.emplace(compiled_condition->rebound(scope));
  }
  std::vector<Chunk> chunks(plan.chunks);
  ScanResult result;
  if (keep_records) result.records = Room<uint32_t>(records);
  if (runs_of) result.runs = Room<ValueRun>(records);
  uint32_t* const numbers = result.records.data();
  ValueRun* const runs = result.runs.data();

  scan_in_chunks(records, plan, [&](const ScanChunk& piece) {
    Worker& w = workers[piece.worker];
    Chunk& c = chunks[piece.chunk];
    c.first = piece.first;
    if (w.block.empty()) {
      w.block.resize(static_cast<size_t>(per_block) * length);
      w.tested.resize(per_block);
    }
    uint32_t* out = numbers ? numbers + (piece.first - 1) : nullptr;
    ValueRun* runs_out = runs ? runs + (piece.first - 1) : nullptr;
    uint32_t passed = 0, begun = 0;
    double value = 0;  // of the field in the last record that passed
    for (uint32_t at = piece.first; at <= piece.last && !piece.behind_a_failure();) {
      const uint32_t n = std::min(per_block, piece.last - at + 1);
      // Worker 0 is the calling thread, the only one that may give the
      // program its word: a step per record it tests.
      if (piece.worker == 0)
        for (uint32_t i = 0; i < n; ++i) progress();
      table.read_records(at, n, w.block.data());
      // The filter (or the condition, when there is no filter) tests the
      // whole block; a condition beside a filter tests what that passed.
      uint32_t through = 0;
      if (Expression* whole = w.filter ? &*w.filter : w.condition ? &*w.condition : nullptr) {
        through = whole->test_block(w.block.data(), n, length, w.record, hide, w.tested.data());
      } else {
        for (uint32_t i = 0; i < n; ++i)
          if (!hide || w.block[static_cast<size_t>(i) * length] != dbf::kDeleted) w.tested[through++] = i;
      }
      Expression* each = w.filter && w.condition ? &*w.condition : nullptr;
      for (uint32_t j = 0; j < through; ++j) {
        const uint32_t i = w.tested[j];
        const char* rec = w.block.data() + static_cast<size_t>(i) * length;
        if (each) {
          w.record = rec;
          if (!each->test()) continue;
        }
        if (runs_of) {
          // The same bytes as the record before: the same value, unread.
          const std::string_view bytes = field_bytes(rec, *runs_of);
          if (passed == 0 || bytes != std::string_view(w.value_bytes)) {
            const double v = parse_number(bytes);
            if (passed == 0 || v != value) runs_out[begun++] = {v, passed, at + i};
            value = v;
            w.value_bytes.assign(bytes);
          }
        }
        if (out) out[passed] = at + i;
        ++passed;
      }
      at += n;
    }
    c.passed = passed;
    c.runs = begun;
  });

  // The chunks' finds joined in record order, each to follow the one
  // before; a run that goes on across two chunks is one run.
  uint32_t total = 0, total_runs = 0;
  double last_value = 0;
  for (Chunk& c : chunks) {
    if (c.passed == 0) continue;
    c.to = total;
    if (runs_of) {
      c.goes_on = total_runs > 0 && runs[c.first - 1].value == last_value;
      c.runs_to = total_runs;
      total_runs += c.runs - c.goes_on;
      last_value = runs[c.first - 1 + c.runs - 1].value;
    }
    total += c.passed;
  }
  result.count = total;
  // Finds that fill less than half their room are copied into room of
  // their own, a chunk to each worker (so that the pages written for them
  // are found on every core), and the sparse room is given back: never
  // more than the finds twice, and as much room as the table's records at
  // most. Finds that fill more are moved down where they are, which
  // writes few new pages.
  const bool records_apart = keep_records && total <= records / 2;
  const bool runs_apart = runs_of && total_runs <= records / 2;
  Room<uint32_t> dense_records(records_apart ? total : 0);
  Room<ValueRun> dense_runs(runs_apart ? total_runs : 0);
  auto joined_run = [&](const Chunk& c, uint32_t i) {  // run i of the chunk, counted from the table's first find
    const ValueRun& r = runs[c.first - 1 + i];
    return ValueRun{r.value, c.to + r.first, r.record};
  };
  if (records_apart || runs_apart)
    scan_in_chunks(records, plan, [&](const ScanChunk& piece) {
      const Chunk& c = chunks[piece.chunk];
      if (c.passed == 0) return;
      if (records_apart) std::memcpy(dense_records.data() + c.to, numbers + (c.first - 1), c.passed * sizeof(uint32_t));
      if (runs_apart)
        for (uint32_t i = c.goes_on; i < c.runs; ++i) dense_runs[c.runs_to + i - c.goes_on] = joined_run(c, i);
    });
  if (records_apart) {
    dense_records.resize(total);
    result.records = std::move(dense_records);
  } else if (keep_records) {
    JoinDown<uint32_t> join_records(result.records, total);
    for (const Chunk& c : chunks)
      if (c.passed > 0) join_records.move(c.first - 1, c.passed, c.to);
    join_records.finish();
  }
  if (runs_apart) {
    dense_runs.resize(total_runs);
    result.runs = std::move(dense_runs);
  } else if (runs_of) {
    JoinDown<ValueRun> join_runs(result.runs, total_runs);
    for (const Chunk& c : chunks) {
      if (c.passed == 0) continue;
      for (uint32_t i = c.goes_on; i < c.runs; ++i) runs[c.first - 1 + i] = joined_run(c, i);
      join_runs.move(c.first - 1 + c.goes_on, c.runs - c.goes_on, c.runs_to);
    }
    join_runs.finish();
  }
  return result;
}

}  // namespace xbase
