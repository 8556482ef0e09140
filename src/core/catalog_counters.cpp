#include "core/catalog_counters.h"

#include <algorithm>
#include <string>

#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/progress.h"

namespace core {

DiskTableCounts disk_table_counts(State& st, bool with_counts) {
  const std::string dos = on_drive(st.DD, st.SS);
  DiskTableCounts found;
  open_retrying(st, dos, [&] {
    found = {};
    xbase::DbfTable table(resolve(st, dos));
    const DiskLayout layout(table);
    for (uint32_t r = 1; r <= table.record_count(); ++r) {
      xbase::progress();  // a long table answers signals and keeps the screen current
      const DiskRecord disk(layout, table.record(r));
      if (!disk.deleted()) ++found.disks;
      if (disk.mark() != " ") ++found.marked;
      const long number = disk.count();
      if (r == 1 || number > found.highest) found.highest = number;
      if (with_counts) found.counts.push_back(number);
    }
  });
  std::sort(found.counts.begin(), found.counts.end());
  return found;
}

DiskTableCounts correct_counters(State& st) {
  const DiskTableCounts found = disk_table_counts(st, false);
  const long highest = found.highest;
  const Area current = current_area(st);
  if (st.FILL != found.disks) {
    st.FILL = found.disks;
    store_setting(st, SettingField::DiskCount, st.FILL);
  }
  if (st.USED < highest) {
    st.USED = highest + 1;
    store_setting(st, SettingField::NumberingMark, st.USED);
  }
  select_area(st, current);
  return found;
}

bool lines_hold_count(State& st, long count) {
  xbase::WorkArea& lines = st.ws.area(Area::FileLines);
  const uint32_t was_at = lines.recno();
  lines.seek(xbase::Value::number(static_cast<double>(count)));
  const bool held = !lines.eof() && FileLine(LineLayout(lines), lines.record()).count() == count;
  lines.go_to(was_at);
  return held;
}

void clear_selection_marks(State& st) {
  if (!catalog_writable(st)) return;
  const Area current = current_area(st);
  select_area(st, Area::Disks);
  st.ws.area(Area::Disks).replace_all(field_name(DiskField::Mark), xbase::Value::text(" "), "flag <> \" \"");
  select_area(st, current);
}

}  // namespace core
