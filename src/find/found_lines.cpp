#include "find/found_lines.h"

#include <algorithm>

#include "core/state.h"

namespace find {

void FoundLines::set_filter(std::string_view text) {
  set_found(cat_.lines.find_records(text, core::field_name(core::LineField::Count)));
}

bool FoundLines::holds(uint32_t recno, long count) const {
  const size_t at = bound(count, recno, false);
  return at < found_.size() && found_[at] == recno;
}

void FoundLines::set_found(xbase::ScanResult scan, std::optional<core::PairedDisks> pairs) {
  pairs_.reset();
  if (pairs) pairs_.emplace(std::move(*pairs));
  found_ = std::move(scan.records);
  runs_ = std::move(scan.runs);
  // Two numbers in a row may give one COUNT; runs in COUNT order are the
  // index's order already.
  size_t kept = 0;
  long last = 0;
  bool ordered = true;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const long count = xbase::whole_number(runs_[i].value);
    if (kept > 0 && count == last) continue;
    ordered = ordered && (kept == 0 || count > last);
    runs_[kept++] = runs_[i];
    last = count;
  }
  runs_.resize(kept);
  runs_.fit();
  if (!ordered) order_runs();
  at_ = found_.size();
  filtered_ = true;
}

// The scan gives the lines in record order, which is the index's order
// when the disks' lines lie in COUNT order (as reading disks one after
// another leaves them). Otherwise the runs are put in COUNT order, those
// of one COUNT kept in record order, and the list is rebuilt run by run.
void FoundLines::order_runs() {
  std::vector<uint32_t> by_count(runs_.size());
  for (uint32_t i = 0; i < by_count.size(); ++i) by_count[i] = i;
  std::stable_sort(by_count.begin(), by_count.end(), [&](uint32_t a, uint32_t b) { return count_of(a) < count_of(b); });
  xbase::Room<uint32_t> ordered_lines(found_.size());
  xbase::Room<xbase::ValueRun> ordered_runs(runs_.size());
  size_t written = 0, runs = 0;
  for (uint32_t run : by_count) {
    const size_t from = runs_[run].first, to = run_end(run);
    if (runs == 0 || xbase::whole_number(ordered_runs[runs - 1].value) != count_of(run))
      ordered_runs[runs++] = {runs_[run].value, static_cast<uint32_t>(written), runs_[run].record};
    std::copy(found_.begin() + from, found_.begin() + to, ordered_lines.data() + written);
    written += to - from;
  }
  ordered_lines.resize(written);
  ordered_runs.resize(runs);
  ordered_runs.fit();
  found_ = std::move(ordered_lines);
  runs_ = std::move(ordered_runs);
}

size_t FoundLines::bound(long count, uint32_t recno, bool after) const {
  // The last run that starts at or before (count, recno)...
  auto starts_after = [&](size_t run) {
    const long c = count_of(run);
    return c != count ? c > count : found_[runs_[run].first] > recno;
  };
  size_t low = 0, high = runs_.size();  // the first run starting after it lies in [low, high]
  while (low < high) {
    const size_t mid = (low + high) / 2;
    if (starts_after(mid)) high = mid;
    else low = mid + 1;
  }
  if (low == 0) return 0;
  // ... holds it: all its lines lie below it, or those of its own COUNT
  // are searched by record number.
  const size_t run = low - 1;
  const uint32_t* from = found_.begin() + runs_[run].first;
  const uint32_t* to = found_.begin() + run_end(run);
  if (count_of(run) != count) return static_cast<size_t>(to - found_.begin());
  const uint32_t* at = after ? std::upper_bound(from, to, recno) : std::lower_bound(from, to, recno);
  return static_cast<size_t>(at - found_.begin());
}

void FoundLines::phantom() { cat_.lines.go_to(0); }

void FoundLines::stand_on(size_t i) {
  at_ = i;
  cat_.lines.go_to(found_[i]);
}

void FoundLines::go_top() {
  if (!filtered_) return cat_.lines.go_top();
  // With nothing passing, the table is at both ends at once.
  bof_ = found_.empty();
  bof_ ? phantom() : stand_on(0);
}

void FoundLines::go_bottom() {
  if (!filtered_) return cat_.lines.go_bottom();
  bof_ = found_.empty();
  bof_ ? phantom() : stand_on(found_.size() - 1);
}

void FoundLines::go_to(uint32_t recno) {
  bof_ = false;
  cat_.lines.go_to(recno);
}

void FoundLines::skip(long n) {
  if (!filtered_) return cat_.lines.skip(n);
  bof_ = false;
  for (; n > 0; --n) {
    if (eof()) return;
    // The first passing line after this one, which need not pass itself.
    const size_t next = here(true);
    if (next == found_.size()) return phantom();
    stand_on(next);
  }
  for (; n < 0; ++n) {
    if (eof()) {
      go_bottom();
      if (eof()) {
        bof_ = true;
        return;
      }
      continue;
    }
    const size_t at = here(false);
    if (at == 0) {
      go_top();
      bof_ = true;
      return;
    }
    stand_on(at - 1);
  }
}

bool FoundLines::seek(long count) {
  bof_ = false;
  if (!filtered_) return cat_.lines.seek(xbase::Value::number(static_cast<double>(count)));
  const size_t at = bound(count, 0, false);
  if (at == found_.size() || bound(count, UINT32_MAX, true) == at) {
    phantom();
    return false;
  }
  stand_on(at);
  return true;
}

void FoundLines::seek_past(long count) {
  bof_ = false;
  const size_t at = bound(count, UINT32_MAX, true);
  at == found_.size() ? phantom() : stand_on(at);
}

}  // namespace find
