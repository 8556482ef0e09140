// The file-line table as FFOUND and the file criteria move through it:
// with the criterion's filter in force, or without it while a disk's lines
// are shown. The filter's lines are found once, by the engine's scan of the
// table in record order (on several threads for a large table), and kept
// in the order of the table's index on COUNT (COUNT, then record number,
// as the index keeps equal keys): 4 bytes a line, and a run per disk that
// has lines among them. Every move under the filter is then a step through
// that list or a binary search in it, and lands on the same line as a walk
// of the index that tests each line would; without the filter the moves
// are the work area's own.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/paired_disks.h"
#include "find/catalog_view.h"
#include "xbase/scan_result.h"

namespace find {

class FoundLines {
 public:
  explicit FoundLines(CatalogView& cat) : cat_(cat) {}

  // SET FILTER TO text: finds the lines that pass. The position stays.
  void set_filter(std::string_view text);
  // The same with the lines a criterion found (core::find_lines): their
  // record numbers in record order and the runs of COUNT along them, and
  // the disks the find paired with their entries, if any (the areas stay
  // open on the same tables while the lines are browsed).
  void set_found(xbase::ScanResult found, std::optional<core::PairedDisks> pairs = std::nullopt);
  // Those pairs: nullptr when there are none.
  const core::PairedDisks* pairs() const { return pairs_ ? &*pairs_ : nullptr; }
  // Whether the line with this record number is one of those found.
  bool holds(uint32_t recno, long count) const;
  // The same filter again: SELECTN and ER keep their values while the
  // browser runs, so the same lines pass.
  void reapply() { filtered_ = true; }
  void clear_filter() { filtered_ = false; }

  void go_top();
  void go_bottom();
  void skip(long n = 1);
  void go_to(uint32_t recno);
  // SEEK on COUNT: the first line with it (that passes, under the filter).
  bool seek(long count);
  // Under the filter: the first passing line of a COUNT above `count`, as
  // stepping on from seek(count) while the COUNT stays would reach; the
  // phantom record when there is none.
  void seek_past(long count);

  bool eof() const { return cat_.lines.eof(); }
  bool bof() const { return filtered_ ? bof_ : cat_.lines.bof(); }
  uint32_t recno() const { return cat_.lines.recno(); }

 private:
  // Where (count, recno) would stand in the list: the first entry not
  // below it, or with `after` the first one above it.
  size_t bound(long count, uint32_t recno, bool after) const;
  size_t run_end(size_t run) const { return run + 1 < runs_.size() ? runs_[run + 1].first : found_.size(); }
  long count_of(size_t run) const { return xbase::whole_number(runs_[run].value); }
  void order_runs();
  void stand_on(size_t i);
  void phantom();
  // The entry the table stands on, when it stands on one.
  bool on_entry() const { return at_ < found_.size() && found_[at_] == cat_.lines.recno() && !eof(); }
  size_t here(bool after) const { return on_entry() ? at_ + after : bound(cat_.line_count(), recno(), after); }

  CatalogView& cat_;
  xbase::Room<uint32_t> found_;  // the passing lines' record numbers in index order
  // The passing lines of one COUNT: entries `first` up to the next run's
  // `first` (the end for the last run). Runs stand in COUNT order, those
  // of one COUNT in record order.
  xbase::Room<xbase::ValueRun> runs_;
  size_t at_ = 0;               // the entry last stood on
  bool filtered_ = false;
  bool bof_ = false;
  std::optional<core::PairedDisks> pairs_;
};

}  // namespace find
