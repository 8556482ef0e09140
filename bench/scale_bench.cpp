// Finding at scale: a catalogue of 500,000 disks x 50 lines (25,000,000
// file lines, about 2.6 GB with both indexes) generated for the run and
// removed after it. Not run by the tests; it takes a few minutes:
//
//   build/bench/scale_bench [--disks=N] [DIR]
//                                     (DIR: where the catalogue is made,
//                                      $TMPDIR or /tmp when not given; N
//                                      disks x 50 lines instead of 500,000)
//
// Each figure beside the peer it is measured against, in the same run:
//   File Find! ZIP, key to first page     the raw scan: SET FILTER, COUNT
//                                         (both in this process, both on
//                                         up to 8 threads)
//   PgUp on a found disk screen, every    (target: under 1 ms)
//   line found (When Find! -)
//   peak memory of a Find that finds      (target: under 128 MB)
//   every line, in a process of its own
//   peak memory of INDEX ON COUNT, per    (target: under 16 bytes)
//   line, in a process of its own
//   the real add of a 100-line disk       the rebuild of the COUNT index
//   (the journalled store)
//   peak memory of Build For Speed, per   (target: at most 12 bytes)
//   line, in a process of its own
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_report.h"
#include "catalog/disk_store.h"
#include "core/catalog_tables.h"
#include "core/work_areas.h"
#include "find_program.h"
#include "peer_processes.h"
#include "platform/keys.h"
#include "utils/rebuild.h"

namespace fs = std::filesystem;

