// Opening the catalogue tables with their indexes, as the main menu does
// after every choice, on a catalogue of 20,000 disks x 50 lines
// (1,000,000 file lines), beside a peer measured in the same run:
//   first open  both opened after the index files' times moved (a file in a
//               state not checked before): each index walked whole and
//               checked against its table
//   reopen      both tables and both indexes opened again, as after a menu choice
//   peer        the file-line index read whole (1 MiB reads, warm), the least
//               any check that looks at every page can cost
// The catalogue is made in a temporary directory at the start of the run
// and removed at its end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench_times.h"
#include "catalog_generator.h"
#include "core/work_areas.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000;
constexpr uint32_t kLinesPerDisk = 50;

struct Catalogue {
  fs::path dir;
  bench::GeneratedCatalog files;
};

Catalogue& catalogue() {
  static Catalogue c = [] {
    Catalogue c;
    c.dir = bench::fresh_work_dir("open-bench");
    c.files = bench::generate_catalog(c.dir, "DISKS", kDisks, kLinesPerDisk);
    return c;
  }();
  return c;
}

void open_catalogue(xbase::Workspace& ws) {
  Catalogue& c = catalogue();
  ws.area(core::Area::FileLines).use(c.files.lines, {c.files.lines_index});
  ws.area(core::Area::Disks).use(c.files.disks, {c.files.disks_index});
}

void BM_Reopen(benchmark::State& state) {
  xbase::Workspace ws;
  open_catalogue(ws);
  for (auto _ : state) open_catalogue(ws);
  if (ws.area(core::Area::FileLines).lastrec() != kDisks * kLinesPerDisk) state.SkipWithError("lines missing");
}

// Each index's times moved on first: a file changed since it was last
// checked, as another program's write leaves it, is walked whole again.
void BM_FirstOpen(benchmark::State& state) {
  Catalogue& c = catalogue();
  xbase::Workspace ws;
  for (auto _ : state) {
    state.PauseTiming();
    for (const fs::path& index : {c.files.lines_index, c.files.disks_index})
      fs::last_write_time(index, fs::file_time_type::clock::now());
    state.ResumeTiming();
    open_catalogue(ws);
  }
}

void BM_ReadIndexFile(benchmark::State& state) {
  const fs::path& index = catalogue().files.lines_index;
  std::vector<char> buffer(1 << 20);
  uint64_t bytes = 0;
  for (auto _ : state) {
    int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
    bytes = 0;
    for (ssize_t got; (got = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(bytes))) > 0;)
      bytes += static_cast<uint64_t>(got);
    ::close(fd);
  }
  state.counters["MiB"] = static_cast<double>(bytes) / (1 << 20);
}

BENCHMARK(BM_FirstOpen)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reopen)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIndexFile)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::run_benchmarks(
      argc, argv, [] { return catalogue().dir; },
      [](const bench::TimesCollector& times) {
        std::printf("\nOpening the catalogue of %u x %u lines (ms each):\n", kDisks, kLinesPerDisk);
        std::printf("  first open (both indexes walked)  %10.3f\n", times("BM_FirstOpen"));
        std::printf("  reopen (as after a menu choice)   %10.3f\n", times("BM_Reopen"));
        std::printf("  peer: read the line index whole   %10.3f\n", times("BM_ReadIndexFile"));
      });
}
