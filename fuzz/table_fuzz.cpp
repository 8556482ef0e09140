// Opening and walking a table: any bytes either open as a table or give an
// engine error, and a table that opens is walked in record order finding
// every record once, both ways, and takes an append that a reopen sees.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "xbase/errors.h"
#include "xbase/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = fuzz::scratch_dir() / "table.dbf";
  fuzz::write_bytes(path, {reinterpret_cast<const char*>(data), size});
  try {
    xbase::Workspace ws;
    xbase::WorkArea& area = ws.area(1);
    area.use(path);
    const uint32_t records = area.lastrec();
    uint32_t next = 1, deleted = 0;
    for (area.go_top(); !area.eof(); area.skip()) {
      fuzz::expect(area.recno() == next++, "a forward walk skips or repeats a record");
      deleted += area.deleted();
      for (const xbase::FieldInfo& field : area.table().fields()) (void)area.value(field.def.name);
    }
    fuzz::expect(next == records + 1, "a forward walk does not find every record");
    for (area.go_bottom(); !area.bof() && !area.eof(); area.skip(-1))
      fuzz::expect(area.recno() == --next, "a backward walk skips or repeats a record");
    ws.set_deleted(true);
    fuzz::expect(area.count() == records - deleted, "hiding deleted records counts others");
    ws.set_deleted(false);
    area.append_blank();
    fuzz::expect(xbase::DbfTable(path).record_count() == records + 1, "an append is not there after a reopen");
  } catch (const xbase::Error&) {
    // Not a table, or one that cannot take what was asked: refused, as it should be.
  }
  return 0;
}
