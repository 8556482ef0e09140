// The filtered scan at the memory limit, on generated catalogues of
// 1,000,000 and 5,000,000 file lines (or the sizes given), made afresh in
// $TMPDIR/vellix-scan-bench-PID and removed at the end:
//
//   scan_bench [LINES ...]
//
// For each size, each figure beside its peer in the same run:
//   whole processes, A B A B in pairs:
//     the scan on one thread (bench_driver count, the       rg -c -i -j1 -F over the same
//     table alone), File Find!'s filter, for a text found   lines as text (target: at
//     nowhere, one found in 14 names and one in a tenth     most 0.8x)
//   in this process, in pairs:
//     the scan on one thread, ns a record                   a 64 KiB pread copy of the
//                                                           table's records; memchr over
//                                                           a mapping of them
//     the scan on 8 threads                                 memchr over a mapping on 8
//                                                           threads (target: at most 1.5x)
// Both inputs are written the same way (1 MiB writes: the table by the
// engine's DbfWriter, the lines as text here), then flushed, dropped from
// the page cache and read once (1 MiB reads) before anything is timed, so
// both are in the page cache in the same state. Figures are medians of
// the pairs with their range; the load is printed before and after.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <unordered_map>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "bench_report.h"
#include "bench_times.h"
#include "catalog_generator.h"
#include "fair_inputs.h"
#include "peer_processes.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/record_ranges.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLinesPerDisk = 50;
constexpr int kPairs = 9;
constexpr const char* kFilter = "selectn$upper(substr(l1,1,13))";  // File Find!
constexpr int kFileLines = 2;

using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

using bench::Spread;

using bench::Pairs;
Pairs in_pairs(const std::function<double()>& a, const std::function<double()>& b) {
  return bench::in_pairs(kPairs, a, b);
}

void print_pairs(const std::string& figure, const Pairs& p, const char* unit, double at_most) {
  std::printf("%-52s %8.3f %s [%.3f-%.3f]  peer %8.3f %s [%.3f-%.3f]  ratio %.2fx [%.2f-%.2f]", figure.c_str(),
              p.a.median(), unit, p.a.low(), p.a.high(), p.b.median(), unit, p.b.low(), p.b.high(), p.ratio.median(),
              p.ratio.low(), p.ratio.high());
  if (at_most > 0) std::printf("  <= %.1fx %s", at_most, p.ratio.median() <= at_most ? "met" : "NOT MET");
  std::printf("\n");
}

struct Text {
  std::string label;
  std::string text;
  uint64_t found = 0;  // names that hold it, upper-cased
};

struct Catalogue {
  fs::path dir;
  bench::GeneratedCatalog files;
  fs::path lines_text;
  std::vector<Text> texts;
  uint64_t lines = 0;
  uint32_t record_length = 0;
};

// The 13 columns of names, upper-cased, of every line.
std::vector<std::string> names_of(const xbase::DbfTable& t) {
  const xbase::FieldInfo& l1 = *t.field("L1");
  std::vector<std::string> names;
  names.reserve(t.record_count());
  std::vector<char> block(static_cast<size_t>(t.record_length()) * 4096);
  for (uint32_t at = 1; at <= t.record_count(); at += 4096) {
    const uint32_t n = std::min<uint32_t>(4096, t.record_count() - at + 1);
    t.read_records(at, n, block.data());
    for (uint32_t i = 0; i < n; ++i)
      names.push_back(base::upper(xbase::field_bytes(block.data() + static_cast<size_t>(i) * t.record_length(), l1)
                                      .substr(0, 13)));
  }
  return names;
}

uint64_t holding(const std::vector<std::string>& names, const std::string& text) {
  uint64_t n = 0;
  for (const std::string& name : names) n += name.find(text) != std::string::npos;
  return n;
}

// The lines of `text` (the lines as text, upper-cased) that hold `piece`.
uint64_t lines_holding(const std::string& text, const std::string& piece) {
  uint64_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) {
    ++n;
    at = text.find('\n', at);
  }
  return n;
}

// Six letters and digits, a digit among them: pieces of names that the
// descriptions hardly ever hold.
bool rare_kind(std::string_view piece) {
  return piece.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos &&
         piece.find_first_of("0123456789") != std::string::npos &&
         piece.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
}

