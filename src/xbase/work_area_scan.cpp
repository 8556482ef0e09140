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

// What one chunk found.
struct Chunk {
  uint32_t first = 0;          // its first record
  uint32_t passed = 0;         // records that passed, written from index first - 1 on
  std::vector<ValueRun> runs;  // `first` counted from the chunk's first passing record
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
  // Room for the runs is made here, so that they grow on the workers'
  // threads only in the rare table with more than one in eight records a
  // run; the first chunk's room, made for the whole table, takes the
  // others' at the end (room not written takes no memory).
  std::vector<Chunk> chunks(plan.chunks);
  if (runs_of)
    for (unsigned i = 0; i < plan.chunks; ++i) chunks[i].runs.reserve((i == 0 ? records : records / plan.chunks) / 8 + 16);
  ScanResult result;
  if (keep_records) result.records = RecordNumbers(records);
  uint32_t* const numbers = result.records.room();

  scan_in_chunks(records, plan, [&](const ScanChunk& piece) {
    Worker& w = workers[piece.worker];
    Chunk& c = chunks[piece.chunk];
    c.first = piece.first;
    if (w.block.empty()) {
      w.block.resize(static_cast<size_t>(per_block) * length);
      w.tested.resize(per_block);
    }
    uint32_t* out = numbers ? numbers + (piece.first - 1) : nullptr;
    uint32_t passed = 0;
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
            if (passed == 0 || v != value) c.runs.push_back({v, passed, at + i});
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
  });

  // The chunks' finds joined in record order, each moved down to follow
  // the one before; a run that goes on across two chunks is one run.
  if (runs_of) {
    size_t runs = 0;
    for (const Chunk& c : chunks) runs += c.runs.size();
    result.runs = std::move(chunks[0].runs);
    result.runs.reserve(runs);
  }
  for (Chunk& c : chunks) {
    if (c.passed == 0) continue;
    if (numbers && result.count != c.first - 1)
      std::memmove(numbers + result.count, numbers + (c.first - 1), c.passed * sizeof(uint32_t));
    if (&c != &chunks[0]) {
      const bool goes_on = !result.runs.empty() && !c.runs.empty() && result.runs.back().value == c.runs.front().value;
      for (size_t i = goes_on ? 1 : 0; i < c.runs.size(); ++i)
        result.runs.push_back({c.runs[i].value, result.count + c.runs[i].first, c.runs[i].record});
      std::vector<ValueRun>().swap(c.runs);  // given back before the next chunk's are copied
    }
    result.count += c.passed;
  }
  if (keep_records) result.records.keep(result.count);
  return result;
}

}  // namespace xbase
