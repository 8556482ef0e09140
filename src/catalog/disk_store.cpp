#include "catalog/disk_store.h"

#include "core/catalog_change.h"
#include "core/state.h"
#include "xbase/value.h"
#include "xbase/work_area.h"

namespace catalog {

namespace {
xb::Value text(const std::string& s) { return xb::Value::text(s); }
xb::Value number(double n) { return xb::Value::number(n); }
}  // namespace

void store_disk(core::State& st, const DiskToStore& disk, const std::function<void(StoreStep)>& at_step) {
  auto step = [&](StoreStep s) {
    if (at_step) at_step(s);
  };
  core::CatalogChange change(st);
  xb::WorkArea& disks = st.ws.area(3);
  disks.append_blank();
  disks.replace("TITLE", text(disk.TITLE));
  disks.replace("CODE", text(disk.CODE));
  disks.replace("RMK", text(disk.RMK));
  disks.replace("RMK2", text(disk.RMK2));
  disks.replace("COUNT", number(static_cast<double>(disk.COUNT)));
  disks.replace("TNUM", text(disk.TNUM));
  disks.replace("FREE", text(disk.FREE));
  disks.replace("FREEZ", number(static_cast<double>(disk.FREEZ)));
  step(StoreStep::DiskAppended);

  xb::WorkArea& lines = st.ws.area(2);
  for (const std::string& line : disk.lines) {
    lines.append_blank();
    lines.replace("L1", text(line));
    lines.replace("COUNT", number(static_cast<double>(disk.COUNT)));
    step(StoreStep::LineAppended);
  }
  change.commit();
}

}  // namespace catalog
