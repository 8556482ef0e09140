// Records named by their numbers, read again a stretch at a time: named
// ones that follow each other closely (each within 64 KiB of records of
// the one before, all within 128 KiB of the first: a stretch stays in the
// core's cache while its rows are made) are read in one go,
// the records between them with them (a tenth of every line, say, is most
// of each stretch); one far from the next is read alone, so that a few
// found lines spread over a large table cost a read each, not a stretch
// each. What a scan found is read back this way, in record order.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "xbase/dbf_table.h"

namespace core {

class RecordStretches {
 public:
  // `records` ascend; both must outlive this.
  RecordStretches(const xbase::DbfTable& table, std::span<const uint32_t> records)
      : table_(table), records_(records) {}

  // The bytes of the i-th named record, flag byte first; valid until the
  // next call. i ascends from call to call.
  const char* at(size_t i) {
    const uint32_t recno = records_[i];
    if (recno < first_ || recno >= first_ + count_) read_from(i);
    return bytes_.data() + static_cast<size_t>(recno - first_) * table_.record_length();
  }

 private:
  void read_from(size_t i);

  static constexpr size_t kStretchBytes = 128 << 10, kGapBytes = 64 << 10;
  const xbase::DbfTable& table_;
  std::span<const uint32_t> records_;
  std::vector<char> bytes_;
  uint32_t first_ = 0, count_ = 0;
};

}  // namespace core