namespace {

uint32_t disks = 500000;  // --disks=N
constexpr uint32_t kLinesPerDisk = 50;
constexpr uint64_t kSpaceNeeded = uint64_t{4} << 30;  // the catalogue, a second COUNT index, room to spare
constexpr int kRounds = 5;
constexpr int kPairs = 9;

// About three names in a hundred hold ZIP; every listed date holds a "-".
constexpr bench::Search kFile = {"File Find! ZIP", 'F', "zip", "selectn$upper(substr(l1,1,13))"};
constexpr bench::Search kEveryLine = {"When Find! -", 'W', "-", "selectn$upper(substr(l1,24,9))"};

using Clock = std::chrono::steady_clock;
double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median of `rounds` runs of `work`, in milliseconds, each after its
// untimed `setup`.
double median_ms(int rounds, const std::function<void()>& work, const std::function<void()>& setup = [] {}) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    setup();
    const Clock::time_point start = Clock::now();
    work();
    ms.push_back(ms_between(start, Clock::now()));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::string free_space(const fs::path& dir) {
  struct statvfs s{};
  if (statvfs(dir.c_str(), &s) != 0) return "?";
  return std::to_string(static_cast<unsigned long long>(s.f_bavail) * s.f_frsize >> 20) + " MB free";
}

// The catalogue's directory, removed however the run ends.
struct Workplace {
  fs::path dir;
  explicit Workplace(fs::path d) : dir(std::move(d)) {}
  ~Workplace() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// PgUp on the disk screens: the script goes to the last found disk (End)
// and steps back five times, each key's time taken from its delivery to
// the program's next wait for a key.
std::vector<double> page_up_times(bench::FindProgram& p) {
  namespace k = platform::key;
  p.reopen();
  p.start(kEveryLine);
  p.con.key(k::Enter).key(k::End);
  for (int i = 0; i < kRounds; ++i) p.con.key(k::PgUp);
  p.con.waits.clear();
  p.run();
  const auto& waits = p.con.waits;
  std::vector<double> ms;
  for (size_t i = 0; i + 1 < waits.size(); ++i)
    if (waits[i].key == k::PgUp) ms.push_back(ms_between(waits[i].answered, waits[i + 1].asked));
  return ms;
}

// --find-all DIR: a Find that finds every line, up to its first page and a
// step back from the last found disk, in a process of its own.
int find_all_job(const char* dir) {
  bench::FindProgram p(dir);
  page_up_times(p);
  return 0;
}

// --build-for-speed DIR: Build For Speed on the catalogue, in a process of
// its own (the file lines rewritten in COUNT order, both indexes built anew).
int build_for_speed_job(const char* dir) {
  bench::FindProgram p(dir);
  utils::rebuild_catalogue(p.st, true);
  return 0;
}

catalog::DiskToStore new_disk(uint32_t count) {
  bench::GeneratedDisk g = bench::DiskGenerator(count).next(count, 100);
  return {"9999", "SCALE", "SCL", "", "", "", static_cast<long>(count), 0, g.lines};
}

int run(const fs::path& base) {
  using bench::Goal;
  Workplace place(base / ("vellix-scale-bench-" + std::to_string(getpid())));
  const uint64_t lines = uint64_t{disks} * kLinesPerDisk;
  std::printf("Catalogue of %u disks x %u lines in %s (%s before)\n", disks, kLinesPerDisk, place.dir.c_str(),
              free_space(base).c_str());
  {
    struct statvfs s{};
    if (statvfs(base.c_str(), &s) == 0 && static_cast<uint64_t>(s.f_bavail) * s.f_frsize < kSpaceNeeded) {
      std::fprintf(stderr, "scale_bench: needs %llu MB free in %s\n",
                   static_cast<unsigned long long>(kSpaceNeeded >> 20), base.c_str());
      return 1;
    }
  }
  const std::string load_before = bench::machine_load();
  const Clock::time_point made = Clock::now();
  const bench::GeneratedCatalog files = bench::write_find_catalogue(place.dir, disks, kLinesPerDisk);
  sync();  // the files on disk before anything is timed, not written back meanwhile
  std::printf("written in %.1f s: %llu MB of file lines, %llu MB of their index, %llu MB of disks (%s left)\n",
              ms_between(made, Clock::now()) / 1000, static_cast<unsigned long long>(fs::file_size(files.lines) >> 20),
              static_cast<unsigned long long>(fs::file_size(files.lines_index) >> 20),
              static_cast<unsigned long long>(fs::file_size(files.disks) >> 20), free_space(base).c_str());

  bench::FindProgram p(place.dir);
  uint32_t matches = 0;
  // The first page and the raw scan in pairs, one right after the other,
  // so that both meet the machine as it is at the time; the medians of
  // each and of the pairs' ratios are reported.
  std::vector<double> scans, first_pages, ratios;
  for (int i = 0; i < kPairs; ++i) {
    scans.push_back(median_ms(1, [&] { matches = p.scan(kFile); }));
    first_pages.push_back(median_ms(1, [&] { p.run(); },
                                    [&] {
                                      p.reopen();  // as the main menu leaves them
                                      p.start(kFile);
                                    }));
    ratios.push_back(first_pages.back() / scans.back());
  }
  const double scan = median(scans), first_page = median(first_pages), ratio = median(ratios);
  p.st.ws.set_scan_threads(1);
  const double scan_one = median_ms(1, [&] { p.scan(kFile); });
  p.st.ws.set_scan_threads(xbase::kMostScanThreads);
  const std::vector<double> page_ups_in_order = page_up_times(p);
  if (page_ups_in_order.size() != static_cast<size_t>(kRounds)) {
    std::fprintf(stderr, "scale_bench: %zu of %d PgUps reached the disk screens\n", page_ups_in_order.size(), kRounds);
    return 1;
  }
  std::vector<double> page_ups = page_ups_in_order;
  std::sort(page_ups.begin(), page_ups.end());

  // The Find in a process of its own: this one gives up the catalogue
  // (and its lock) meanwhile, as a second program would be refused it.
  core::close_all_tables(p.st);
  p.st.catalog_lock.reset();
  const fs::path out = place.dir / "peer.out";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const long find_kb = bench::peak_rss_kb({self, "--find-all", place.dir.string()}, out);
  const std::string driver = (fs::read_symlink("/proc/self/exe").parent_path() / "bench_driver").string();
  const fs::path second_index = place.dir / "COUNT2.NTX";
  const Clock::time_point built = Clock::now();
  const long index_kb = bench::peak_rss_kb({driver, "index", files.lines.string(), second_index.string()}, out);
  const double index_ms = ms_between(built, Clock::now());
  fs::remove(second_index);

  p.reopen();
  uint32_t count = disks + 1;
  const double add = median_ms(kRounds, [&] { catalog::store_disk(p.st, new_disk(count++)); });
  const double reindex = median_ms(1, [&] { p.st.ws.area(core::Area::FileLines).reindex(); });
  // Last, as it rewrites the catalogue: in a process of its own again.
  core::close_all_tables(p.st);
  p.st.catalog_lock.reset();
  const Clock::time_point rebuilt = Clock::now();
  const long speed_kb = bench::peak_rss_kb({self, "--build-for-speed", place.dir.string()}, out);
  const double speed_ms = ms_between(rebuilt, Clock::now());

  std::printf("\n%llu file lines, %u of them found by %s. Before the run: %s; after it: %s.\n",
              static_cast<unsigned long long>(lines), matches, kFile.name, load_before.c_str(),
              bench::machine_load().c_str());
  bench::print_header("figure (peer)");
  bench::print_row("File Find! ZIP: key to first page (raw scan)", first_page, scan, "ms", {Goal::AtMost, 1.2});
  std::printf("%-50s %9.2fx  median of %d pairs, from %.2fx to %.2fx  %s\n", "  the same, ratio of each pair", ratio, kPairs,
              *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
              ratio <= 1.2 ? "<= 1.2x met" : "<= 1.2x NOT MET");
  bench::print_row("raw scan, 8 threads (the same on 1; times faster)", scan, scan_one, "ms", {Goal::None, 0, true});
  std::printf("%-50s %9.3f ms  median of %zu, slowest %.3f ms  %s\n", "PgUp on a found disk screen, every line found",
              page_ups[page_ups.size() / 2], page_ups.size(), page_ups.back(),
              page_ups.back() < 1.0 ? "< 1 ms met" : "< 1 ms NOT MET");
  std::printf("  each PgUp from the last found disk back, in ms:");
  for (double t : page_ups_in_order) std::printf(" %.3f", t);
  std::printf("\n");
  const double find_mb = find_kb / 1024.0;
  std::printf("%-50s %9.1f MB  %s\n", "peak memory of a Find that finds every line", find_mb,
              find_kb > 0 && find_mb < 128 ? "< 128 MB met" : "< 128 MB NOT MET");
  const double per_line = index_kb * 1024.0 / static_cast<double>(lines);
  std::printf("%-50s %9.1f MB = %.1f bytes a line, %.0f ms  %s\n", "peak memory of INDEX ON COUNT", index_kb / 1024.0,
              per_line, index_ms, index_kb > 0 && per_line < 16 ? "< 16 met" : "< 16 NOT MET");
  bench::print_row("the real add of a 100-line disk (reindex COUNT)", add, reindex, "ms");
  const double speed_per_line = speed_kb * 1024.0 / static_cast<double>(lines);
  std::printf("%-50s %9.1f MB = %.1f bytes a line, %.0f ms  %s\n", "peak memory of Build For Speed", speed_kb / 1024.0,
              speed_per_line, speed_ms, speed_kb > 0 && speed_per_line <= 12 ? "<= 12 met" : "<= 12 NOT MET");
  std::printf("\nDisk space at the end, before the catalogue is removed: %s.\n", free_space(base).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "--find-all") == 0) return find_all_job(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--build-for-speed") == 0) return build_for_speed_job(argv[2]);
    int first = 1;
    if (argc > 1 && std::strncmp(argv[1], "--disks=", 8) == 0) {
      disks = static_cast<uint32_t>(std::stoul(argv[1] + 8));
      first = 2;
    }
    if (argc > first + 1 || disks == 0) {
      std::fprintf(stderr, "usage: scale_bench [--disks=N] [DIR]\n");
      return 2;
    }
    return run(argc == first + 1 ? fs::path(argv[first]) : fs::temp_directory_path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scale_bench: %s\n", e.what());
    return 1;
  }
}
