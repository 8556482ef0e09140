// File Sorting (by name) and Build For Speed on a catalogue of 10,000 disks
// and 1,000,000 file lines, each beside `sort` of the same lines as text
// (COUNT, a tab, L1) in the same run:
//   File Sorting by name  beside  sort -s -k1,1 -k2.1,2.13 (COUNT, then the name)
//   Build For Speed       beside  sort -s -k1,1            (COUNT)
// Both sides are whole processes started the same way, timed by the wall
// clock from the start to the end of the process (their peak memory is
// measured in a run of its own, through this program's --rss-of), with
// the files just written (warm page cache) and one thread each (sort
// --parallel=1). Ours also flushes what it writes to the disk (fsync), as
// every rewrite of the catalogue does; sort does not. Each figure is the
// median of three runs; before each of ours the catalogue is copied back
// from its pristine copy, outside the time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench_times.h"
#include "catalog_generator.h"
#include "peer_processes.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/drives.h"
#include "support/ntx_walk.h"
#include "support/script_console.h"
#include "utils/file_sorting.h"
#include "utils/rebuild.h"
#include "xbase/dbf_table.h"
#include "xbase/ntx_index.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 10000;
constexpr uint32_t kLinesPerDisk = 100;
constexpr double kTarget = 3.0;  // ours at most this many times sort's time
constexpr const char* kBase = "VOSKS";

struct Setup {
  fs::path dir, pristine, home, drive_c, lines_text, sorted_text;
  bench::GeneratedCatalog files;  // in `pristine`
  double generated_s = 0;
};

// The lines as sort sees them: COUNT in seven digits, a tab, L1; in the
// order they stand in the table.
void write_lines_text(const fs::path& table, const fs::path& out) {
  xbase::DbfTable t(table);
  const xbase::FieldInfo& l1 = *t.field("L1");
  const xbase::FieldInfo& count = *t.field("COUNT");
  std::ofstream text(out, std::ios::binary);
  std::string line;
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    const char* rec = t.record(r);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07ld", static_cast<long>(xbase::parse_number(xbase::field_bytes(rec, count))));
    line.assign(digits);
    line += '\t';
    line.append(xbase::field_bytes(rec, l1));
    line += '\n';
    text << line;
  }
}

Setup& setup() {
  static Setup s = [] {
    Setup s;
    s.dir = bench::fresh_work_dir("utils-bench");
    s.pristine = s.dir / "pristine";
    s.home = s.dir / "home";
    s.drive_c = s.dir / "C";
    s.lines_text = s.dir / "lines.txt";
    s.sorted_text = s.dir / "sorted.txt";
    for (const fs::path& d : {s.pristine, s.home, s.drive_c}) fs::create_directories(d);
    const auto start = std::chrono::steady_clock::now();
    s.files = bench::generate_catalog(s.pristine, kBase, kDisks, kLinesPerDisk);
    s.generated_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    core::write_program_files(s.home);
    std::ofstream(s.home / "platform.cfg") << "C = " << s.drive_c.string() << "\n";
    write_lines_text(s.files.lines, s.lines_text);
    return s;
  }();
  return s;
}

// The catalogue on drive C as generated, before each of our runs.
void restore_catalogue() {
  for (const fs::path& f : {setup().files.disks, setup().files.disks_index, setup().files.lines,
                            setup().files.lines_index})
    fs::copy_file(f, setup().drive_c / f.filename(), fs::copy_options::overwrite_existing);
}

// ------------------------------------------------------- the children

// The program as start-up leaves it: settings in area 4, both catalogue
// tables open, on a console that needs no keys.
struct Program {
  testing_support::ScriptConsole con;
  core::State st{con};
  platform::Drives drives;

  explicit Program(const fs::path& home) : drives(home) {
    st.drives = &drives;
    st.DD = "C";
    core::set_file_names(st, kBase);
    core::open_settings(st);
    core::open_catalog_tables(st);
  }
};

// SORT TO alone, on COUNT, without the catalogue's change around it: what
// the sort itself holds.
int sort_child(const fs::path& drive) {
  xbase::Workspace ws;
  xbase::WorkArea& lines = ws.area(core::Area::FileLines);
  lines.use(drive / core::catalog_names(kBase).line_table);
  lines.sort_to(drive / "SORTED.DBF", {{"COUNT", false}});
  return 0;
}

// `dir` is the program directory for the tasks, drive C for the sort alone.
int task_child(const char* task, const char* dir) {
  if (std::strcmp(task, "--sort-only") == 0) return sort_child(dir);
  Program p(dir);
  if (std::strcmp(task, "--file-sorting") == 0)
    utils::sort_file_lines(p.st, utils::file_order("N"));
  else
    utils::rebuild_catalogue(p.st, true);
  return 0;
}

// ----------------------------------------------------------- benchmarks

std::map<std::string, long> peak_kb;

// The command timed as a whole process; its peak memory afterwards, from a
// run of its own (through --rss-of).
void measure(benchmark::State& state, const std::string& name, const std::vector<std::string>& command, bool ours) {
  const fs::path out = setup().dir / "child.out";
  for (auto _ : state) {
    if (ours) {
      state.PauseTiming();
      restore_catalogue();
      state.ResumeTiming();
    }
    if (bench::run_process(command, out, false).status != 0) {
      state.SkipWithError(("failed: " + command[0]).c_str());
      return;
    }
  }
  if (ours) restore_catalogue();
  peak_kb[name] = bench::peak_rss_kb(command, setup().dir / "rss.out");
}

