// Reading a disk of 10,000 entries into the catalogue, end to end as the
// Add choice does it: ADD itself on a scripted console (the supplemental
// form and the questions answered at once), with the real ndos listing the
// drive into BLICK.TXT, the capture converted and numbered, and the disk
// record and its 10,000 lines stored with both indexes kept current. The
// peer is `ls -la` of the same directory, measured in the same run; the
// pieces of a read are timed alone too, to show where its time goes.
//
// The disk is made once per run in a temporary directory: lower-case 8.3
// names and some long ones, sizes from empty to a few megabytes (sparse
// files), dates in the nineties, ten subdirectories, and a DESCRIPT.ION
// describing every third file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench_times.h"
#include "catalog/capture_conversion.h"
#include "catalog/columns.h"
#include "catalog/command_lines.h"
#include "catalog/disk_store.h"
#include "catalog/listing_files.h"
#include "catalog/read_disk.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "core/state.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "support/ntx_walk.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "support/test_support.h"
#include "xbase/ntx_index.h"
#include "xbase/workspace.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 10000;
constexpr int kDirectories = 10;
constexpr double kTarget = 10.0;  // ours below this many times `ls -la`
constexpr const char* kOPT = "GN";

// ------------------------------------------------------------------ disk

struct Setup {
  fs::path dir, home, disk, drive_c;
  fs::path ndos = fs::path(VELLIX_BINARY_DIR) / "ndos";
};

void set_date(const fs::path& p, time_t when) {
  timespec times[2] = {{when, 0}, {when, 0}};
  utimensat(AT_FDCWD, p.c_str(), times, 0);
}

void make_disk(const fs::path& disk) {
  static const char* const stems[] = {"readme", "setup", "install", "game", "data", "letter", "report", "chap",
                                      "img",    "snd",   "font",    "util", "tax",  "budget", "memo",   "pic"};
  static const char* const exts[] = {"txt", "doc", "exe", "com", "zip", "bat", "dat", "c",
                                     "h",   "pas", "bas", "gif", "wav", "arj", "sys", "ini"};
  static const char* const words[] = {"Final", "draft", "of", "the", "letter", "to", "Ann", "version", "for",
                                      "tax", "year", "backup", "game", "levels", "shareware", "copy"};
  std::mt19937 rng(1997);
  auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
  std::uniform_real_distribution<double> log_size(0.0, std::log(4e6));
  std::uniform_int_distribution<time_t> date(631152000, 946684799);  // 1990 to 1999

  fs::create_directories(disk);
  std::string descriptions;
  for (int i = 0; i < kDirectories; ++i) {
    fs::path d = disk / (std::string(pick(stems)) + std::to_string(i));
    fs::create_directory(d);
    set_date(d, date(rng));
  }
  for (int i = 0; i < kEntries - kDirectories; ++i) {
    std::string name;
    if (i % 20 == 7) {
      name = std::string(pick(words)) + " " + pick(words) + " " + std::to_string(i) + "." + pick(exts);
    } else {
      std::string stem = std::string(pick(stems)).substr(0, 4);
      name = stem + std::to_string(i) + "." + pick(exts);
    }
    fs::path p = disk / name;
    { std::ofstream touch(p, std::ios::binary); }
    fs::resize_file(p, static_cast<uintmax_t>(std::exp(log_size(rng))) - 1);
    set_date(p, date(rng));
    if (i % 3 == 0 && name.find(' ') == std::string::npos) {
      descriptions += name + ' ';
      for (int w = 0, n = 2 + static_cast<int>(rng() % 6); w < n; ++w) descriptions += std::string(w ? " " : "") + pick(words);
      descriptions += "\r\n";
    }
  }
  testing_support::write_file(disk / "DESCRIPT.ION", descriptions);
}

