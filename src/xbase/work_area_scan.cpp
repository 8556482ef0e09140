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

  // The `n` records of a block at `block`, `length` bytes each: the
  // indexes of those that pass go to `tested`, their number returned.
  // The filter (or the condition, when there is no filter) tests the
  // whole block; a condition beside a filter tests what that passed.
  uint32_t passing(const char* block, uint32_t n, uint32_t length, bool hide_deleted) {
    Expression* whole = filter ? &*filter : condition ? &*condition : nullptr;
    Expression* each = filter && condition ? &*condition : nullptr;
    uint32_t through = 0;
    if (whole) {
      through = whole->test_block(block, n, length, record, hide_deleted, tested.data());
    } else {
      for (uint32_t i = 0; i < n; ++i)
        if (!hide_deleted || block[static_cast<size_t>(i) * length] != dbf::kDeleted) tested[through++] = i;
    }
    if (!each) return through;
    uint32_t kept = 0;
    for (uint32_t j = 0; j < through; ++j) {
      record = block + static_cast<size_t>(tested[j]) * length;
      if (each->test()) tested[kept++] = tested[j];
    }
    return kept;
  }
  void make_room(uint32_t per_block, uint32_t length) {
    if (!block.empty()) return;
    block.resize(static_cast<size_t>(per_block) * length + Expression::kBlockSlack);
    tested.resize(per_block);
  }
};

// What a scan of a table starts with: how it is shared out, and its
// workers, each with its own copies of the area's filter and the
// condition (never resized: the expressions point at each worker's
// record).
struct ScanStart {
  ScanPlan plan;
  std::vector<Worker> workers;
  ScanStart(const DbfTable& table, Workspace& workspace, const Expression* filter,
            const std::optional<Expression>& condition)
      : plan(scan_plan(table.record_count(), table.record_length(), workspace.scan_threads())),
        workers(plan.workers) {
    for (Worker& w : workers) {
      w.record = table.blank_record();
      TableScope scope(&table, &w.record, workspace);
      if (filter) w.filter.emplace(filter->rebound(scope));
      if (condition) w.condition.emplace(condition->rebound(scope));
    }
  }
};

uint32_t records_a_block(const DbfTable& table) {
  return static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / table.record_length()));
}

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
    const uint32_t through = w.passing(block, n, length, hide_deleted);
    for (uint32_t j = 0; j < through; ++j) {
      const uint32_t i = w.tested[j];
      const char* rec = block + static_cast<size_t>(i) * length;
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
    w.make_room(per_block, table.record_length());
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

std::optional<Expression> WorkArea::compiled_condition(std::string_view text) {
  if (base::trim(text).empty()) return std::nullopt;
  return compile(text);
}

ScanResult WorkArea::scan(std::string_view condition, bool keep_records, const FieldInfo* runs_of) {
  require_open();
  const DbfTable& table = *table_;
  const uint32_t records = table.record_count();
  ScanStart start(table, workspace_, filter_.get(), compiled_condition(condition));
  const ScanPlan plan = start.plan;
  std::vector<Worker>& workers = start.workers;
  ScanResult result;
  if (keep_records) result.records = Room<uint32_t>(records);
  if (runs_of) result.runs = Room<ValueRun>(records);
  const ChunkScan chunk_scan{table,
                             hide_deleted(),
                             runs_of,
                             result.records.data(),
                             result.runs.data(),
                             records_a_block(table)};
  std::vector<ChunkFinds> finds(plan.chunks);
  scan_in_chunks(records, plan,
                 [&](const ScanChunk& chunk) { finds[chunk.chunk] = chunk_scan(chunk, workers[chunk.worker]); });

  const JoinPlan join_plan = plan_join(finds, runs_of ? result.runs.data() : nullptr);
  result.count = join_plan.records;
  if (keep_records) join(result.records, join_plan.record_pieces, join_plan.records, records, plan);
  if (runs_of) join(result.runs, join_plan.run_pieces, join_plan.runs, records, plan);
  return result;
}

void WorkArea::visit_blocks(std::string_view condition, const std::function<void(unsigned chunks)>& begin,
                            const std::function<void(const ScanBlock&)>& visit) {
  require_open();
  const DbfTable& table = *table_;
  ScanStart start(table, workspace_, filter_.get(), compiled_condition(condition));
  const uint32_t per_block = records_a_block(table), length = table.record_length();
  const bool hidden = hide_deleted();
  begin(start.plan.chunks);
  scan_in_chunks(table.record_count(), start.plan, [&](const ScanChunk& chunk) {
    Worker& w = start.workers[chunk.worker];
    w.make_room(per_block, length);
    for (uint32_t at = chunk.first; at <= chunk.last && !chunk.behind_a_failure();) {
      const uint32_t n = std::min(per_block, chunk.last - at + 1);
      if (chunk.worker == 0) progress(n);
      table.read_records(at, n, w.block.data());
      const uint32_t through = w.passing(w.block.data(), n, length, hidden);
      visit(ScanBlock{chunk.chunk, at, n, w.block.data(), w.tested.data(), through});
      at += n;
    }
  });
}

}  // namespace xbase
