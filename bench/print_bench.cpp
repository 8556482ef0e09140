// The Catalog and the Files List of a catalogue of 20,000 disks and
// 1,000,000 file lines (or --disks=N), written to their report files through the
// Lists&Labels menu, each a whole process of its own (this program in a
// child mode, on a scripted console), beside whole-process peers on the
// same lines in the same run:
//   the Catalog     beside  cat of the lines into a file (target 3x), and dd
//                           of them with conv=fsync (the file flushed, as ours
//                           is; target 2x)
//   the Files List  beside  sort (LC_ALL=C, one thread) of the lines into a file
// and the peak memory (max RSS) of each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_report.h"
#include "bench_times.h"
#include "fair_inputs.h"
#include "catalog_generator.h"
#include "core/boxes.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "core/settings.h"
#include "core/state.h"
#include "peer_processes.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "platform/printer.h"
#include "print/print.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "xbase/dbf_table.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string load_before;

uint32_t disks = 20000;  // --disks=N
constexpr uint32_t kLinesPerDisk = 50;
constexpr double kCatalogTarget = 3.0;      // times cat
constexpr double kCatalogDiskTarget = 2.0;  // times dd conv=fsync: the same bytes written and flushed
constexpr double kFilesListTarget = 2.0;    // times sort

struct Setup {
  fs::path dir, home, drive_c, lines_text;
  uint64_t lines = 0;
  double generated_s = 0;
};

// A program directory with the shipped files and the catalogue on drive C,
// and the peers' input: every stored file line, one per text line (CR LF,
// as the reports write them).
Setup& setup() {
  static Setup s = [] {
    Setup s;
    s.dir = bench::fresh_work_dir("print-bench");
    s.home = s.dir / "home";
    s.drive_c = s.home / "drives" / "C";
    s.lines_text = s.dir / "lines.txt";
    fs::create_directories(s.drive_c);
    core::write_program_files(s.home);
    std::ofstream(s.home / "platform.cfg") << "C = drives/C\nprinter = printer.out\n";
    const auto start = std::chrono::steady_clock::now();
    const bench::GeneratedCatalog files = bench::generate_catalog(s.drive_c, "VOSKS", disks, kLinesPerDisk);
    s.generated_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    s.lines = files.line_count;
    // Written as the table was, and every input in the page cache alike.
    bench::write_lines_text(files.lines, s.lines_text, "\r\n");
    for (const fs::path& f : {files.disks, files.disks_index, files.lines, files.lines_index, s.lines_text})
      bench::recache(f);
    return s;
  }();
  return s;
}

// ------------------------------------------------------ the report child

// The program as the main menu leaves it, then Lists&Labels with `keys`.
int report_child(const fs::path& home, const std::string& report) {
  testing_support::ScriptConsole con;
  platform::Drives drives(home);
  platform::Printer printer(home);
  platform::LineOutput out(con.screen(), &printer);
  core::State st(con);
  st.drives = &drives;
  st.out = &out;
  testing_support::set_startup_screen(st);
  testing_support::use_catalogue(st, "C", home / "drives" / "C", "VOSKS");
  core::open_catalog_tables(st);
  namespace k = platform::key;
  if (report == "catalog")
    con.keys({'A', 'C', 'F', k::Esc});
  else
    con.keys({'A', 'F', k::PgDn, 'F', k::Esc});
  try {
    print::LNL(st);
  } catch (const testing_support::ScriptEnded&) {
    return 1;  // the menus asked for more than the script has
  }
  return con.script_done() ? 0 : 1;
}

// -------------------------------------------------------------- benchmarks

std::vector<std::string> child(const std::string& report) {
  return {fs::read_symlink("/proc/self/exe").string(), "--report-child", setup().home.string(), report};
}

// Each run starts alike: the previous output gone and nothing of it still
// on its way to the disk (a file being written back makes removing or
// replacing it wait), outside the time measured.
void fresh_start(benchmark::State& state, const fs::path& output) {
  state.PauseTiming();
  std::error_code ec;
  fs::remove(output, ec);
  ::sync();
  state.ResumeTiming();
}

void expect_size(benchmark::State& state, const fs::path& p, uint64_t at_least) {
  std::error_code ec;
  if (fs::file_size(p, ec) < at_least) state.SkipWithError(("too short: " + p.string()).c_str());
}

void BM_Catalog(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    fresh_start(state, s.drive_c / "CATALOG.TXT");
    if (bench::run_process(child("catalog"), s.dir / "child.out").status != 0) state.SkipWithError("the Catalog failed");
  }
  expect_size(state, s.drive_c / "CATALOG.TXT", s.lines * 74);
}

void BM_Cat(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    fresh_start(state, s.dir / "cat.out");
    if (bench::run_process({"cat", s.lines_text.string()}, s.dir / "cat.out", false).status != 0)
      state.SkipWithError("cat failed");
  }
}