// A piece of six letters and digits that exactly `wanted` names hold and
// no other column of any line (so that rg over whole lines counts the
// same), the first such in record order: a rare find at any size.
std::string rare_piece(const std::vector<std::string>& names, uint64_t wanted, const std::string& text) {
  std::unordered_map<std::string, uint64_t> seen;
  seen.reserve(names.size());
  for (const std::string& name : names) {
    const std::string_view n = base::trim_right(name);
    for (size_t i = 0; i + 6 <= n.size(); ++i)
      if (rare_kind(n.substr(i, 6))) ++seen[std::string(n.substr(i, 6))];
  }
  for (const std::string& name : names) {
    const std::string_view n = base::trim_right(name);
    for (size_t i = 0; i + 6 <= n.size(); ++i) {
      if (!rare_kind(n.substr(i, 6))) continue;
      auto it = seen.find(std::string(n.substr(i, 6)));
      if (it != seen.end() && it->second == wanted) {
        if (lines_holding(text, it->first) == wanted) return it->first;
        it->second = 0;  // elsewhere too: not this one
      }
    }
  }
  return "";
}

Catalogue make_catalogue(uint64_t lines) {
  Catalogue c;
  c.dir = bench::fresh_work_dir("scan-bench");
  c.lines = lines;
  c.files = bench::generate_catalog(c.dir, "DISKS", static_cast<uint32_t>(lines / kLinesPerDisk), kLinesPerDisk);
  c.lines_text = c.dir / "lines.txt";
  xbase::DbfTable t(c.files.lines);
  c.record_length = t.record_length();
  bench::write_lines_text(c.files.lines, c.lines_text);
  const std::vector<std::string> names = names_of(t);
  const std::string text = base::upper(testing_support::read_file(c.lines_text));
  c.texts = {{"found nowhere", "QZXQZ"}, {"found in 14 names", rare_piece(names, 14, text)}, {"found in a tenth", ".TXT"}};
  for (Text& t : c.texts) {
    t.found = holding(names, t.text);
    if (lines_holding(text, t.text) != t.found) throw std::runtime_error("\"" + t.text + "\" is not only in names");
  }
  return c;
}

std::string driver() { return (fs::read_symlink("/proc/self/exe").parent_path() / "bench_driver").string(); }

// A whole process, timed from its start to its end; its output checked.
double process_ms(const std::vector<std::string>& command, const fs::path& out, uint64_t expected) {
  const Clock::time_point start = Clock::now();
  const bench::ProcessRun r = bench::run_process(command, out, false);
  const double ms = ms_since(start);
  std::string said = testing_support::read_file(out);
  // rg -c says nothing, and ends with status 1, when it finds nothing.
  if (said.empty() && WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) said = "0";
  else if (r.status != 0) said = "nothing (status " + std::to_string(r.status) + ")";
  if (said.find_first_not_of("0123456789\n") != std::string::npos || std::stoull(said) != expected)
    throw std::runtime_error(command[0] + " counted " + said + ", not " + std::to_string(expected));
  return ms;
}

// ----------------------------------------------------------- the limits

