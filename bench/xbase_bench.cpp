// The storage engine on a catalogue of 20,000 disks x 50 lines (1,000,000
// file lines), each figure beside a peer doing the same work on the same
// bytes, timed the same way, in the same run:
//
//   whole processes, started afresh each time (the files in the page cache):
//     the filtered scan on one thread     rg -c -i -j1 and grep -c -i over
//                                         the same lines as text
//     the filtered scan on every core     the same scan on one thread
//     (up to 8)
//     the index on COUNT, COUNTs shuffled sort -n --parallel=1 and sort -n
//                                         of the same keys as text
//   in the benchmark's process:
//     the filtered scan, 1 and N threads  sqlite3's count through its C
//                                         library; each other
//     the real add of a 100-line disk     the rebuild of the COUNT index
//     (a journalled change, its flushes)
//     open both tables + seek one disk    the filtered scan
//   peak memory (max RSS of a process of its own): the scan beside rg and
//   grep; the index build, per line.
//
// Our whole-process figures come from bench_driver, a small program that
// opens the table and does the one job. The lines as text are written 1 MiB
// at a time, as the table is, and every input of either side is flushed,
// dropped from the page cache and read once before anything is timed.
// The catalogue and the peers' inputs are made in a temporary directory at
// the start of each run and removed at its end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "bench_report.h"
#include "bench_times.h"
#include "catalog/disk_store.h"
#include "catalog_generator.h"
#include "fair_inputs.h"
#include "core/catalog_tables.h"
#include "core/program_files.h"
#include "core/state.h"
#include "core/work_areas.h"
#include "peer_processes.h"
#include "platform/drives.h"
#include "support/ntx_walk.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000;
constexpr uint32_t kLinesPerDisk = 50;
constexpr uint32_t kAppendLines = 100;
// About three names in a hundred hold it (the ZIP archives, PKZIP, ...);
// no description does, so rg and grep over whole lines count the same lines.
constexpr const char* kSearch = "ZIP";
constexpr const char* kFilter = "selectn$upper(substr(l1,1,13))";

unsigned all_threads() { return std::min(xbase::kMostScanThreads, std::max(1u, std::thread::hardware_concurrency())); }

struct Catalogue {
  fs::path dir;
  bench::GeneratedCatalog files;
  fs::path lines_text;     // L1 of every line, one per text line (for rg and grep)
  fs::path shuffled;       // the file-line table with its records in a shuffled order
  fs::path shuffled_keys;  // COUNT of each of its records, one per text line (for sort -n)
  fs::path database;       // the lines in sqlite3
  uint64_t matches = 0;               // lines whose name holds kSearch
  std::vector<uint32_t> lines_of;     // lines of each COUNT
  double generated_s = 0;             // gen_catalog's work: both tables, both indexes
};