void BM_CatFsync(benchmark::State& state) {
  Setup& s = setup();
  const fs::path out = s.dir / "dd.out";
  for (auto _ : state) {
    fresh_start(state, out);
    if (bench::run_process({"dd", "if=" + s.lines_text.string(), "of=" + out.string(), "bs=1M", "conv=fsync",
                            "status=none"},
                           s.dir / "dd.log")
            .status != 0)
      state.SkipWithError("dd failed");
  }
}

void BM_FilesList(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    fresh_start(state, s.drive_c / "FILELIST.TXT");
    if (bench::run_process(child("files"), s.dir / "child.out").status != 0) state.SkipWithError("the Files List failed");
  }
  expect_size(state, s.drive_c / "FILELIST.TXT", s.lines * 79);
}

void BM_Sort(benchmark::State& state) {
  Setup& s = setup();
  for (auto _ : state) {
    fresh_start(state, s.dir / "sorted.txt");
    if (bench::run_process({"sort", "--parallel=1", s.lines_text.string(), "-o", (s.dir / "sorted.txt").string()},
                           s.dir / "sort.out")
            .status != 0)
      state.SkipWithError("sort failed");
  }
}

BENCHMARK(BM_Catalog)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Cat)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_CatFsync)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_FilesList)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Sort)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// ------------------------------------------------------------------ report

void print_report(const bench::TimesCollector& t) {
  Setup& s = setup();
  const long catalog_kb = bench::peak_rss_kb(child("catalog"), s.dir / "rss.out");
  const long cat_kb = bench::peak_rss_kb({"cat", s.lines_text.string()}, s.dir / "rss.out");
  // The Files List's only when it ran (a filter may leave it out at a size where it takes long).
  const bool files_ran = t("BM_FilesList") > 0;
  const long files_kb = files_ran ? bench::peak_rss_kb(child("files"), s.dir / "rss.out") : -1;
  const long sort_kb = files_ran ? bench::peak_rss_kb({"sort", "--parallel=1", s.lines_text.string(), "-o",
                                                       (s.dir / "sorted.txt").string()},
                                                      s.dir / "rss.out")
                                 : -1;
  std::printf("\nCatalogue: %u disks, %llu file lines (written with both indexes in %.2f s); peers' input %s\n"
              "(%llu bytes). Every figure is a whole process, started and waited for by this program:\n"
              "ours is this program in a child mode running Lists&Labels on a scripted console, the report\n"
              "written to its file on drive C (beside, flushed, renamed). The peers' input is written 1 MiB\n"
              "at a time as the tables are, and every input flushed, dropped from the page cache and read\n"
              "once before the runs. Before each run the old output is removed and the file system synced,\n"
              "untimed. Times are medians of 5 runs. Load before: %s; after: %s.\n\n",
              disks, static_cast<unsigned long long>(s.lines), s.generated_s, s.lines_text.c_str(),
              static_cast<unsigned long long>(fs::file_size(s.lines_text)), load_before.c_str(),
              bench::machine_load().c_str());
  std::printf("%-40s %12s %12s %8s %8s  %s\n", "figure (peer)", "ours", "peer", "ratio", "target", "");
  auto row = [](const char* name, double ours, double peer, double target) {
    if (ours < 0 || peer < 0) {
      std::printf("%-40s %12s %12s %8s %7.1fx  not measured\n", name, "-", "-", "-", target);
      return;
    }
    const double ratio = ours / peer;
    std::printf("%-40s %9.1f ms %9.1f ms %7.2fx %7.1fx  %s\n", name, ours, peer, ratio, target,
                ratio <= target ? "met" : "NOT MET");
  };
  row("Catalog to file (cat > file)", t("BM_Catalog"), t("BM_Cat"), kCatalogTarget);
  row("  same (dd conv=fsync: flushed too)", t("BM_Catalog"), t("BM_CatFsync"), kCatalogDiskTarget);
  row("Files List to file (sort, 1 thread)", t("BM_FilesList"), t("BM_Sort"), kFilesListTarget);
  auto mb = [](long kb) { return kb < 0 ? -1.0 : static_cast<double>(kb) / 1024.0; };
  std::printf("%-40s %9.1f MB %9.1f MB\n", "peak memory, Catalog (cat)", mb(catalog_kb), mb(cat_kb));
  std::printf("%-40s %9.1f MB %9.1f MB\n", "peak memory, Files List (sort)", mb(files_kb), mb(sort_kb));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--report-child") == 0) return report_child(argv[2], argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
  // --disks=N: a catalogue of N disks x 50 lines instead of 20,000 (500000
  // for 25,000,000 lines; --benchmark_filter='BM_Catalog|BM_Cat' leaves
  // the Files List out).
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--disks=", 8) == 0) disks = static_cast<uint32_t>(std::stoul(argv[i] + 8));
    else args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  return bench::run_benchmarks(
      count, args.data(),
      [] {
        load_before = bench::machine_load();
        return setup().dir;
      },
      print_report);
}
