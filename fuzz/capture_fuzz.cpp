// Converting a capture: any text the shell might have written into
// BLICK.TXT is staged into RED.STS as a read stages it and converted for a
// first read and for a re-read. Every record keeps its 80 columns, and the
// numbers taken from it stay within what the tables hold.
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/capture_conversion.h"
#include "catalog/listing_files.h"
#include "catalog/space_summary.h"
#include "core/catalog_schema.h"
#include "fuzz_support.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto staging = [] {
    const auto p = fuzz::scratch_dir() / "RED.STS";
    xbase::DbfTable::create(p, core::staging_table_schema());
    return p;
  }();
  const auto capture = fuzz::scratch_dir() / "BLICK.TXT";
  fuzz::write_bytes(capture, {reinterpret_cast<const char*>(data), size});
  xbase::Workspace ws;
  xbase::WorkArea& area = ws.area(1);
  area.use(staging);
  area.zap();
  area.append_from_text(capture);
  const std::vector<catalog::StagedRecord> staged = catalog::staged_records(area);
  for (catalog::ReadKind kind : {catalog::ReadKind::First, catalog::ReadKind::Reread}) {
    std::vector<catalog::StagedRecord> records = staged;
    if (catalog::convert_capture(records, kind) != catalog::CaptureOutcome::Converted) continue;
    for (const catalog::StagedRecord& r : records) {
      fuzz::expect(r.text.size() == static_cast<size_t>(core::kStagingLineWidth), "a converted record lost its 80 columns");
      fuzz::expect(r.count >= -xbase::kLargestWhole && r.count <= xbase::kLargestWhole,
                   "a staged count beyond what a field holds");
      if (r.deleted) continue;
      if (r.kind == core::RecordKind::FreeBytes) {
        const int64_t free = catalog::free_bytes(r.text);
        fuzz::expect(free >= 0 && free <= xbase::kLargestWhole, "free bytes beyond what FREEZ holds");
      }
      if (r.kind == core::RecordKind::SpaceSummary) fuzz::expect(catalog::space_summary(r.text).size() == 70, "FREE is not 70 columns");
    }
  }
  return 0;
}
