// Every live record of a table, in record order, read 128 KiB of records
// at a time (the journal's before-images laid over them as over
// every read, xbase::DbfTable::read_records): what export writes and what
// a query reads whole (the disks its found lines are on), without a work
// area's move from record to record.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"

namespace query {

// Bytes that may be read past a block's last record (byte_classes.h reads
// a field sixteen bytes at a time, csv_fields.h up to 32).
constexpr size_t kLiveRecordSlack = 32;

// `each(record)` for every record not marked deleted; it returns whether
// to read on. The record's bytes stay valid until the call returns, and
// kLiveRecordSlack bytes past them may be read.
template <class Each>
void read_live_records(const xbase::DbfTable& table, Each each) {
  // A block stays in the core's cache beside the text an export makes of
  // it (a megabyte of each did not).
  constexpr size_t kBlockBytes = 128 << 10;
  const uint32_t length = table.record_length();
  const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, kBlockBytes / length));
  std::vector<char> block(static_cast<size_t>(per_block) * length + kLiveRecordSlack);
  for (uint32_t first = 1; first <= table.record_count(); first += per_block) {
    const uint32_t count = std::min(per_block, table.record_count() - first + 1);
    table.read_records(first, count, block.data());
    for (uint32_t i = 0; i < count; ++i) {
      const char* record = block.data() + static_cast<size_t>(i) * length;
      if (record[0] != xbase::dbf::kDeleted && !each(record)) return;
    }
  }
}

}  // namespace query
