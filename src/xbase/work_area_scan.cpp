// The filtered scan of a whole table (count, find_records, find_runs), in
// three steps:
//   1. the chunk scan: the records read in blocks straight from the file
//      and tested where they lie, a large table in chunks shared out to
//      workers on several threads (record_ranges.h), each chunk writing its
//      finds into the result's room from its first record's index on;
//   2. the join plan: where each chunk's finds go (scan_join.h);
//   3. the join: the finds moved there, record numbers and runs alike.
// Each worker has its own read buffer and its own copies of the filter and
// the condition, compiled on this thread before any worker starts and
// reading the worker's own record pointer; the variables and other areas
// they read do not change while the workers run, as this thread only
// works and waits for them. The progress callback is called on this
// thread only, a block of records at a time.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "xbase/dbf_format.h"
#include "xbase/progress.h"
#include "xbase/record_ranges.h"
#include "xbase/scan_join.h"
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

// The chunk scan: what every chunk of one scan shares, and the scan of
// one chunk by one worker.
struct ChunkScan {
  const DbfTable& table;
  bool hide_deleted;
  const FieldInfo* runs_of;  // the field whose runs are gathered, or null
  uint32_t* numbers;         // room for a record number a record, or null
  ValueRun* runs;            // room for a run a record, or null
  uint32_t per_block;        // records read and tested at a time

  // The `n` records of a block from record `first` on at `block`: what
  // passes goes to the chunk's finds.
  void test_block(const char* block, uint32_t n, uint32_t first, Worker& w, ChunkFinds& found, double& value,
                  uint32_t* out, ValueRun* runs_out) const {
    const uint32_t length = table.record_length();
    // The filter (or the condition, when there is no filter) tests the
    // whole block; a condition beside a filter tests what that passed.
    Expression* whole = w.filter ? &*w.filter : w.condition ? &*w.condition : nullptr;
    Expression* each = w.filter && w.condition ? &*w.condition : nullptr;
    uint32_t through = 0;
    if (whole) {
      through = whole->test_block(block, n, length, w.record, hide_deleted, w.tested.data());
    } else {
      for (uint32_t i = 0; i < n; ++i)
        if (!hide_deleted || block[static_cast<size_t>(i) * length] != dbf::kDeleted) w.tested[through++] = i;
    }
    for (uint32_t j = 0; j < through; ++j) {
      const uint32_t i = w.tested[j];
      const char* rec = block + static_cast<size_t>(i) * length;
      if (each) {
        w.record = rec;
        if (!each->test()) continue;
      }
      if (runs_of) {
        // The same bytes as the record before: the same value, unread.
        const std::string_view bytes = field_bytes(rec, *runs_of);
        if (found.passed == 0 || bytes != std::string_view(w.value_bytes)) {
          const double v = parse_number(bytes);
          if (found.passed == 0 || v != value) runs_out[found.runs++] = {v, found.passed, first + i};
          value = v;
          w.value_bytes.assign(bytes);
        }
      }
      if (out) out[found.passed] = first + i;
      ++found.passed;
    }
  }

  ChunkFinds operator()(const ScanChunk& chunk, Worker& w) const {
    const uint32_t length = table.record_length();
    if (w.block.empty()) {
      w.block.resize(static_cast<size_t>(per_block) * length + Expression::kBlockSlack);
      w.tested.resize(per_block);
    }
    ChunkFinds found;
    found.first = chunk.first;
    uint32_t* out = numbers ? numbers + (chunk.first - 1) : nullptr;
    ValueRun* runs_out = runs ? runs + (chunk.first - 1) : nullptr;
    double value = 0;  // of the field in the last record that passed
    for (uint32_t at = chunk.first; at <= chunk.last && !chunk.behind_a_failure();) {
      const uint32_t n = std::min(per_block, chunk.last - at + 1);
      if (chunk.worker == 0) progress(n);  // the calling thread's work only
      table.read_records(at, n, w.block.data());
      test_block(w.block.data(), n, at, w, found, value, out, runs_out);
      at += n;
    }
    return found;
  }
};

}  // namespace

ScanResult WorkArea::scan(std::string_view condition, bool keep_records, const FieldInfo* runs_of) {
  require_open();
  const DbfTable& table = *table_;
  std::optional<Expression> compiled_condition;
  if (!base::trim(condition).empty()) compiled_condition.emplace(compile(condition));
  const uint32_t records = table.record_count();
  const ScanPlan plan = scan_plan(records, table.record_length(), workspace_.scan_threads());

  std::vector<Worker> workers(plan.workers);  // never resized: the expressions point at each worker's record
  for (Worker& w : workers) {
    w.record = table.blank_record();
    TableScope scope(&table, &w.record, workspace_);
    if (filter_) w.filter.emplace(filter_->rebound(scope));
    if (compiled_condition) w.condition.emplace(compiled_condition->rebound(scope));
  }
  ScanResult result;
  if (keep_records) result.records = Room<uint32_t>(records);
  if (runs_of) result.runs = Room<ValueRun>(records);
  const ChunkScan chunk_scan{table,
                             hide_deleted(),
                             runs_of,
                             result.records.data(),
                             result.runs.data(),
                             static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / table.record_length()))};
  std::vector<ChunkFinds> finds(plan.chunks);
  scan_in_chunks(records, plan,
                 [&](const ScanChunk& chunk) { finds[chunk.chunk] = chunk_scan(chunk, workers[chunk.worker]); });

  const JoinPlan join_plan = plan_join(finds, runs_of ? result.runs.data() : nullptr);
  result.count = join_plan.records;
  if (keep_records) join(result.records, join_plan.record_pieces, join_plan.records, records, plan);
  if (runs_of) join(result.runs, join_plan.run_pieces, join_plan.runs, records, plan);
  return result;
}

}  // namespace xbase
