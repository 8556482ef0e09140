// What a filtered scan finds: the numbers of the records that passed, 4
// bytes each, and the runs of a field's value along them.
#pragma once
#include <cstdint>

#include "xbase/room.h"

namespace xbase {

// The passing records from `first` (an index into the record numbers) up
// to the next run's `first` hold `value` in the field the scan was asked
// about; two runs in a row never hold the same value. `record` is the
// number of the run's first record.
struct ValueRun {
  double value;
  uint32_t first;
  uint32_t record;
};

// One block of records as WorkArea::visit_blocks hands it over.
struct ScanBlock {
  unsigned chunk;          // 0.. in record order: the blocks of one chunk come in order
  uint32_t first, count;   // records first..first+count-1
  const char* bytes;       // theirs, record_length apart, the flag byte first
  const uint32_t* passed;  // indexes in the block of those that passed, ascending
  uint32_t passed_count;
};

struct ScanResult {
  uint32_t count = 0;        // records that passed
  Room<uint32_t> records;    // their numbers in record order, when asked for
  Room<ValueRun> runs;       // when asked for a field
};

}  // namespace xbase
