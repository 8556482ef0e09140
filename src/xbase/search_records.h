// The loop every vector kernel of search_kernels.h runs, included by each
// kernel's translation unit with its own `Step`: a type holding the
// needle's first two bytes in vector registers, whose kBytes-wide
// `starts(hay)` gives a bit for each of the kBytes starting positions from
// `hay` on where those two bytes match (reading kBytes + 1 bytes).
// Everything here has internal linkage and uses nothing of the standard
// library, so that no code compiled for one instruction set is shared
// with a translation unit compiled for another.
#pragma once
#include <stdint.h>

#include "xbase/search_kernels.h"

namespace xbase::expr::kernels {
namespace {

// Whether the needle's bytes after the first two match at `at`.
inline bool rest_matches(const Needle& needle, const char* at) {
  for (uint32_t i = 2; i < needle.length; ++i) {
    const uint8_t wanted = static_cast<uint8_t>(needle.bytes[i]);
    const uint8_t bit = needle.upper && wanted >= 'A' && wanted <= 'Z' ? 0x20 : 0;
    if ((static_cast<uint8_t>(at[i]) | bit) != (wanted | bit)) return false;
  }
  return true;
}

template <class Step>
inline uint32_t search_records(const Step& step, const Needle& needle, const Records& records,
                               uint32_t* __restrict passed) {
  // Everything the loop reads held in registers: `passed` is written on
  // every record, and could otherwise be taken to change it.
  const Step in_registers = step;
  const uint32_t starts = records.width - needle.length + 1, count = records.count, length = records.length;
  const uint32_t offset = records.offset;
  const bool skip_deleted = records.skip_deleted;
  const char deleted_flag = records.deleted_flag;
  const uint64_t last_step = (uint64_t{1} << ((starts - 1) % Step::kBytes + 1)) - 1;  // the starts of the last step
  uint32_t n = 0;
  const char* record = records.first;
  for (uint32_t i = 0; i < count; ++i, record += length) {
    if (skip_deleted && record[0] == deleted_flag) continue;
    const char* hay = record + offset;
    bool found = false;
    for (uint32_t p = 0; p < starts && !found; p += Step::kBytes) {
      uint64_t at = in_registers.starts(hay + p);
      if (starts - p <= Step::kBytes) at &= last_step;
      for (; at != 0 && !found; at &= at - 1) found = rest_matches(needle, hay + p + __builtin_ctzll(at));
    }
    passed[n] = i;
    n += found;
  }
  return n;
}

}  // namespace
}  // namespace xbase::expr::kernels