void sqlite_ok(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite3 %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

void build_database(const fs::path& path, const std::vector<std::string>& l1, const std::vector<uint32_t>& counts) {
  fs::remove(path);
  sqlite3* db = nullptr;
  sqlite_ok(sqlite3_open(path.c_str(), &db), db, "open");
  sqlite_ok(sqlite3_exec(db, "CREATE TABLE lines(l1 TEXT, count INTEGER); BEGIN", nullptr, nullptr, nullptr), db,
            "create");
  sqlite3_stmt* ins = nullptr;
  sqlite_ok(sqlite3_prepare_v2(db, "INSERT INTO lines VALUES(?1, ?2)", -1, &ins, nullptr), db, "prepare");
  for (size_t i = 0; i < l1.size(); ++i) {
    sqlite3_bind_text(ins, 1, l1[i].data(), static_cast<int>(l1[i].size()), SQLITE_STATIC);
    sqlite3_bind_int(ins, 2, static_cast<int>(counts[i]));
    sqlite_ok(sqlite3_step(ins), db, "insert");
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite_ok(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
  sqlite3_close(db);
}

bool name_holds_search(std::string_view l1) {
  return base::upper(l1.substr(0, 13)).find(kSearch) != std::string::npos;
}

// The same records in an order drawn from a fixed seed, and their COUNTs
// as text in that order.
void write_shuffled(xbase::DbfTable& t, const std::vector<uint32_t>& counts, const fs::path& table,
                    const fs::path& keys) {
  std::vector<uint32_t> order(t.record_count());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
  std::shuffle(order.begin(), order.end(), std::mt19937_64(20240611));
  xbase::DbfWriter w(table, t.header_bytes());
  std::ofstream kt(keys, std::ios::binary);
  for (uint32_t r : order) {
    w.add(t.record(r));
    kt << counts[r - 1] << '\n';
  }
  w.commit();
}

Catalogue& catalogue() {
  static Catalogue c = [] {
    Catalogue c;
    c.dir = bench::fresh_work_dir("bench");  // made afresh each run: the files are those of today's engine
    c.lines_text = c.dir / "lines.txt";
    c.shuffled = c.dir / "SHUFFLED.dat";
    c.shuffled_keys = c.dir / "shuffled-keys.txt";
    c.database = c.dir / "lines.sqlite";
    fs::create_directories(c.dir / "C");
    auto start = std::chrono::steady_clock::now();
    c.files = bench::generate_catalog(c.dir / "C", "DISKS", kDisks, kLinesPerDisk);
    c.generated_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The peers' inputs come from the table itself, so they hold its lines.
    xbase::DbfTable t(c.files.lines);
    const xbase::FieldInfo& l1 = *t.field("L1");
    const xbase::FieldInfo& count = *t.field("COUNT");
    std::vector<std::string> lines;
    std::vector<uint32_t> counts;
    c.lines_of.assign(kDisks + 2, 0);
    for (uint32_t r = 1; r <= t.record_count(); ++r) {
      const char* rec = t.record(r);
      lines.emplace_back(xbase::field_bytes(rec, l1));
      counts.push_back(static_cast<uint32_t>(xbase::parse_number(xbase::field_bytes(rec, count))));
      c.matches += name_holds_search(lines.back());
      if (counts.back() < c.lines_of.size()) ++c.lines_of[counts.back()];
    }
    bench::write_lines_text(c.files.lines, c.lines_text);  // 1 MiB writes, as the table's
    write_shuffled(t, counts, c.shuffled, c.shuffled_keys);
    build_database(c.database, lines, counts);
    // Every input, ours and the peers', in the page cache alike.
    for (const fs::path& f : {c.files.disks, c.files.disks_index, c.files.lines, c.files.lines_index, c.lines_text,
                              c.shuffled, c.shuffled_keys, c.database})
      bench::recache(f);
    return c;
  }();
  return c;
}

fs::path peer_out() { return catalogue().dir / "peer.out"; }

// ------------------------------------------------- the driver's own jobs

const xbase::Value kSelectn = xbase::Value::text(kSearch);

// A workspace whose one variable is SELECTN, scanning on `threads` threads.
struct BenchWorkspace : xbase::Workspace {
  explicit BenchWorkspace(unsigned threads)
      : xbase::Workspace([](std::string_view name) -> const xbase::Value* {
          return name == "SELECTN" ? &kSelectn : nullptr;
        }) {
    set_scan_threads(threads);
  }
};

// Our whole-process figures: the driver beside this program.
std::string driver() { return (fs::read_symlink("/proc/self/exe").parent_path() / "bench_driver").string(); }

// The scan as a process: the table opened and counted. `with_index` opens
// its COUNT index too, walked whole and checked as the program's start
// does once (the program's Finds then pay nothing for it).
std::vector<std::string> count_command(unsigned threads, bool with_index = false) {
  const Catalogue& c = catalogue();
  return {driver(), "count", c.files.lines.string(), with_index ? c.files.lines_index.string() : "-",
          std::to_string(threads), kSearch, kFilter};
}

std::vector<std::string> index_command() {
  const Catalogue& c = catalogue();
  return {driver(), "index", c.shuffled.string(), (c.dir / "SHUFFLED.NTX").string()};
}

// ------------------------------------------------------ whole processes

void process_benchmark(benchmark::State& state, const std::vector<std::string>& command, const std::string& expected) {
  bench::ProcessRun r;
  for (auto _ : state) r = bench::run_process(command, peer_out());
  if (r.status != 0 || (!expected.empty() && r.out != expected))
    state.SkipWithError(("did not count what the names hold: " + r.out).c_str());
}

std::string matches_text() { return std::to_string(catalogue().matches); }

void BM_ScanProcessOne(benchmark::State& s) { process_benchmark(s, count_command(1), matches_text()); }
void BM_ScanProcessAll(benchmark::State& s) { process_benchmark(s, count_command(all_threads()), matches_text()); }
void BM_ScanProcessIndexed(benchmark::State& s) { process_benchmark(s, count_command(1, true), matches_text()); }
void BM_RgLines(benchmark::State& s) {
  process_benchmark(s, {"rg", "-c", "-i", "-j1", kSearch, catalogue().lines_text.string()}, matches_text());
}
void BM_GrepLines(benchmark::State& s) {
  process_benchmark(s, {"grep", "-c", "-i", kSearch, catalogue().lines_text.string()}, matches_text());
}
void BM_IndexProcess(benchmark::State& s) { process_benchmark(s, index_command(), ""); }
void BM_SortOneThread(benchmark::State& s) {
  const Catalogue& c = catalogue();
  process_benchmark(s, {"sort", "-n", "--parallel=1", c.shuffled_keys.string(), "-o", (c.dir / "keys.sorted").string()},
                    "");
}
void BM_Sort(benchmark::State& s) {
  const Catalogue& c = catalogue();
  process_benchmark(s, {"sort", "-n", c.shuffled_keys.string(), "-o", (c.dir / "keys.sorted").string()}, "");
}

// ------------------------------------------------------------ in-process

void scan_benchmark(benchmark::State& state, unsigned threads) {
  Catalogue& c = catalogue();
  BenchWorkspace ws(threads);
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(c.files.lines, {c.files.lines_index});
  a.set_filter(kFilter);
  uint64_t n = 0;
  for (auto _ : state) n = a.count();
  if (n != c.matches) state.SkipWithError("scan counted other lines than the names hold");
}

void BM_ScanOne(benchmark::State& s) { scan_benchmark(s, 1); }
void BM_ScanAll(benchmark::State& s) { scan_benchmark(s, all_threads()); }

// The walk a filtered work area makes in the order of its index.
void BM_WalkIndexOrder(benchmark::State& state) {
  Catalogue& c = catalogue();
  BenchWorkspace ws(1);
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(c.files.lines, {c.files.lines_index});
  a.set_filter(kFilter);
  uint64_t n = 0;
  for (auto _ : state) {
    n = 0;
    for (a.go_top(); !a.eof(); a.skip()) ++n;
  }
  if (n != c.matches) state.SkipWithError("the walk counted other lines than the names hold");
}

void BM_Sqlite(benchmark::State& state) {
  Catalogue& c = catalogue();
  sqlite3* db = nullptr;
  sqlite_ok(sqlite3_open_v2(c.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
  sqlite3_stmt* q = nullptr;
  sqlite_ok(sqlite3_prepare_v2(db, "SELECT count(*) FROM lines WHERE instr(upper(substr(l1, 1, 13)), ?1) > 0", -1,
                               &q, nullptr),
            db, "prepare");
  sqlite3_bind_text(q, 1, kSearch, -1, SQLITE_STATIC);
  int64_t n = 0;
  for (auto _ : state) {
    sqlite_ok(sqlite3_step(q), db, "count");
    n = sqlite3_column_int64(q, 0);
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  if (static_cast<uint64_t>(n) != c.matches) state.SkipWithError("sqlite3 counted other lines");
}

// The program on a copy of the catalogue as drive C, as the main menu
// leaves it: what the real add of a disk goes through.
struct Program {
  fs::path dir = catalogue().dir / "append";
  testing_support::ScriptConsole con;
  core::State st{con};
  std::unique_ptr<platform::Drives> drives;
  uint32_t next_count = kDisks + 1;

  Program() {
    const Catalogue& c = catalogue();
    fs::create_directories(dir / "C");
    for (const fs::path& f : {c.files.disks, c.files.disks_index, c.files.lines, c.files.lines_index})
      fs::copy_file(f, dir / "C" / f.filename(), fs::copy_options::overwrite_existing);
    core::write_program_files(dir);  // the settings table, which every change to the catalogue counts disks in
    testing_support::write_file(dir / "platform.cfg", "C = " + (dir / "C").string() + "\n");
    drives = std::make_unique<platform::Drives>(dir);
    st.drives = drives.get();
    testing_support::use_catalogue(st, "C", dir / "C", "DISKS");
    core::open_catalog_tables(st);
  }

  // A new disk of kAppendLines lines, as a read leaves it for the store.
  catalog::DiskToStore next_disk() {
    bench::GeneratedDisk g = bench::DiskGenerator(next_count).next(next_count, kAppendLines);
    catalog::DiskToStore d{"9999", "BENCH", "BEN", "", "", "", static_cast<long>(next_count), 0, g.lines};
    ++next_count;
    return d;
  }
};

Program& program() {
  static Program p;
  return p;
}

void BM_AddDisk(benchmark::State& state) {
  Program& p = program();
  for (auto _ : state) {
    state.PauseTiming();
    catalog::DiskToStore disk = p.next_disk();
    state.ResumeTiming();
    catalog::store_disk(p.st, disk);
  }
  xbase::WorkArea& lines = p.st.ws.area(core::Area::FileLines);
  if (testing_support::ntx_entries(lines.index(0).path()) != lines.lastrec()) state.SkipWithError("the index misses added lines");
}

void BM_Reindex(benchmark::State& state) {
  Program& p = program();
  for (auto _ : state) p.st.ws.area(core::Area::FileLines).reindex();
}

void BM_OpenSeekDisk(benchmark::State& state) {
  Catalogue& c = catalogue();
  uint32_t k = 1;
  uint64_t read = 0, expected = 0;
  for (auto _ : state) {
    BenchWorkspace ws(1);
    xbase::WorkArea& lines = ws.area(core::Area::FileLines);
    lines.use(c.files.lines, {c.files.lines_index});
    ws.area(core::Area::Disks).use(c.files.disks, {c.files.disks_index});
    k = k * 7919 % kDisks + 1;  // disks all over the catalogue
    if (lines.seek(xbase::Value::number(k)))
      for (; !lines.eof() && lines.value("COUNT").number() == k; lines.skip()) {
        benchmark::DoNotOptimize(lines.record());
        ++read;
      }
    expected += c.lines_of[k];
  }
  if (read != expected) state.SkipWithError("seek read other lines than the disk has");
}

using bench::timed;

BENCHMARK(BM_ScanProcessOne)->Apply(timed);
BENCHMARK(BM_ScanProcessAll)->Apply(timed);
BENCHMARK(BM_ScanProcessIndexed)->Apply(timed);
BENCHMARK(BM_RgLines)->Apply(timed);
BENCHMARK(BM_GrepLines)->Apply(timed);
BENCHMARK(BM_ScanOne)->Apply(timed);
BENCHMARK(BM_ScanAll)->Apply(timed);
BENCHMARK(BM_Sqlite)->Apply(timed);
BENCHMARK(BM_WalkIndexOrder)->Apply(timed);
BENCHMARK(BM_IndexProcess)->Apply(timed);
BENCHMARK(BM_SortOneThread)->Apply(timed);
BENCHMARK(BM_Sort)->Apply(timed);
// A fixed number of adds, so that the copy grows by a known amount.
BENCHMARK(BM_AddDisk)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_Reindex)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSeekDisk)->UseRealTime()->Unit(benchmark::kMillisecond);

// ----------------------------------------------------------------- report

struct Memory {
  long scan_kb = -1, rg_kb = -1, grep_kb = -1, index_kb = -1, idle_kb = -1;
};

Memory memory() {
  const Catalogue& c = catalogue();
  Memory m;
  m.scan_kb = bench::peak_rss_kb(count_command(all_threads()), peer_out());
  m.rg_kb = bench::peak_rss_kb({"rg", "-c", "-i", "-j1", kSearch, c.lines_text.string()}, peer_out());
  m.grep_kb = bench::peak_rss_kb({"grep", "-c", "-i", kSearch, c.lines_text.string()}, peer_out());
  m.index_kb = bench::peak_rss_kb(index_command(), peer_out());
  m.idle_kb = bench::peak_rss_kb({driver(), "idle"}, peer_out());
  return m;
}

void print_report(const bench::TimesCollector& t, const Memory& m, const std::string& load_before) {
  using bench::Goal;
  const Catalogue& c = catalogue();
  const unsigned n = all_threads();
  const std::string threads = std::to_string(n) + " threads";
  std::printf("\nCatalogue: %u disks, %llu file lines (written with both indexes in %.2f s), %llu lines whose\n"
              "name holds \"%s\". Before the run: %s; after it: %s.\n",
              kDisks, static_cast<unsigned long long>(c.files.line_count), c.generated_s,
              static_cast<unsigned long long>(c.matches), kSearch, load_before.c_str(), bench::machine_load().c_str());

  bench::print_header("scan, whole processes (peer)");
  bench::print_row("scan, 1 thread (rg -c -i -j1, lines as text)", t("BM_ScanProcessOne"), t("BM_RgLines"), "ms",
                   {Goal::AtMost, 1.0});
  bench::print_row("scan, 1 thread (grep -c -i, lines as text)", t("BM_ScanProcessOne"), t("BM_GrepLines"), "ms");
  bench::print_row("  the same with its index opened and checked (rg)", t("BM_ScanProcessIndexed"), t("BM_RgLines"),
                   "ms");
  bench::Target speedup{n >= 8 ? Goal::AtLeast : Goal::None, 3.0, true};
  // As processes, the few milliseconds every process takes to start and
  // end (and its threads) weigh on the 8-thread figure alone: the target
  // is the scan's, in this process below.
  bench::print_row("scan, " + threads + " (the same on 1; times faster)", t("BM_ScanProcessAll"),
                   t("BM_ScanProcessOne"), "ms", {Goal::None, 0, true});
  bench::print_row("scan, " + threads + " (rg -c -i -j1)", t("BM_ScanProcessAll"), t("BM_RgLines"), "ms");

  bench::print_header("scan, in this process (peer)");
  bench::print_row("scan, 1 thread (sqlite3 C library; times faster)", t("BM_ScanOne"), t("BM_Sqlite"), "ms",
                   {Goal::None, 0, true});
  bench::print_row("scan, " + threads + " (the same on 1; times faster)", t("BM_ScanAll"), t("BM_ScanOne"), "ms",
                   speedup);
  bench::print_row("scan, 1 thread, whole process (in this process)", t("BM_ScanProcessOne"), t("BM_ScanOne"), "ms");
  bench::print_row("walk in COUNT index order (scan, record order)", t("BM_WalkIndexOrder"), t("BM_ScanOne"), "ms");

  bench::print_header("index on COUNT, shuffled, whole processes (peer)");
  bench::print_row("index on COUNT (sort -n --parallel=1 of the keys)", t("BM_IndexProcess"), t("BM_SortOneThread"),
                   "ms", {Goal::AtMost, 1.5});
  bench::print_row("index on COUNT (sort -n, its own threads)", t("BM_IndexProcess"), t("BM_Sort"), "ms");

  bench::print_header("changes, in this process (peer)");
  bench::print_row("the real add of a 100-line disk (reindex COUNT)", t("BM_AddDisk"), t("BM_Reindex"), "ms");
  bench::print_row("open both + seek one disk (scan, 1 thread)", t("BM_OpenSeekDisk"), t("BM_ScanOne"), "ms",
                   {Goal::Below, 0.01});

  auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
  bench::print_header("peak memory, whole processes (peer)");
  bench::print_row("scan, " + threads + " (rg -c -i -j1)", mb(m.scan_kb), mb(m.rg_kb), "MB");
  bench::print_row("scan, " + threads + " (grep -c -i)", mb(m.scan_kb), mb(m.grep_kb), "MB");
  std::printf("%-50s %9.1f MB\n", "  the driver doing nothing", mb(m.idle_kb));
  std::printf("%-50s %9.1f MB = %.1f bytes a line\n", "index build on COUNT, shuffled", mb(m.index_kb),
              m.index_kb * 1024.0 / static_cast<double>(c.files.line_count));
  std::printf("\nThe scan runs in record order on the table file; rg and grep read the same lines as text\n"
              "(%llu bytes beside the table's %llu). Whole-process figures start a new process each time.\n",
              static_cast<unsigned long long>(fs::file_size(c.lines_text)),
              static_cast<unsigned long long>(fs::file_size(c.files.lines)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
  std::string load_before;
  return bench::run_benchmarks(
      argc, argv,
      [&] {
        load_before = bench::machine_load();
        return catalogue().dir;
      },
      [&](const bench::TimesCollector& t) { print_report(t, memory(), load_before); });
}
