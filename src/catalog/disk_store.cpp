#include "catalog/disk_store.h"

#include "catalog/disk_records.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "core/catalog_tables.h"
#include "core/state.h"
#include "xbase/work_area.h"

namespace catalog {

// Each record goes in whole: appending a blank and filling it field by
// field would put every index key in, take it out and put it in again.
void store_disk(core::State& st, const DiskToStore& disk, const std::function<void(StoreStep)>& at_step) {
  auto step = [&](StoreStep s) {
    if (at_step) at_step(s);
  };
  core::CatalogChange change(st);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  disks.append_record(core::disk_record(disks.table(), core::DiskLayout(disks), disk).bytes());
  step(StoreStep::DiskAppended);

  append_lines(st.ws.area(core::Area::FileLines), disk.lines, disk.count, [&] { step(StoreStep::LineAppended); });
  if (!disk.entries.empty() && core::entries_open(st)) {
    core::append_entries(st.ws.area(core::Area::Entries), disk.entries);
    step(StoreStep::EntriesAppended);
  }
  // The count goes with the disk: a run ended at "Another?" or killed
  // after the commit still shows it.
  change.store_counters(st.FILL + 1, st.USED);
  change.commit();
}

}  // namespace catalog
