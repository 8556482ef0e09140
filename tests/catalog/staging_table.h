// A capture staged the way a read stages it: appended to a staging table
// of the program's own layout, one record per line, and read back.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "catalog/listing_files.h"
#include "core/catalog_schema.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace staging_table {

inline std::vector<catalog::StagedRecord> staged_from_capture(const std::string& capture) {
  testing_support::TempDir dir;
  testing_support::write_file(dir / "BLICK.TXT", capture);
  xb::DbfTable::create(dir / "RED.STS", core::staging_table_schema());
  xb::Workspace ws([](std::string_view) -> const xb::Value* { return nullptr; });
  ws.area(1).use(dir / "RED.STS");
  ws.area(1).append_from_text(dir / "BLICK.TXT");
  return catalog::staged_records(ws.area(1));
}

}  // namespace staging_table
