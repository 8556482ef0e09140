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
  uint32_t first = 0;   // its first record
  uint32_t passed = 0;  // records that passed
  uint32_t runs = 0;    // runs begun, their `first` counted from the chunk's first passing record
};

// Moves the chunks' finds in `room` down to follow each other in chunk
// order (`at` of each chunk, `count` of them, `to` where they go) and gives
// back the room they leave past `end`, the end of all of them, as it goes:
// the room never holds more than the joined finds and those not yet moved.
template <class T, class Fix>
void join_down(Room<T>& room, size_t at, size_t count, size_t to, size_t end, Fix fix) {
  if (to != at || fix.needed)
    for (size_t i = 0; i < count; ++i) room[to + i] = fix(room[at + i]);  // to <= at: safe in this order
  room.clear(std::max(at, end), at + count);
}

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

  // The chunks' finds joined in record order, each moved down to follow
  // the one before; a run that goes on across two chunks is one run.
  uint32_t total = 0, total_runs = 0;
  std::vector<bool> goes_on(chunks.size(), false);  // the chunk's first run continues the last one before
  double last_value = 0;
  for (size_t k = 0; k < chunks.size(); ++k) {
    const Chunk& c = chunks[k];
    if (c.passed == 0) continue;
    if (runs_of) {
      const ValueRun& first_run = runs[c.first - 1];
      goes_on[k] = total_runs > 0 && first_run.value == last_value;
      total_runs += c.runs - goes_on[k];
      last_value = runs[c.first - 1 + c.runs - 1].value;
    }
    total += c.passed;
  }
  uint32_t joined = 0, joined_runs = 0;
  for (size_t k = 0; k < chunks.size(); ++k) {
    const Chunk& c = chunks[k];
    if (c.passed == 0) continue;
    if (numbers) {
      struct Same {
        bool needed = false;
        uint32_t operator()(uint32_t r) const { return r; }
      };
      join_down(result.records, c.first - 1, c.passed, joined, total, Same{});
    }
    if (runs_of) {
      const uint32_t from = goes_on[k] ? 1 : 0;
      struct Shift {
        bool needed;
        uint32_t by;
        ValueRun operator()(ValueRun r) const { return {r.value, r.first + by, r.record}; }
      };
      join_down(result.runs, c.first - 1 + from, c.runs - from, joined_runs, total_runs, Shift{joined != 0, joined});
      joined_runs += c.runs - from;
    }
    joined += c.passed;
  }
  result.count = total;
  if (keep_records) {
    result.records.resize(total);
    result.records.fit();
  }
  if (runs_of) {
    result.runs.resize(total_runs);
    result.runs.fit();
  }
  return result;
}

}  // namespace xbase
