#include "catalog/listing_files.h"

#include <filesystem>

#include "core/core_tables.h"
#include "core/state.h"
#include "xbase/field_codec.h"
#include "xbase/work_area.h"

namespace catalog {

namespace {
constexpr const char* kStagingTable = "RED.STS";
}  // namespace

std::vector<StagedRecord> staged_records(xb::WorkArea& staging) {
  xb::DbfTable& table = staging.table();
  const xb::FieldInfo* L1 = table.field("L1");
  const xb::FieldInfo* DIT = table.field("DIT");
  const xb::FieldInfo* TNUM = table.field("TNUM");
  const xb::FieldInfo* COUNT = table.field("COUNT");
  std::vector<StagedRecord> records;
  records.reserve(table.record_count());
  for (uint32_t recno = 1; recno <= table.record_count(); ++recno) {
    const char* rec = table.record(recno);
    StagedRecord r;
    if (L1) r.L1 = std::string(xb::field_bytes(rec, *L1));
    if (DIT) r.DIT = xb::field_bytes(rec, *DIT)[0];
    if (TNUM) r.TNUM = std::string(xb::field_bytes(rec, *TNUM));
    // Text that spilled into the number reads as what its digits say.
    if (COUNT) r.COUNT = static_cast<long>(xb::parse_number(xb::field_bytes(rec, *COUNT)));
    records.push_back(std::move(r));
  }
  return records;
}

std::vector<StagedRecord> stage_capture(core::State& st) {
  core::open_table(st, 1, kStagingTable);
  xb::WorkArea& staging = st.ws.area(1);
  staging.zap();
  const std::filesystem::path capture = core::resolve(st, "BLICK.TXT");
  if (std::filesystem::exists(capture)) staging.append_from_text(capture);
  return staged_records(staging);
}

void remove_listing_files(core::State& st) {
  for (const char* name : {"BINK.ALI", "BLICK.TXT"}) {
    std::error_code ignored;
    std::filesystem::remove(core::resolve(st, name), ignored);
  }
  xb::WorkArea& staging = st.ws.area(1);
  if (staging.is_open() && staging.alias() == "RED") staging.zap();
}

}  // namespace catalog
