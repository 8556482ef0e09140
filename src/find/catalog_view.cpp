/*
 * Takes a file line's COUNT to its disk record, by reading the first disks in turn and, failing
 * that, by binary search in a list sorted by COUNT.
 */
#include "find/catalog_view.h"

#include <algorithm>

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

void CatalogView::map_disks() {
  const xbase::Room<xbase::ValueRun> runs = disks.find_runs(core::field_name(core::DiskField::Count)).runs;
  by_count_.reserve(runs.size());
  for (const xbase::ValueRun& run : runs) by_count_.emplace_back(xbase::whole_number(run.value), run.record);
  if (!std::is_sorted(by_count_.begin(), by_count_.end())) std::sort(by_count_.begin(), by_count_.end());
  mapped_ = true;
}

void CatalogView::find_disk(long count) {
  if (!mapped_ && disks.filter_text().empty()) {
    const uint32_t last = std::min(disks.lastrec(), kReadFromStart);
    const bool hide_deleted = st.ws.deleted_hidden();
    for (uint32_t r = 1; r <= last; ++r) {
      disks.go_to(r);
      // Going to a record by number ignores SET DELETED, so hidden disks are passed over here, as
      // the list leaves them out.
      if (!(hide_deleted && disks.deleted()) && disk_count() == count) return;
    }
    if (last == disks.lastrec()) return disks.go_to(0);  // the whole table read: no such disk
  }
  if (!mapped_) map_disks();
  // Record 0 sorts below real record numbers, so with (5, 2) and (5, 9) listed a search for 5
  // lands on record 2.
  const auto it = std::lower_bound(by_count_.begin(), by_count_.end(), std::pair<long, uint32_t>{count, 0});
  disks.go_to(it == by_count_.end() || it->first != count ? 0 : it->second);
}

}  // namespace find