std::vector<std::string> ours(const char* task, const fs::path& dir = setup().home) {
  return {fs::read_symlink("/proc/self/exe").string(), task, dir.string()};
}
std::vector<std::string> sort_on(std::initializer_list<std::string> keys) {
  std::vector<std::string> c = {"sort", "--parallel=1", "-s", "-t", "\t"};
  c.insert(c.end(), keys);
  c.insert(c.end(), {"-o", setup().sorted_text.string(), setup().lines_text.string()});
  return c;
}

void BM_FileSortingByName(benchmark::State& s) { measure(s, "BM_FileSortingByName", ours("--file-sorting"), true); }
void BM_SortByCountAndName(benchmark::State& s) {
  measure(s, "BM_SortByCountAndName", sort_on({"-k1,1", "-k2.1,2.13"}), false);
}
void BM_BuildForSpeed(benchmark::State& s) { measure(s, "BM_BuildForSpeed", ours("--build-for-speed"), true); }
void BM_SortByCount(benchmark::State& s) { measure(s, "BM_SortByCount", sort_on({"-k1,1"}), false); }
void BM_SortToAlone(benchmark::State& s) { measure(s, "BM_SortToAlone", ours("--sort-only", setup().drive_c), true); }

void timed(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_FileSortingByName)->Apply(timed);
BENCHMARK(BM_SortByCountAndName)->Apply(timed);
BENCHMARK(BM_BuildForSpeed)->Apply(timed);
BENCHMARK(BM_SortByCount)->Apply(timed);
BENCHMARK(BM_SortToAlone)->Apply(timed);

// ----------------------------------------------------------- the checks

// After the last run of a task: every line still there, the index on
// COUNT holding each once.
std::string check_result() {
  xbase::DbfTable t(setup().drive_c / setup().files.lines.filename());
  xbase::NtxIndex x(setup().drive_c / setup().files.lines_index.filename());
  const uint32_t indexed = testing_support::ntx_entries(x.path());
  if (t.record_count() != setup().files.line_count || indexed != t.record_count()) return "NOT WHOLE";
  return "whole";
}

void print_report(const bench::TimesCollector& t) {
  const Setup& s = setup();
  std::printf("\nCatalogue: %u disks, %llu file lines, %.1f MB of file lines (written with both indexes in "
              "%.2f s); %ld cores\n",
              kDisks, static_cast<unsigned long long>(s.files.line_count),
              static_cast<double>(fs::file_size(s.files.lines)) / (1 << 20), s.generated_s,
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-44s %12s %12s %8s %8s  %s\n", "figure (peer)", "ours", "peer", "ratio", "target", "");
  auto row = [&](const char* what, const char* ours_name, const char* peer_name) {
    const double o = t(ours_name), p = t(peer_name);
    if (o < 0 || p < 0) {
      std::printf("%-44s %12s %12s %8s %8s  not measured\n", what, "-", "-", "-", "<= 3x");
      return;
    }
    std::printf("%-44s %9.0f ms %9.0f ms %7.2fx %8s  %s\n", what, o, p, o / p, "<= 3x",
                o / p <= kTarget ? "met" : "NOT MET");
  };
  auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
  auto memory = [&](const char* what, const char* ours_name, const char* peer_name) {
    std::printf("%-44s %9.1f MB %9.1f MB\n", what, mb(peak_kb[ours_name]), mb(peak_kb[peer_name]));
  };
  row("File Sorting by name (sort by COUNT, name)", "BM_FileSortingByName", "BM_SortByCountAndName");
  memory("  peak memory (max RSS)", "BM_FileSortingByName", "BM_SortByCountAndName");
  row("Build For Speed (sort by COUNT)", "BM_BuildForSpeed", "BM_SortByCount");
  memory("  peak memory (max RSS)", "BM_BuildForSpeed", "BM_SortByCount");
  std::printf("%-44s %9.0f ms %9.1f MB\n", "SORT TO alone on COUNT (time, peak memory)", t("BM_SortToAlone"),
              mb(peak_kb["BM_SortToAlone"]));
  std::printf("\nThe records themselves are %.1f MB. The sort holds their keys and record numbers (File\n"
              "Sorting 20 + 4 bytes a line, Build For Speed 8 + 4, and the order, 4) and a window of 4 MB\n"
              "of records while it writes; the peaks of the whole tasks also hold the rebuilt index on\n"
              "COUNT, which the index build keeps in memory until it writes it (about 23 MB of pages).\n"
              "The catalogue after the last run: %s.\n",
              static_cast<double>(s.files.line_count) * 80 / (1 << 20), check_result().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && (std::strcmp(argv[1], "--file-sorting") == 0 || std::strcmp(argv[1], "--build-for-speed") == 0 ||
                    std::strcmp(argv[1], "--sort-only") == 0))
    return task_child(argv[1], argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
  return bench::run_benchmarks(argc, argv, [] { return setup().dir; }, print_report);
}
