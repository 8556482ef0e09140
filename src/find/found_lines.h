// The file-line table as FFOUND and the file criteria move through it:
// with the criterion's filter in force, or without it while a disk's lines
// are shown. The filter's lines are found once, in one pass over the table
// in record order, and kept in the order of the table's index on COUNT
// (COUNT, then record number, as the index keeps equal keys). Every move
// under the filter is then a step through that list, and lands on the
// same line as a walk of the index that tests each line would; without
// the filter the moves are the work area's own.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "find/catalog_view.h"

namespace find {

class FoundLines {
 public:
  explicit FoundLines(CatalogView& cat) : cat_(cat) {}

  // SET FILTER TO text: finds the lines that pass. The position stays.
  void set_filter(std::string_view text);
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

  bool eof() const { return cat_.lines.eof(); }
  bool bof() const { return filtered_ ? bof_ : cat_.lines.bof(); }
  uint32_t recno() const { return cat_.lines.recno(); }

 private:
  struct Entry {
    long count;
    uint32_t recno;
    bool operator<(const Entry& o) const { return count != o.count ? count < o.count : recno < o.recno; }
  };
  void stand_on(size_t i);
  void phantom();
  Entry here() const { return {cat_.line_count(), cat_.lines.recno()}; }

  CatalogView& cat_;
  std::vector<Entry> found_;
  bool filtered_ = false;
  bool bof_ = false;
};

}  // namespace find
