// The storage engine on a catalogue of 20,000 disks x 50 lines, each
// figure beside a peer measured in the same run:
//   filtered scan        beside  grep -c -i (table file), sqlite3 (C library)
//   index on COUNT       beside  sort -n of the same keys
//   append one disk      beside  rebuilding that index
//   open + seek one disk beside  the filtered scan
//   peak memory of the scan (a child process's max RSS)
// The catalogue and the peers' inputs are made in a temporary directory at
// the start of each run and removed at its end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_times.h"
#include "catalog_generator.h"
#include "core/catalog_schema.h"
#include "core/work_areas.h"
#include "peer_processes.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000;
constexpr uint32_t kLinesPerDisk = 50;
constexpr uint32_t kAppendLines = 100;
// About three names in a hundred hold it (the ZIP archives, PKZIP, ...);
// no description does, so grep over whole lines counts the same lines.
constexpr const char* kSearch = "ZIP";
constexpr const char* kFilter = "selectn$upper(substr(l1,1,13))";

struct Catalogue {
  fs::path dir;
  bench::GeneratedCatalog files;
  fs::path lines_text;  // L1 of every line, one per text line (for grep)
  fs::path keys_text;   // COUNT of every line, one per text line (for sort -n)
  fs::path database;    // the same lines in sqlite3
  uint64_t matches = 0;                // lines whose name holds kSearch
  std::vector<uint32_t> lines_of;      // lines of each COUNT
  double generated_s = 0;              // gen_catalog's work: both tables, both indexes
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

Catalogue& catalogue() {
  static Catalogue c = [] {
    Catalogue c;
    c.dir = fs::temp_directory_path() / ("vellix-bench-" + std::to_string(getpid()));
    c.lines_text = c.dir / "lines.txt";
    c.keys_text = c.dir / "keys.txt";
    c.database = c.dir / "lines.sqlite";
    // Made afresh each run, so the files are those of today's engine.
    fs::remove_all(c.dir);
    fs::create_directories(c.dir);
    auto start = std::chrono::steady_clock::now();
    c.files = bench::generate_catalog(c.dir, "DISKS", kDisks, kLinesPerDisk);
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
    std::ofstream lt(c.lines_text, std::ios::binary), kt(c.keys_text, std::ios::binary);
    for (size_t i = 0; i < lines.size(); ++i) {
      lt << lines[i] << '\n';
      kt << counts[i] << '\n';
    }
    lt.close();
    kt.close();
    build_database(c.database, lines, counts);
    return c;
  }();
  return c;
}

// ------------------------------------------------------------------ peers

using PeerRun = bench::ProcessRun;

// Runs a program with LC_ALL=C, its standard output into a file; waits.
PeerRun run_peer(const std::vector<std::string>& args) { return bench::run_process(args, catalogue().dir / "peer.out"); }

// ------------------------------------------------------------ our engine

const xbase::Value kSelectn = xbase::Value::text(kSearch);

xbase::Workspace make_workspace() {
  return xbase::Workspace([](std::string_view name) -> const xbase::Value* {
    return name == "SELECTN" ? &kSelectn : nullptr;
  });
}

uint64_t filtered_scan(xbase::WorkArea& a) {
  uint64_t n = 0;
  for (a.go_top(); !a.eof(); a.skip()) ++n;
  return n;
}

void scan_benchmark(benchmark::State& state, const std::vector<xbase::IndexFile>& indexes) {
  Catalogue& c = catalogue();
  xbase::Workspace ws = make_workspace();
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(c.files.lines, indexes);
  a.set_filter(kFilter);
  uint64_t n = 0;
  for (auto _ : state) n = filtered_scan(a);
  if (n != c.matches) state.SkipWithError("scan counted other lines than the names hold");
  state.counters["matches"] = static_cast<double>(n);
}

void BM_FilteredScan(benchmark::State& state) { scan_benchmark(state, {}); }
void BM_FilteredScanIndexOrder(benchmark::State& state) { scan_benchmark(state, {catalogue().files.lines_index}); }

void BM_GrepTable(benchmark::State& state) {
  Catalogue& c = catalogue();
  PeerRun r;
  for (auto _ : state) r = run_peer({"grep", "-c", "-i", kSearch, c.files.lines.string()});
  // A table file has no line ends: grep sees one line, and counts it.
  if (r.out != "1") state.SkipWithError("grep did not find the text in the table file");
}

void BM_GrepLines(benchmark::State& state) {
  Catalogue& c = catalogue();
  PeerRun r;
  for (auto _ : state) r = run_peer({"grep", "-c", "-i", kSearch, c.lines_text.string()});
  if (r.out != std::to_string(c.matches)) state.SkipWithError("grep counted other lines");
  state.counters["matches"] = std::stod(r.out.empty() ? "0" : r.out);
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
  state.counters["matches"] = static_cast<double>(n);
}

void BM_IndexOnCount(benchmark::State& state) {
  Catalogue& c = catalogue();
  xbase::Workspace ws = make_workspace();
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(c.files.lines);
  const fs::path target = c.dir / "BENCH.NTX";
  for (auto _ : state) a.index_on("COUNT", target);
  if (a.index(0).verify() != c.files.line_count) state.SkipWithError("the index misses lines");
}

void BM_SortKeys(benchmark::State& state) {
  Catalogue& c = catalogue();
  const fs::path sorted = c.dir / "keys.sorted";
  PeerRun r;
  for (auto _ : state) r = run_peer({"sort", "-n", c.keys_text.string(), "-o", sorted.string()});
  if (r.status != 0) state.SkipWithError("sort failed");
}

// A copy of the file-line table and its index that appends may grow.
struct AppendCopy {
  fs::path table, index, disk;
};

AppendCopy append_copy() {
  Catalogue& c = catalogue();
  fs::path d = c.dir / "append";
  fs::create_directories(d);
  AppendCopy a{d / "FISKS.dat", d / "FISKS.NTX", d / "TEMP.DBF"};
  fs::copy_file(c.files.lines, a.table, fs::copy_options::overwrite_existing);
  fs::copy_file(c.files.lines_index, a.index, fs::copy_options::overwrite_existing);
  // The lines of one new disk, as the reading of a disk leaves them in
  // TEMP.DBF before they are appended.
  bench::DiskGenerator gen(42);
  bench::GeneratedDisk disk = gen.next(kDisks + 1, kAppendLines);
  xbase::DbfWriter w(a.disk, core::file_line_table_schema());
  std::string rec(w.record_length(), ' ');
  char count[16];
  std::snprintf(count, sizeof count, "%*u", core::kCountWidth, kDisks + 1);
  for (const std::string& l : disk.lines) {
    std::memcpy(rec.data() + 1, l.data(), core::kLineWidth);
    std::memcpy(rec.data() + 1 + core::kLineWidth, count, core::kCountWidth);
    w.add(rec.data());
  }
  w.commit();
  return a;
}

void BM_AppendDisk(benchmark::State& state) {
  AppendCopy copy = append_copy();
  xbase::Workspace ws = make_workspace();
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(copy.table, {copy.index});
  for (auto _ : state)
    if (a.append_from(copy.disk) != kAppendLines) state.SkipWithError("append lost lines");
  if (a.index(0).verify() != a.lastrec()) state.SkipWithError("the index misses appended lines");
}

void BM_Reindex(benchmark::State& state) {
  AppendCopy copy = append_copy();
  xbase::Workspace ws = make_workspace();
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(copy.table, {copy.index});
  for (auto _ : state) a.reindex();
}

void BM_OpenSeekDisk(benchmark::State& state) {
  Catalogue& c = catalogue();
  uint32_t k = 1;
  uint64_t read = 0, expected = 0;
  for (auto _ : state) {
    xbase::Workspace ws = make_workspace();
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

BENCHMARK(BM_FilteredScan)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredScanIndexOrder)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepTable)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepLines)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOnCount)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKeys)->UseRealTime()->Unit(benchmark::kMillisecond);
// A fixed number of appends, so that the copy grows by a known amount.
BENCHMARK(BM_AppendDisk)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_Reindex)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSeekDisk)->UseRealTime()->Unit(benchmark::kMillisecond);

