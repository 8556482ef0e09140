// The one place the program runs threads: the records of a large table
// cut into ranges, each scanned on a thread of its own.
//
// The contract every caller keeps: a part reads only what is its own (its
// read buffer, its own compiled expressions, its share of the result) and
// what nothing changes while the parts run: the table's file, read with
// DbfTable::read_records; the program's variables and the current records
// of other work areas, which compiled expressions read. The calling
// thread runs part 0 and then waits for the others, so nothing else of
// the program runs meanwhile; nothing outlives the call. Only part 0 may
// call into the program (the progress hook of progress.h).
#pragma once
#include <cstdint>
#include <functional>

namespace xbase {

// Each thread of a scan gets at least this many bytes of records, so a
// table below twice this is scanned on the calling thread alone: starting
// threads, on a busy machine above all, would cost more than they save.
constexpr uint64_t kOneThreadBytes = 4 << 20;
// The most threads a scan uses, however many the machine has.
constexpr unsigned kMostScanThreads = 8;

// How many parts a scan of `records` records of `record_length` bytes is
// cut into: one per kOneThreadBytes, at most as many as the machine has
// cores and at most `most` (itself at most kMostScanThreads).
unsigned scan_parts(uint32_t records, uint32_t record_length, unsigned most);

// Calls scan_part(part, first, last) for `parts` ranges of about equal
// size that together cover records 1..records in order (part 0 the first
// records, each range non-empty when records >= parts). Part 0 runs on the
// calling thread, each other part on a thread started for it (on the
// calling thread after part 0 when no thread can be started); returns when
// every part has ended. When parts throw, the exception of the lowest
// part is rethrown after all have ended: a part that stops at its first
// failing record thus gives the failure of the first such record of the
// table.
void scan_in_parts(uint32_t records, unsigned parts,
                   const std::function<void(unsigned part, uint32_t first, uint32_t last)>& scan_part);

}  // namespace xbase
