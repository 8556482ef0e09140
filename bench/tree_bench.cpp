// Reading a disk of today: a tree of 500,000 files in 20,100 folders read
// by Add up to the supplemental form, through the real ndos, beside
// `find DIR -printf '%s %T@ %p\n' > /dev/null` on the same tree. Both are
// whole processes, started afresh each round on a warm cache, timed in
// alternating pairs (median and range of the pairs' ratios; target: at most
// 3x). Also: the peak memory of ours (target: under 256 MB), and how often
// the Working notice's count of files read changed while the shell listed
// (target: at least every 100 ms).
//
// The tree is kept in DIR/vellix-tree-bench (default $TMPDIR) while its
// READY stamp matches: some 20,000 folders three levels deep, 24 or 25
// files each, names 8.3, long, with blanks and in UTF-8, sparse files of
// sizes from empty to a few megabytes, dates from 2015 to 2023.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_report.h"
#include "catalog/read_disk.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "core/state.h"
#include "peer_processes.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopFolders = 100, kSecondLevel = 10, kThirdLevel = 19;  // 20,100 folders below the top
constexpr int kFiles = 500000;
constexpr int kPairs = 5;
constexpr double kTarget = 3.0;
constexpr double kMemoryTargetMb = 256;
constexpr double kRefreshTargetMs = 100;
constexpr const char* kStamp = "tree 1: 100 x 10 x 19 folders, 500000 files";

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

