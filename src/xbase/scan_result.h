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

struct ScanResult {
  uint32_t count = 0;        // records that passed
  Room<uint32_t> records;    // their numbers in record order, when asked for
  Room<ValueRun> runs;       // when asked for a field
};

}  // namespace xbase
