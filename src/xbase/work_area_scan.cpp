// The filtered scan of a whole table (count, find_records): the records
// read in blocks straight from the file and tested where they lie, a large
// table in ranges on several threads (record_ranges.h). Each range has its
// own read buffer and its own copies of the filter and the condition,
// compiled on this thread before any range starts and reading the range's
// own record pointer; the variables and other areas they read do not
// change while the ranges run, as this thread only waits for them. The
// progress hook is called on this thread only, from the first range.
#include <algorithm>
#include <atomic>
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
constexpr size_t kBlockBytes = 256 << 10;

// One range of the table as its thread sees it.
struct Range {
  const char* record = nullptr;  // the record the range's expressions read
  std::optional<Expression> filter, condition;
  uint32_t first = 0;            // its first record
  uint32_t passed = 0;           // records that passed, written from index first - 1 on
  std::vector<ValueRun> runs;    // `first` counted from the range's first passing record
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
  const unsigned parts = scan_parts(records, length, workspace_.scan_threads());

  std::vector<Range> ranges(parts);  // never resized: the expressions point at each range's record
  for (unsigned i = 0; i < parts; ++i) {
    Range& r = ranges[i];
    // Room for the runs is made here, so that they grow on the ranges'
    // threads only in the rare table with more than one in eight records a
    // run; the first range's room, made for the whole table, takes the
    // others' at the end (room not written takes no memory).
    if (runs_of) r.runs.reserve((i == 0 ? records : records / parts) / 8 + 16);
    r.record = table.blank_record();
    TableScope scope(&table, &r.record, workspace_);
    if (filter_) r.filter.emplace(filter_->rebound(scope));
    if (compiled_condition) r.condition.emplace(compiled_condition->rebound(scope));
  }
  ScanResult result;
  if (keep_records) result.records = RecordNumbers(records);
  uint32_t* const numbers = result.records.room();

  // A part that fails (a record the filter cannot be evaluated on, or the
  // progress hook ending the work) ends the others at their next block.
  std::atomic<bool> failed{false};
  auto scan_range = [&](unsigned part, uint32_t first, uint32_t last) {
    Range& r = ranges[part];
    r.first = first;
    const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
    const uint32_t block_records = std::min(per_block, last - first + 1);
    std::vector<char> block(static_cast<size_t>(block_records) * length);
    std::vector<uint32_t> tested(block_records);  // indexes in the block of the records the filter passes
    uint32_t* out = numbers ? numbers + (first - 1) : nullptr;
    uint32_t passed = 0;
    double value = 0;         // of the field in the last record that passed
    std::string value_bytes;  // and its bytes
    for (uint32_t at = first; at <= last && !failed.load(std::memory_order_relaxed);) {
      const uint32_t n = std::min(per_block, last - at + 1);
      // The first part runs on the calling thread, the only one that may
      // give the program its word: a step per record it tests.
      if (part == 0)
        for (uint32_t i = 0; i < n; ++i) progress();
      table.read_records(at, n, block.data());
      // The filter (or the condition, when there is no filter) tests the
      // whole block; a condition beside a filter tests what that passed.
      uint32_t through = 0;
      if (Expression* whole = r.filter ? &*r.filter : r.condition ? &*r.condition : nullptr) {
        through = whole->test_block(block.data(), n, length, r.record, hide, tested.data());
      } else {
        for (uint32_t i = 0; i < n; ++i)
          if (!hide || block[static_cast<size_t>(i) * length] != dbf::kDeleted) tested[through++] = i;
      }
      Expression* each = r.filter && r.condition ? &*r.condition : nullptr;
      for (uint32_t j = 0; j < through; ++j) {
        const uint32_t i = tested[j];
        const char* rec = block.data() + static_cast<size_t>(i) * length;
        if (each) {
          r.record = rec;
          if (!each->test()) continue;
        }
        if (runs_of) {
          // The same bytes as the record before: the same value, unread.
          const std::string_view bytes = field_bytes(rec, *runs_of);
          if (passed == 0 || bytes != std::string_view(value_bytes)) {
            const double v = parse_number(bytes);
            if (passed == 0 || v != value) r.runs.push_back({v, passed, at + i});
            value = v;
            value_bytes.assign(bytes);
          }
        }
        if (out) out[passed] = at + i;
        ++passed;
      }
      at += n;
    }
    r.passed = passed;
  };
  scan_in_parts(records, parts, [&](unsigned part, uint32_t first, uint32_t last) {
    try {
      scan_range(part, first, last);
    } catch (...) {
      failed = true;
      throw;
    }
  });

  // The ranges' finds joined in record order, each moved down to follow
  // the one before; a run that goes on across two ranges is one run.
  if (runs_of) {
    size_t runs = 0;
    for (const Range& r : ranges) runs += r.runs.size();
    result.runs = std::move(ranges[0].runs);
    result.runs.reserve(runs);
  }
  for (Range& r : ranges) {
    if (r.passed == 0) continue;
    if (numbers && result.count != r.first - 1)
      std::memmove(numbers + result.count, numbers + (r.first - 1), r.passed * sizeof(uint32_t));
    if (&r != &ranges[0]) {
      const bool goes_on = !result.runs.empty() && !r.runs.empty() && result.runs.back().value == r.runs.front().value;
      for (size_t i = goes_on ? 1 : 0; i < r.runs.size(); ++i)
        result.runs.push_back({r.runs[i].value, result.count + r.runs[i].first, r.runs[i].record});
      std::vector<ValueRun>().swap(r.runs);  // given back before the next range's are copied
    }
    result.count += r.passed;
  }
  if (keep_records) result.records.keep(result.count);
  return result;
}

}  // namespace xbase
