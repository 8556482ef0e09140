#include "xbase/record_ranges.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace xbase {

ScanPlan scan_plan(uint32_t records, uint32_t record_length, unsigned most) {
  const uint64_t bytes = static_cast<uint64_t>(records) * record_length;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const uint64_t most_workers = std::min({cores, most, kMostScanThreads});
  ScanPlan plan;
  plan.workers = static_cast<unsigned>(std::clamp<uint64_t>(bytes / kOneThreadBytes, 1, most_workers));
  const uint64_t chunks = std::clamp<uint64_t>(bytes / kChunkBytes, plan.workers, 8 * plan.workers);
  plan.chunks = static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(chunks, records)));
  return plan;
}

void scan_in_chunks(uint32_t records, ScanPlan plan, const std::function<void(const ScanChunk&)>& scan_chunk) {
  const unsigned chunks = std::max(1u, plan.chunks);
  // The calling thread always scans the first chunk, so that it gives the
  // program its word however little of the machine it gets.
  std::atomic<unsigned> next{1}, first_failed{chunks};
  std::vector<std::exception_ptr> failures(chunks);
  auto work = [&](unsigned worker) {
    for (unsigned chunk = worker == 0 ? 0 : next.fetch_add(1); chunk < chunks; chunk = next.fetch_add(1)) {
      if (chunk > first_failed.load()) return;  // nothing after a failure is used
      // Record numbers 1..records, cut at chunk * records / chunks.
      const uint32_t first = static_cast<uint32_t>(static_cast<uint64_t>(records) * chunk / chunks) + 1;
      const uint32_t last = static_cast<uint32_t>(static_cast<uint64_t>(records) * (chunk + 1) / chunks);
      if (first > last) continue;
      try {
        scan_chunk(ScanChunk{worker, chunk, first, last, &first_failed});
      } catch (...) {
        failures[chunk] = std::current_exception();
        for (unsigned seen = first_failed.load(); chunk < seen && !first_failed.compare_exchange_weak(seen, chunk);) {
        }
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned worker = 1; worker < plan.workers; ++worker) {
    try {
      threads.emplace_back(work, worker);
    } catch (const std::system_error&) {
      break;  // no more threads: the ones there share the chunks
    }
  }
  work(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace xbase