// ----------------------------------------------------------- peak memory

// The child: the filtered scan alone, in a process of its own.
int scan_child(const char* table, const char* expected) {
  xbase::Workspace ws = make_workspace();
  xbase::WorkArea& a = ws.area(core::Area::FileLines);
  a.use(table);
  a.set_filter(kFilter);
  unsigned long long n = filtered_scan(a);
  std::printf("%llu\n", n);
  return std::to_string(n) == expected ? 0 : 1;
}

long peak_rss_kb(const std::vector<std::string>& command) {
  return bench::peak_rss_kb(command, catalogue().dir / "peer.out");
}

struct ScanMemory {
  long scan_kb = 0;
  long grep_kb = 0;
  long idle_kb = 0;  // this program started and ended at once
};

ScanMemory scan_memory() {
  Catalogue& c = catalogue();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  return {peak_rss_kb({self, "--scan-child", c.files.lines.string(), std::to_string(c.matches)}),
          peak_rss_kb({"grep", "-c", "-i", kSearch, c.files.lines.string()}), peak_rss_kb({self, "--idle-child"})};
}

// ----------------------------------------------------------------- report

void print_report(const bench::TimesCollector& t, const ScanMemory& mem) {
  const Catalogue& c = catalogue();
  std::printf("\nCatalogue: %u disks, %llu file lines (written with both indexes in %.2f s), %llu lines whose\n"
              "name holds \"%s\"; %ld cores\n",
              kDisks, static_cast<unsigned long long>(c.files.line_count), c.generated_s,
              static_cast<unsigned long long>(c.matches), kSearch, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-44s %12s %12s %10s %10s  %s\n", "figure (peer)", "ours", "peer", "ratio", "target", "");
  enum Goal { AtMost, Below, AtLeast };
  auto row = [](const char* name, double ours, double peer, const char* unit, bool ours_over_peer, double target,
                Goal goal, const char* target_text) {
    if (ours < 0 || peer < 0) {
      std::printf("%-44s %12s %12s %10s %10s  not measured\n", name, "-", "-", "-", target_text);
      return;
    }
    double ratio = ours_over_peer ? ours / peer : peer / ours;
    bool met = goal == AtMost ? ratio <= target : goal == Below ? ratio < target : ratio >= target;
    char o[32], p[32], r[32];
    std::snprintf(o, sizeof o, "%.3f %s", ours, unit);
    std::snprintf(p, sizeof p, "%.3f %s", peer, unit);
    if (ratio < 0.1)
      std::snprintf(r, sizeof r, "%.3f%%", ratio * 100);
    else
      std::snprintf(r, sizeof r, "%.2fx", ratio);
    std::printf("%-44s %12s %12s %10s %10s  %s\n", name, o, p, r, target_text, met ? "met" : "NOT MET");
  };
  row("filtered scan (grep -c -i, table file)", t("BM_FilteredScan"), t("BM_GrepTable"), "ms", true, 2.0, AtMost,
      "<= 2x");
  // For comparison: grep over the same lines as text, where it counts what we count.
  row("  same (grep -c -i, lines as text)", t("BM_FilteredScan"), t("BM_GrepLines"), "ms", true, 2.0, AtMost,
      "<= 2x");
  row("filtered scan (sqlite3 C library; peer/ours)", t("BM_FilteredScan"), t("BM_Sqlite"), "ms", false, 5.0,
      AtLeast, ">= 5x");
  row("  in COUNT index order (grep -c -i, text)", t("BM_FilteredScanIndexOrder"), t("BM_GrepLines"), "ms", true,
      2.0, AtMost, "<= 2x");
  row("  in COUNT index order (sqlite3; peer/ours)", t("BM_FilteredScanIndexOrder"), t("BM_Sqlite"), "ms", false,
      5.0, AtLeast, ">= 5x");
  row("index on COUNT (sort -n of the keys)", t("BM_IndexOnCount"), t("BM_SortKeys"), "ms", true, 1.5, AtMost,
      "<= 1.5x");
  row("append a disk of 100 lines (reindex)", t("BM_AppendDisk"), t("BM_Reindex"), "ms", true, 0.01, Below, "< 1%");
  row("open both + seek one disk (full scan)", t("BM_OpenSeekDisk"), t("BM_FilteredScan"), "ms", true, 0.01, Below,
      "< 1%");
  auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
  std::printf("%-44s %9.1f MB %9.1f MB %10s %10s  %s\n", "peak memory of the scan (grep, table file)",
              mb(mem.scan_kb), mb(mem.grep_kb), "-", "< 64 MB", mem.scan_kb > 0 && mb(mem.scan_kb) < 64.0 ? "met" : "NOT MET");
  std::printf("%-44s %9.1f MB\n", "  this program doing nothing", mb(mem.idle_kb));
  std::printf("\nA table file has no line ends: grep holds it as one line and counts 1; over the lines as\n"
              "text it counts what the scan counts. The scan runs in record order unless the row says\n"
              "index order (the order a catalogue opened with its index walks in).\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--scan-child") == 0) return scan_child(argv[2], argv[3]);
  if (argc == 2 && std::strcmp(argv[1], "--idle-child") == 0) return 0;
  if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  catalogue();
  bench::TimesCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  print_report(collector, scan_memory());
  benchmark::Shutdown();
  fs::remove_all(catalogue().dir);
  return 0;
}