Setup& setup() {
  static Setup s = [] {
    Setup s;
    s.dir = bench::fresh_work_dir("read-bench");
    s.home = s.dir / "home";
    s.disk = s.dir / "disk";
    s.drive_c = s.dir / "C";
    fs::create_directories(s.home);
    fs::create_directories(s.drive_c);
    core::write_program_files(s.home);  // RED.STS stages the capture
    make_disk(s.disk);
    // One level, as the peer lists it: the reading of a whole tree is tree_bench's.
    testing_support::write_file(s.home / "platform.cfg",
                                "A = " + s.disk.string() + "\nC = " + s.drive_c.string() + "\nfolders = top\n");
    setenv("COMSPEC", s.ndos.c_str(), 1);
    return s;
  }();
  return s;
}

// -------------------------------------------------------- the program

// A State as start-up leaves it, on a scripted console, with the
// catalogue on drive C and the disk in drive A.
struct Program {
  testing_support::ScriptConsole con;
  core::State st{con};
  platform::Drives drives{setup().home};
  platform::CommandRunner runner{setup().home, &con};
  platform::LineOutput out{con.screen(), nullptr};
  testing_support::CatalogFiles files = testing_support::use_catalogue(st, "C", setup().drive_c, "VOSKS");

  Program() {
    st.drives = &drives;
    st.runner = &runner;
    st.out = &out;
    testing_support::set_startup_screen(st);
    st.RED = "A";
    st.OPT = kOPT;
    st.AUDO = 1;
  }

  // Empty tables and indexes, as the SetUp screen makes them.
  void empty_catalogue() {
    core::close_all_tables(st);
    testing_support::make_empty_catalogue(files);
    st.USED = 0;
    st.ANS = std::string(1, 'Y');  // assigned from a literal, GCC 12 warns falsely (-Wrestrict)
  }

  // Lines of the file-line table, and how many its index holds.
  std::pair<uint64_t, uint64_t> stored_lines() {
    core::close_all_tables(st);
    xbase::Workspace ws;
    ws.area(core::Area::FileLines).use(files.lines, {files.lines_index});
    return {ws.area(core::Area::FileLines).lastrec(), testing_support::ntx_entries(ws.area(core::Area::FileLines).index(0).path())};
  }
};

// What a read stores, built from the converted capture the way ADD
// gathers it (lines only; the record's own values do not cost).
catalog::DiskToStore disk_from(const std::vector<catalog::StagedRecord>& staged) {
  catalog::DiskToStore disk{"   1", "BENCH", "", "", "", "", 1, 0, {}};
  for (const auto& r : staged)
    if (!r.deleted && r.kind == core::RecordKind::FileLine)
      disk.lines.push_back(catalog::columns(r.text, 1, core::kLineWidth));
  return disk;
}

// Runs a program with its standard output to /dev/null; waits. False when
// it did not start or did not end with status 0.
bool run_quietly(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&fa);
  return status == 0;
}

// ------------------------------------------------------------ benchmarks

