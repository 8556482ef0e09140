#include "xbase/record_ranges.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace xbase {

unsigned scan_parts(uint32_t records, uint32_t record_length, unsigned most) {
  const uint64_t shares = static_cast<uint64_t>(records) * record_length / kOneThreadBytes;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned parts = std::min({cores, most, kMostScanThreads});
  return static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(shares, parts)));
}

void scan_in_parts(uint32_t records, unsigned parts,
                   const std::function<void(unsigned part, uint32_t first, uint32_t last)>& scan_part) {
  parts = std::max(1u, parts);
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](unsigned part) {
    // Record numbers 1..records, cut at part * records / parts.
    const uint32_t first = static_cast<uint32_t>(static_cast<uint64_t>(records) * part / parts) + 1;
    const uint32_t last = static_cast<uint32_t>(static_cast<uint64_t>(records) * (part + 1) / parts);
    try {
      if (first <= last) scan_part(part, first, last);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  unsigned started = 1;  // parts 1..started-1 have threads
  for (; started < parts; ++started) {
    try {
      threads.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;  // no more threads: the rest run here
    }
  }
  run(0);
  for (unsigned part = started; part < parts; ++part) run(part);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace xbase
