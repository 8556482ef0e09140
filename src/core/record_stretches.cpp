/*
 * Chooses how many records one read takes in, then loads them into the buffer that at() serves
 * from.
 */
#include "core/record_stretches.h"

#include <algorithm>

namespace core {

void RecordStretches::read_from(size_t i) {
  // With 1024-byte records most is 128 and gap 64: records 10, 70, 140 read 10 to 70.
  const uint32_t most = static_cast<uint32_t>(std::max<size_t>(1, kStretchBytes / table_.record_length()));
  const uint32_t gap = static_cast<uint32_t>(std::max<size_t>(1, kGapBytes / table_.record_length()));
  first_ = records_[i];
  uint32_t last = first_;
  for (size_t j = i + 1; j < records_.size() && records_[j] - first_ < most && records_[j] - last <= gap; ++j)
    last = records_[j];
  count_ = last - first_ + 1;
  bytes_.resize(static_cast<size_t>(count_) * table_.record_length());
  table_.read_records(first_, count_, bytes_.data());
}

}  // namespace core
