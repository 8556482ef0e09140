// A capture staged the way a read stages it: appended to a staging table
// of the program's own layout, one record per line, and read back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/work_areas.h"
#include "catalog/listing_files.h"
#include "core/catalog_schema.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace staging_table {

inline std::vector<catalog::StagedRecord> staged_from_capture(const std::string& capture) {
  testing_support::TempDir dir;
  testing_support::write_file(dir / "BLICK.TXT", capture);
  xbase::DbfTable::create(dir / "RED.STS", core::staging_table_schema());
  xbase::Workspace ws([](std::string_view) -> const xbase::Value* { return nullptr; });
  ws.area(core::Area::Work).use(dir / "RED.STS");
  ws.area(core::Area::Work).append_from_text(dir / "BLICK.TXT");
  return catalog::staged_records(ws.area(core::Area::Work));
}

}  // namespace staging_table