uint64_t split_mix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// One file: a name of one of four kinds, a sparse size, a date.
void make_file(const fs::path& dir, int n, uint64_t& seed) {
  const uint64_t r = split_mix(seed);
  std::string name;
  switch (r % 4) {
    case 0: name = "IMG_" + std::to_string(n % 10000) + ".JPG"; break;
    case 1: name = "file" + std::to_string(n % 1000) + ".txt"; break;
    case 2: name = "My holiday photo number " + std::to_string(n) + " at the beach.jpeg"; break;
    default: name = "\xc3\x89t\xc3\xa9 \xc3\xa0 la plage " + std::to_string(n) + ".png"; break;
  }
  const int fd = ::open((dir / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return;  // the same short name twice in a folder: one file fewer is no matter
  (void)!::ftruncate(fd, static_cast<off_t>((r >> 8) % (4u << 20)));
  const time_t when = 1420070400 + static_cast<time_t>((r >> 32) % (9u * 365 * 86400));
  const timespec times[2] = {{when, 0}, {when, 0}};
  ::futimens(fd, times);
  ::close(fd);
}

// The tree, made unless a stamp says it is there; returns how many files it holds.
uint64_t make_tree(const fs::path& tree) {
  const fs::path stamp = tree.parent_path() / "READY";
  if (testing_support::read_file(stamp) == kStamp) return 0;
  fs::remove_all(tree);
  std::vector<fs::path> folders = {tree};
  fs::create_directories(tree);
  for (int a = 0; a < kTopFolders; ++a) {
    const fs::path pa = tree / ("Album " + std::to_string(a));
    fs::create_directory(pa);
    folders.push_back(pa);
    for (int b = 0; b < kSecondLevel; ++b) {
      const fs::path pb = pa / ("disc" + std::to_string(b));
      fs::create_directory(pb);
      folders.push_back(pb);
      for (int c = 0; c < kThirdLevel; ++c) {
        const fs::path pc = pb / ("Track list " + std::to_string(c) + " \xc3\xa9t\xc3\xa9");
        fs::create_directory(pc);
        folders.push_back(pc);
      }
    }
  }
  uint64_t seed = 1997;
  const size_t per_folder = kFiles / folders.size(), extra = kFiles % folders.size();
  int n = 0;
  for (size_t i = 0; i < folders.size(); ++i)
    for (size_t j = 0; j < per_folder + (i < extra ? 1 : 0); ++j) make_file(folders[i], n++, seed);
  testing_support::write_file(stamp, kStamp);
  return static_cast<uint64_t>(n);
}

// A console that notes when the Working notice's second row changed (the
// count of files read) and what it said last.
struct CountingConsole : testing_support::ScriptConsole {
  std::vector<Clock::time_point> changes;
  std::string last;
  void flush() override {
    ScriptConsole::flush();
    const std::string row = screen().text(12).substr(23, 23);
    if (row.find("Files Read") != std::string::npos && row != last) {
      changes.push_back(Clock::now());
      last = row;
    }
  }
};

// The child: ADD on a scripted console, with the catalogue on drive C and
// the tree in drive A, up to the supplemental form (the script ends at its
// first key wait). Prints "COUNT-CHANGES N LARGEST-GAP-MS G LAST 'text'
// AFTER-MS A" (A: from the last change of the count to the form) and ends
// with 0 when the form came.
int read_child(const fs::path& home, const fs::path& drive_c, bool store) {
  // The benchmark's processes get a bare environment: the shell is the ndos
  // of this build.
  setenv("COMSPEC", (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ndos").c_str(), 1);
  CountingConsole con;
  core::State st(con);
  platform::Drives drives(home);
  platform::CommandRunner runner(home, &con);
  platform::LineOutput out(con.screen(), nullptr);
  st.drives = &drives;
  st.runner = &runner;
  st.out = &out;
  testing_support::set_startup_screen(st);
  st.RED = "A";
  st.OPT = "GN";
  st.AUDO = 1;
  const testing_support::CatalogFiles files = testing_support::use_catalogue(st, "C", drive_c, "VOSKS");
  testing_support::make_empty_catalogue(files);
  core::open_catalog_tables(st);
  // Stored: the form as offered, no descriptions, no other disk.
  if (store) con.keys({platform::key::PgDn, 'N', 'N'});
  bool added = false;
  try {
    added = catalog::ADD(st);
  } catch (const testing_support::ScriptEnded&) {
  }
  if (store) return added ? 0 : 1;
  const Clock::time_point form = Clock::now();
  bool at_form = false;
  for (int r = 0; r < platform::kRows; ++r) at_form = at_form || con.screen().text(r).find("Supplemental Information") != std::string::npos;
  double gap = 0;
  for (size_t i = 1; i < con.changes.size(); ++i) gap = std::max(gap, ms_between(con.changes[i - 1], con.changes[i]));
  std::printf("COUNT-CHANGES %zu LARGEST-GAP-MS %.1f LAST '%s' AFTER-MS %.1f\n", con.changes.size(), gap,
              con.last.c_str(), con.changes.empty() ? -1.0 : ms_between(con.changes.back(), form));
  return at_form ? 0 : 1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int run(const fs::path& base) {
  const fs::path place = base / "vellix-tree-bench";
  const fs::path tree = place / "tree", home = place / "home", drive_c = place / "C";
  fs::create_directories(place);
  const Clock::time_point made = Clock::now();
  const uint64_t files_made = make_tree(tree);
  if (files_made) std::printf("tree of %llu files made in %.1f s\n", static_cast<unsigned long long>(files_made),
                              ms_between(made, Clock::now()) / 1000);
  fs::remove_all(home);
  fs::remove_all(drive_c);
  fs::create_directories(home);
  fs::create_directories(drive_c);
  core::write_program_files(home);
  testing_support::write_file(home / "platform.cfg",
                              "A = " + tree.string() + "\nC = " + drive_c.string() + "\nfolders = all\n");
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::vector<std::string> ours_command = {self, "--read-child", home.string(), drive_c.string()};
  const std::vector<std::string> find_command = {"find", tree.string(), "-printf", "%s %T@ %p\n"};
  const fs::path out = place / "child.out";

  const std::string load_before = bench::machine_load();
  // Warm: each once, untimed.
  bench::run_process(find_command, "/dev/null", false);
  bench::ProcessRun warm = bench::run_process(ours_command, out);
  if (warm.status != 0) {
    std::fprintf(stderr, "tree_bench: the read did not reach the supplemental form: %s\n", warm.out.c_str());
    return 1;
  }
  std::vector<double> ours, peers, ratios;
  long rss_kb = 0;
  std::string report;
  for (int i = 0; i < kPairs; ++i) {
    Clock::time_point t = Clock::now();
    bench::run_process(find_command, "/dev/null", false);
    peers.push_back(ms_between(t, Clock::now()));
    t = Clock::now();
    bench::ProcessRun r = bench::run_process(ours_command, out);
    ours.push_back(ms_between(t, Clock::now()));
    if (r.status != 0) {
      std::fprintf(stderr, "tree_bench: a read failed: %s\n", r.out.c_str());
      return 1;
    }
    rss_kb = std::max(rss_kb, r.max_rss_kb);
    report = r.out;
    ratios.push_back(ours.back() / peers.back());
  }
  // The whole Add, the disk stored with its lines and entries (no target:
  // the user waits for it after the form).
  const std::vector<std::string> store_command = {self, "--store-child", home.string(), drive_c.string()};
  Clock::time_point stored_at = Clock::now();
  const bench::ProcessRun stored = bench::run_process(store_command, out);
  const double store_ms = ms_between(stored_at, Clock::now());
  if (stored.status != 0) {
    std::fprintf(stderr, "tree_bench: the disk was not stored: %s\n", stored.out.c_str());
    return 1;
  }
  double gap = -1, after = -1;
  size_t changes = 0;
  char last[64] = "";
  std::sscanf(report.c_str(), "COUNT-CHANGES %zu LARGEST-GAP-MS %lf LAST '%63[^']' AFTER-MS %lf", &changes, &gap, last,
              &after);

  std::printf("\n%d files in %d folders (kept in %s). Before the run: %s; after it: %s.\n", kFiles,
              kTopFolders * (1 + kSecondLevel * (1 + kThirdLevel)), place.c_str(), load_before.c_str(),
              bench::machine_load().c_str());
  bench::print_header("figure (peer)");
  bench::print_row("Add up to the supplemental form (find -printf)", median(ours), median(peers), "ms",
                   {bench::Goal::AtMost, kTarget});
  const double ratio = median(ratios);
  std::printf("%-50s %9.2fx  median of %d pairs, from %.2fx to %.2fx  %s\n", "  the same, ratio of each pair", ratio,
              kPairs, *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
              ratio <= kTarget ? "<= 3x met" : "<= 3x NOT MET");
  const double mb = rss_kb / 1024.0;
  std::printf("%-50s %9.1f MB  %s\n", "peak memory of the read (vellix's process)", mb,
              mb < kMemoryTargetMb ? "< 256 MB met" : "< 256 MB NOT MET");
  std::printf("%-50s %9.1f ms  %zu changes, the last \"%s\"  %s\n", "largest gap between counts shown while listing",
              gap, changes, last, gap >= 0 && gap <= kRefreshTargetMs ? "<= 100 ms met" : "<= 100 ms NOT MET");
  std::printf("%-50s %9.1f ms\n", "from the last count to the form (staged, converted, tied)", after);
  std::printf("%-50s %9.1f ms  %.1f MB at its peak\n", "the whole Add, the disk stored (one run)", store_ms,
              stored.max_rss_kb / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--read-child") == 0) return read_child(argv[2], argv[3], false);
    if (argc == 4 && std::strcmp(argv[1], "--store-child") == 0) return read_child(argv[2], argv[3], true);
    if (argc > 2) {
      std::fprintf(stderr, "usage: tree_bench [DIR]\n");
      return 2;
    }
    return run(argc == 2 ? fs::path(argv[1]) : fs::temp_directory_path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tree_bench: %s\n", e.what());
    return 1;
  }
}
