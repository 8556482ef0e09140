/*
 * Moves a listing from its capture file through the staging table into memory, and clears the work
 * files afterwards. stage_capture fills the table and hands it to staged_records, which copies
 * each record out; remove_listing_files can then empty the table without touching those copies.
 */
#include "catalog/listing_files.h"

#include "catalog/command_lines.h"

#include <filesystem>

#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/state.h"
#include "xbase/work_area.h"

namespace catalog {

namespace {
constexpr const char* kStagingTable = "RED.STS";
}  // namespace

std::vector<StagedRecord> staged_records(xbase::WorkArea& staging) {
  xbase::DbfTable& table = staging.table();
  const core::StagingLayout layout(table);
  std::vector<StagedRecord> records;
  // Room for the code and remark records a first read adds after them: a
  // vector of half a million records must not be copied to make room.
  records.reserve(table.record_count() + 3);
  for (uint32_t recno = 1; recno <= table.record_count(); ++recno) {
    const core::StagingLine line(layout, table.record(recno));
    StagedRecord r;
    r.text = line.text();
    r.kind = line.kind();
    r.number = line.number();
    r.count = line.count();
    records.push_back(std::move(r));
  }
  return records;
}

std::vector<StagedRecord> stage_capture(core::State& st) {
  core::open_work_table(st, core::Area::Work, kStagingTable);
  xbase::WorkArea& staging = st.ws.area(core::Area::Work);
  // Emptied before the append, so records left from an earlier listing cannot mix with this one.
  // Without a capture file the result is an empty vector.
  staging.zap();
  const std::filesystem::path capture = core::resolve(st, "BLICK.TXT");
  if (std::filesystem::exists(capture)) staging.append_from_text(capture);
  return staged_records(staging);
}

void remove_listing_files(core::State& st) {
  for (const char* name : {"BINK.ALI", "BLICK.TXT", kEntryCapture}) {
    // With an error code, remove does not throw when a file is missing or cannot be deleted, and
    // the loop goes on.
    std::error_code ignored;
    std::filesystem::remove(core::resolve(st, name), ignored);
  }
  xbase::WorkArea& staging = st.ws.area(core::Area::Work);
  // The area may be closed or hold another table; the alias must equal the file's stem, RED,
  // before anything is zapped.
  if (staging.is_open() && staging.alias() == std::filesystem::path(kStagingTable).stem()) staging.zap();
}

}  // namespace catalog