// The table's records as 64 KiB preads copy them: the least a scan that
// reads them costs.
double pread_ms(const Catalogue& c) {
  const Clock::time_point start = Clock::now();
  const int fd = ::open(c.files.lines.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> buffer(64 << 10);
  const off_t size = static_cast<off_t>(fs::file_size(c.files.lines));
  for (off_t at = 0; at < size; at += static_cast<off_t>(buffer.size()))
    if (::pread(fd, buffer.data(), buffer.size(), at) <= 0) break;
  ::close(fd);
  return ms_since(start);
}

// memchr for a byte the records do not hold, over a mapping of it made
// for the round, on `threads` threads (each its own share, mapped by it).
double memchr_ms(const Catalogue& c, unsigned threads) {
  const Clock::time_point start = Clock::now();
  const int fd = ::open(c.files.lines.c_str(), O_RDONLY | O_CLOEXEC);
  const size_t size = fs::file_size(c.files.lines);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<std::thread> workers;
  std::atomic<int> found{0};
  for (unsigned w = 0; w < threads; ++w)
    workers.emplace_back([&, w] {
      const size_t from = size * w / threads / page * page, to = w + 1 == threads ? size : size * (w + 1) / threads / page * page;
      void* base = ::mmap(nullptr, to - from, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(from));
      if (base == MAP_FAILED) return;
      const char* at = static_cast<const char*>(base);
      const char* const end = at + (to - from);
      while ((at = static_cast<const char*>(std::memchr(at, 0x01, static_cast<size_t>(end - at)))) != nullptr) {
        ++found;  // the header's code page, and nothing else
        ++at;
      }
      ::munmap(base, to - from);
    });
  for (std::thread& t : workers) t.join();
  ::close(fd);
  if (found > 1) throw std::runtime_error("the records hold byte 1");
  return ms_since(start);
}

// The scan in this process: the table opened alone, File Find!'s filter,
// COUNT on `threads` threads.
struct InProcess {
  xbase::Value selectn;
  xbase::Workspace ws;
  InProcess(const Catalogue& c, const std::string& text, unsigned threads)
      : selectn(xbase::Value::text(text)),
        ws([this](std::string_view name) { return name == "SELECTN" ? &selectn : nullptr; }) {
    ws.set_scan_threads(threads);
    ws.area(kFileLines).use(c.files.lines);
    ws.area(kFileLines).set_filter(kFilter);
  }
  double ms(uint64_t expected) {
    const Clock::time_point start = Clock::now();
    const uint32_t n = ws.area(kFileLines).count();
    const double took = ms_since(start);
    if (n != expected) throw std::runtime_error("the scan counted " + std::to_string(n));
    return took;
  }
};

void run_size(uint64_t lines) {
  const std::string load_before = bench::machine_load();
  const Catalogue c = make_catalogue(lines);
  bench::recache(c.files.lines);
  bench::recache(c.lines_text);
  const fs::path out = c.dir / "peer.out";
  const double per_ms_to_ns = 1e6 / static_cast<double>(lines);
  std::printf("\n%llu file lines: the table %llu bytes (%u a record), the lines as text %llu bytes; both written in\n"
              "1 MiB writes, flushed, dropped from the page cache and read once. Before: %s.\n",
              static_cast<unsigned long long>(lines), static_cast<unsigned long long>(fs::file_size(c.files.lines)),
              c.record_length, static_cast<unsigned long long>(fs::file_size(c.lines_text)), load_before.c_str());
  std::printf("Whole processes, %d pairs A B A B, median [range] in ms; ours is bench_driver (the table alone,\n"
              "one thread), the peer rg -c -i -j1 -F over the lines as text:\n",
              kPairs);
  for (const Text& t : c.texts) {
    const Pairs p = in_pairs(
        [&] { return process_ms({driver(), "count", c.files.lines.string(), "-", "1", t.text, kFilter}, out, t.found); },
        [&] { return process_ms({"rg", "-c", "-i", "-j1", "-F", t.text, c.lines_text.string()}, out, t.found); });
    print_pairs("scan, 1 thread, \"" + t.text + "\" " + t.label + " (" + std::to_string(t.found) + ")", p, "ms", 0.8);
  }

  std::printf("In this process, %d pairs, median [range]; ns a record of the %llu:\n", kPairs,
              static_cast<unsigned long long>(lines));
  InProcess one(c, c.texts[0].text, 1), eight(c, c.texts[0].text, 8);
  const Pairs pread = in_pairs([&] { return one.ms(0); }, [&] { return pread_ms(c); });
  const Pairs mapped = in_pairs([&] { return one.ms(0); }, [&] { return memchr_ms(c, 1); });
  std::printf("%-52s %8.2f ns  pread copy %6.2f ns (%.2fx)  memchr over a mapping %6.2f ns (%.2fx)\n",
              "scan, 1 thread, a text found nowhere", pread.a.median() * per_ms_to_ns,
              pread.b.median() * per_ms_to_ns, pread.ratio.median(), mapped.b.median() * per_ms_to_ns,
              mapped.ratio.median());
  print_pairs("  the same beside the pread copy", pread, "ms", 0);
  print_pairs("  the same beside memchr over a mapping", mapped, "ms", 0);
  const Pairs threads8 = in_pairs([&] { return eight.ms(0); }, [&] { return memchr_ms(c, 8); });
  print_pairs("scan, 8 threads (memchr over a mapping, 8 threads)", threads8, "ms", 1.5);
  std::printf("%-52s %8.2f ns a record; memchr %6.2f ns\n", "  the same", threads8.a.median() * per_ms_to_ns,
              threads8.b.median() * per_ms_to_ns);
  std::printf("After: %s.\n", bench::machine_load().c_str());
  fs::remove_all(c.dir);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<uint64_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::stoull(argv[i]));
    if (sizes.empty()) sizes = {1000000, 5000000};
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is measured, also into a file
    for (uint64_t lines : sizes) run_size(lines);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scan_bench: %s\n", e.what());
    return 1;
  }
}
