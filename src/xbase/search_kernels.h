// The vector kernels of Search::in_records (expr_text.h), each in a
// translation unit of its own compiled for its instruction set, so that
// nothing of one reaches a processor without it: the caller picks one at
// run time by what the processor has. They share the loop of
// search_records.h; this header is what the rest of the engine sees.
#pragma once
#include <cstdint>

namespace xbase::expr::kernels {

// A search as a vector step compares it: the needle (at least one byte;
// an empty one, or one that can never be found, is the caller's), and for
// its first two bytes the bit ORed into a byte of hay before it is
// compared with the byte wanted (0x20 for a capital letter when searching
// upper-cased, so both cases of the hay match).
struct Needle {
  const char* bytes;
  uint32_t length;
  bool upper;
  uint8_t first_bit, first, second_bit, second;
};

// The records searched: `count` records `length` bytes apart from `first`
// on, in each the `width` columns at `offset` (at least as many as the
// needle has bytes), with readable bytes past the last one's (kSearchSlack).
struct Records {
  const char* first;
  uint32_t count, length, offset, width;
  bool skip_deleted;  // records flagged deleted are passed over
  char deleted_flag;  // the first byte of a deleted record (dbf::kDeleted)
};

// Each writes the indexes of the records the needle is found in to
// `passed`, in order, and returns their number. Only on a processor that
// has the instruction set (Sse2 on every x86-64). Both take columns that
// one 16-byte load covers (with the byte after the last start) with that
// one load a record.
uint32_t sse2_records(const Needle& needle, const Records& records, uint32_t* passed);
uint32_t avx2_records(const Needle& needle, const Records& records, uint32_t* passed);

}  // namespace xbase::expr::kernels
