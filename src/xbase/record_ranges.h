// The one place the program runs threads: the records of a large table
// cut into chunks in record order, scanned by a few workers, each on a
// thread of its own, each taking the next chunk no worker has taken until
// none is left, so that a worker the busy machine gives less time to
// takes fewer.
//
// The contract every caller keeps: a worker reads only what is its own
// (its read buffer, its own compiled expressions), writes only what is its
// chunk's own (its share of the result), and otherwise reads what nothing
// changes while the workers run: the table's file, read with
// DbfTable::read_records; the program's variables and the current records
// of other work areas, which compiled expressions read. The calling
// thread is worker 0 and then waits for the others, so nothing else of
// the program runs meanwhile; nothing outlives the call. Only worker 0 may
// call into the program (the progress callback of progress.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

namespace xbase {

// Each worker of a scan gets at least this many bytes of records, so a
// table below twice this is scanned on the calling thread alone: starting
// threads, on a busy machine above all, would cost more than they save.
constexpr uint64_t kOneThreadBytes = 4 << 20;
// The most workers a scan uses, however many cores the machine has.
constexpr unsigned kMostScanThreads = 8;
// Chunks are at least this large, and there are at most 8 a worker.
constexpr uint64_t kChunkBytes = 1 << 20;

struct ScanPlan {
  unsigned workers = 1;  // threads, the calling one included
  unsigned chunks = 1;   // pieces of the table in record order
};

// How a scan of `records` records of `record_length` bytes is shared out:
// a worker per kOneThreadBytes, at most as many as the machine has cores
// and at most `most` (itself at most kMostScanThreads); a chunk per
// kChunkBytes, at least one and at most 8 a worker, never more than
// records.
ScanPlan scan_plan(uint32_t records, uint32_t record_length, unsigned most);

// One chunk as scan_in_chunks hands it to a worker.
struct ScanChunk {
  unsigned worker;  // 0: the calling thread
  unsigned chunk;   // 0..chunks-1, in record order
  uint32_t first, last;
  const std::atomic<unsigned>* first_failed;  // the lowest chunk that failed, `chunks` while none has
  // A chunk after one that failed may end early: its finds are not used.
  bool behind_a_failure() const { return chunk > first_failed->load(std::memory_order_relaxed); }
};

// Calls scan_chunk for every chunk of plan.chunks chunks of about equal
// size that together cover records 1..records in order, on plan.workers
// workers (worker 0 the calling thread, which scans chunk 0 first; each
// other a thread started for it; fewer when no thread can be started).
// Returns when every worker has ended. When chunks throw, chunks after the lowest failing one are not
// started, and its exception is rethrown after all have ended: a chunk
// that stops at its first failing record thus gives the failure of the
// first such record of the table.
void scan_in_chunks(uint32_t records, ScanPlan plan, const std::function<void(const ScanChunk&)>& scan_chunk);

}  // namespace xbase
