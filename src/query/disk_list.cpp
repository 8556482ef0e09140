// vellix list: every disk, in the order the disk table holds them.
#include <vector>

#include "core/catalog_records.h"
#include "platform/terminal_program.h"
#include "query/catalogue_reading.h"
#include "query/catalogue_rows.h"
#include "query/subcommands.h"

namespace query {

int list_disks(const Request& r, Output& out) {
  CatalogueReading reading(r);
  // Counted once before the loop, so each disk costs a lookup here and not a scan of the file
  // lines.
  const std::unordered_map<int64_t, int64_t> files = files_per_disk(reading.lines());
  const RowWriter writer(r.form, disk_columns(), platform::output_is_terminal());
  writer.begin(out.text());
  xbase::WorkArea& disks = reading.disks();
  const core::DiskLayout layout(disks);
  std::vector<Cell> cells;
  int listed = 0;
  for (disks.go_top(); !disks.eof(); disks.skip()) {
    const core::DiskRecord disk(layout, disks.record());
    // The map is keyed by the disk's count, not its number; a disk absent from it is shown with 0
    // file lines.
    const auto found = files.find(disk.count());
    disk_cells(disk, found == files.end() ? 0 : found->second, cells);
    writer.row(out.text(), cells);
    out.row_done();
    ++listed;
  }
  // A table with no disk to list gives 1, the exit status for nothing listed.
  return listed > 0 ? 0 : 1;
}

}  // namespace query
