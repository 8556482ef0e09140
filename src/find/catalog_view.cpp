#include "find/catalog_view.h"

#include <algorithm>
#include <limits>

#include "core/catalog_tables.h"
#include "core/state.h"
#include "xbase/field_codec.h"

namespace find {

CatalogView::CatalogView(core::State& s)
    : st(s),
      disks(s.ws.area(core::Area::Disks)),
      lines(s.ws.area(core::Area::FileLines)),
      disk_layout(disks),
      line_layout(lines) {}

xbase::Expression CatalogView::compile_on_lines(std::string_view text) {
  const core::Area was = core::current_area(st);
  core::select_area(st, core::Area::FileLines);
  xbase::Expression e = xbase::Expression::compile(text, st.ws);
  core::select_area(st, was);
  return e;
}

namespace {

template <class Count>
void order(std::vector<std::pair<Count, uint32_t>>& by_count) {
  if (!std::is_sorted(by_count.begin(), by_count.end())) std::sort(by_count.begin(), by_count.end());
}

// The record of the first disk with that COUNT, 0 when there is none.
template <class Count>
uint32_t disk_record(const std::vector<std::pair<Count, uint32_t>>& by_count, Count count) {
  auto it = std::lower_bound(by_count.begin(), by_count.end(), std::pair<Count, uint32_t>{count, 0});
  return it == by_count.end() || it->first != count ? 0 : it->second;
}

bool narrow(long count) {
  return count >= std::numeric_limits<int32_t>::min() && count <= std::numeric_limits<int32_t>::max();
}

}  // namespace

void CatalogView::map_disks() {
  if (mapped_) return;
  const xbase::Room<xbase::ValueRun> runs = disks.find_runs(core::field_name(core::DiskField::Count)).runs;
  narrow_.resize(runs.size());
  bool fits = true;
  for (size_t i = 0; i < runs.size(); ++i) {
    const long count = xbase::whole_number(runs[i].value);
    fits = fits && narrow(count);
    narrow_[i] = {static_cast<int32_t>(count), runs[i].record};
  }
  if (!fits) {  // a COUNT past 32 bits: every disk kept in full
    std::vector<std::pair<int32_t, uint32_t>>().swap(narrow_);
    wide_.reserve(runs.size());
    for (const xbase::ValueRun& run : runs) wide_.emplace_back(xbase::whole_number(run.value), run.record);
  }
  order(narrow_);
  order(wide_);
  mapped_ = true;
}

void CatalogView::find_disk(long count) {
  // The disks a page shows first lie near the start of the table: read
  // from there, they are found before a list of every disk could be made.
  // Once the reads have come to as many records as the table holds (a
  // rare find's disks lie all over it), the list is cheaper.
  constexpr uint32_t kReadFromStart = 1 << 16;
  if (!mapped_) {
    const uint32_t last = std::min(disks.lastrec(), kReadFromStart);
    const uint32_t budget = std::min(disks.lastrec(), 4 * kReadFromStart);
    // (A filter on the disks, which the list would heed, sends it there.)
    if (read_from_start_ < budget && disks.filter_text().empty()) {
      const bool hide_deleted = st.ws.deleted_hidden();
      for (uint32_t r = 1; r <= last; ++r) {
        disks.go_to(r);
        ++read_from_start_;
        if (!(hide_deleted && disks.deleted()) && disk_count() == count) return;
      }
      if (last == disks.lastrec()) return disks.go_to(0);  // the whole table read: no such disk
    }
    map_disks();
  }
  uint32_t record = 0;
  if (!wide_.empty())
    record = disk_record(wide_, count);
  else if (narrow(count))
    record = disk_record(narrow_, static_cast<int32_t>(count));
  disks.go_to(record);
}

}  // namespace find
