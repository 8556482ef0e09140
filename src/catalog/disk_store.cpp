#include "catalog/disk_store.h"

#include "core/catalog_change.h"
#include "core/state.h"
#include "xbase/value.h"
#include "xbase/work_area.h"

namespace catalog {

namespace {
xbase::Value text(const std::string& s) { return xbase::Value::text(s); }
xbase::Value number(double n) { return xbase::Value::number(n); }
}  // namespace

// Each record goes in whole: appending a blank and filling it field by
// field would put every index key in, take it out and put it in again.
void store_disk(core::State& st, const DiskToStore& disk, const std::function<void(StoreStep)>& at_step) {
  auto step = [&](StoreStep s) {
    if (at_step) at_step(s);
  };
  core::CatalogChange change(st);
  const xbase::Value count = number(static_cast<double>(disk.COUNT));
  st.ws.area(core::Area::Disks).append_record({{"TITLE", text(disk.TITLE)},
                               {"CODE", text(disk.CODE)},
                               {"RMK", text(disk.RMK)},
                               {"RMK2", text(disk.RMK2)},
                               {"COUNT", count},
                               {"TNUM", text(disk.TNUM)},
                               {"FREE", text(disk.FREE)},
                               {"FREEZ", number(static_cast<double>(disk.FREEZ))}});
  step(StoreStep::DiskAppended);

  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  lines.hold_index_pages();
  for (const std::string& line : disk.lines) {
    lines.append_record({{"L1", text(line)}, {"COUNT", count}});
    step(StoreStep::LineAppended);
  }
  lines.write_held_index_pages();
  // The count goes with the disk: a run ended at "Another?" or killed
  // after the commit still shows it.
  change.store_counters(st.FILL + 1, st.USED);
  change.commit();
}

}  // namespace catalog