void BM_ReadDisk(benchmark::State& state) {
  Program p;
  namespace k = platform::key;
  bool added = true;
  for (auto _ : state) {
    state.PauseTiming();
    p.empty_catalogue();
    core::open_catalog_tables(p.st);  // as the main menu leaves them
    // The form as offered, no descriptions, no other disk.
    p.con.keys({k::PgDn, 'N', 'N'});
    state.ResumeTiming();
    try {
      added = catalog::ADD(p.st) && added;
    } catch (const testing_support::ScriptEnded&) {
      // ADD waited for a key the script does not have: a message on screen.
      state.SkipWithError(("the read stopped at: " + p.con.screen().text(11)).c_str());
      return;
    }
  }
  auto [lines, indexed] = p.stored_lines();
  if (!added || lines != kEntries || indexed != lines) state.SkipWithError("the disk was not stored whole");
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_LsLa(benchmark::State& state) {
  const std::vector<std::string> ls = {"ls", "-la", setup().disk.string()};
  bool ok = true;
  for (auto _ : state) ok = run_quietly(ls) && ok;
  if (!ok) state.SkipWithError("ls -la failed");
}

// The pieces of a read, each alone.

void BM_ShellListing(benchmark::State& state) {
  Program p;
  const std::string line = *catalog::listing_command(p.st.RED, p.st.OPT);
  bool ok = true;
  for (auto _ : state) ok = p.runner.run(line, 200, "", "") && ok;
  if (!ok || fs::file_size(setup().home / "blick.txt") == 0) state.SkipWithError("the shell wrote no listing");
}

// The listing the other pieces start from, written by ndos once.
const std::string& capture() {
  static const std::string text = [] {
    Program p;
    p.runner.run(*catalog::listing_command(p.st.RED, p.st.OPT), 200, "", "");
    return testing_support::read_file(setup().home / "blick.txt");
  }();
  return text;
}

void BM_Conversion(benchmark::State& state) {
  capture();  // BLICK.TXT written once, staged by every round
  Program p;
  size_t lines = 0;
  for (auto _ : state) {
    auto staged = catalog::stage_capture(p.st);
    catalog::convert_capture(staged, catalog::ReadKind::First);
    lines = disk_from(staged).lines.size();
  }
  if (lines != kEntries) state.SkipWithError("the conversion lost entries");
}

void BM_Store(benchmark::State& state) {
  capture();
  Program p;
  auto staged = catalog::stage_capture(p.st);
  catalog::convert_capture(staged, catalog::ReadKind::First);
  const catalog::DiskToStore disk = disk_from(staged);
  for (auto _ : state) {
    state.PauseTiming();
    p.empty_catalogue();
    core::open_catalog_tables(p.st);
    state.ResumeTiming();
    catalog::store_disk(p.st, disk);
  }
  auto [lines, indexed] = p.stored_lines();
  if (lines != kEntries || indexed != lines) state.SkipWithError("the store lost lines");
}

using bench::timed;
BENCHMARK(BM_ReadDisk)->Apply(timed);
BENCHMARK(BM_LsLa)->Apply(timed);
BENCHMARK(BM_ShellListing)->Apply(timed);
BENCHMARK(BM_Conversion)->Apply(timed);
BENCHMARK(BM_Store)->Apply(timed);

// ----------------------------------------------------------------- report

void print_report(const bench::TimesCollector& t) {
  const double ours = t("BM_ReadDisk"), peer = t("BM_LsLa");
  std::printf("\nA disk of %d entries (%d directories), every third file described; sort letters %s;\n"
              "%ld cores\n",
              kEntries, kDirectories, kOPT, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-40s %12s %12s %10s %10s  %s\n", "figure", "ours", "peer", "ratio", "target", "");
  if (ours < 0 || peer < 0) {
    std::printf("%-40s %12s %12s %10s %10s  not measured\n", "read a disk, end to end (ls -la)", "-", "-", "-",
                "< 10x");
  } else {
    std::printf("%-40s %9.2f ms %9.2f ms %9.2fx %10s  %s\n", "read a disk, end to end (ls -la)", ours, peer,
                ours / peer, "< 10x", ours / peer < kTarget ? "met" : "NOT MET");
  }
  std::printf("\nWhere a read's time goes, each piece alone (share of the read):\n");
  auto piece = [&](const char* what, const char* name) {
    double ms = t(name);
    if (ms < 0 || ours <= 0)
      std::printf("  %-52s %9s\n", what, "-");
    else
      std::printf("  %-52s %9.2f ms  %5.1f%%\n", what, ms, 100.0 * ms / ours);
  };
  piece("ndos: aliases saved, dir into BLICK.TXT, reloaded", "BM_ShellListing");
  piece("capture read and converted", "BM_Conversion");
  piece("disk and lines stored, indexes kept current", "BM_Store");
}

}  // namespace

int main(int argc, char** argv) {
  if (!fs::exists(Setup().ndos)) {
    std::fprintf(stderr, "%s is missing: build the ndos target first\n", Setup().ndos.c_str());
    return 1;
  }
  return bench::run_benchmarks(argc, argv, [] { return setup().dir; }, print_report);
}
