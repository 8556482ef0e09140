// Finding on a catalogue of 20,000 disks x 50 lines (1,000,000 file
// lines): from the key that starts a File Find! or a Description Find! to
// the first page of found files drawn, and PgDn to the next page, each
// beside the engine's own full filtered scan of the same table with the
// same filter, measured in the same run. Target: the first page within
// 1.5x of that scan.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "base/text.h"
#include "bench_times.h"
#include "catalog_generator.h"
#include "core/catalog_tables.h"
#include "core/state.h"
#include "find/find.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000;
constexpr uint32_t kLinesPerDisk = 50;
constexpr const char* kStamp = "vellix find bench catalogue 1: 20000 x 50";

struct Search {
  const char* name;
  char letter;        // on the Find menu
  const char* typed;  // at the prompt
  const char* filter;
};

// A common extension; a description phrase that one line in sixty holds.
constexpr Search kFile = {"File Find! ZIP", 'F', "zip", "selectn$upper(substr(l1,1,13))"};
constexpr Search kDescription = {"Description Find! TAX OFFICE", 'D', "tax office",
                                 "selectn$upper(substr(l1,32,40))"};
// Fewer matches than a page holds: the first page is drawn only after the
// whole table was walked, the worst case.
constexpr Search kRare = {"Description Find! INVOICE 999 FOR THE BANK", 'D', "invoice 999 for the bank",
                          "selectn$upper(substr(l1,32,40))"};

// The program as the main menu hands it to FIND, on the generated
// catalogue as drive C, keys from a script.
struct Program {
  fs::path dir = fs::temp_directory_path() / "vellix-find-bench-20000x50";
  testing_support::ScriptConsole con;
  core::State st{con};
  std::unique_ptr<platform::Drives> drives;

  Program() {
    const fs::path stamp = dir / "READY";
    if (!fs::exists(stamp) || testing_support::read_file(stamp) != kStamp) {
      fs::remove_all(dir);
      fs::create_directories(dir / "C");
      std::fprintf(stderr, "generating the catalogue in %s ...\n", dir.c_str());
      bench::generate_catalog(dir / "C", "DISKS", kDisks, kLinesPerDisk);
      testing_support::write_file(dir / "platform.cfg", "C = " + (dir / "C").string() + "\n");
      testing_support::write_file(stamp, kStamp);
    }
    drives = std::make_unique<platform::Drives>(dir);
    st.drives = drives.get();
    testing_support::use_catalogue(st, "C", dir / "C", "DISKS");
    testing_support::set_startup_screen(st);
    core::open_catalog_tables(st);
  }

  // FIND until the script runs out: the page then stands drawn, waiting.
  void find(const Search& s, int page_downs) {
    con.key(s.letter).text(s.typed).key(platform::key::Enter);
    for (int i = 0; i < page_downs; ++i) con.key(platform::key::PgDn);
    try {
      find::FIND(st);
    } catch (const testing_support::ScriptEnded&) {
    }
  }
};

Program& program() {
  static Program p;
  return p;
}

void find_benchmark(benchmark::State& state, const Search& s, int page_downs) {
  Program& p = program();
  for (auto _ : state) {
    state.PauseTiming();
    core::open_catalog_tables(p.st);  // as the main menu leaves them
    state.ResumeTiming();
    p.find(s, page_downs);
  }
}

// The engine's full filtered scan: SET FILTER, then COUNT over the table
// (record order), or a walk of the table in the order of its index.
void scan_benchmark(benchmark::State& state, const Search& s, bool index_order) {
  Program& p = program();
  p.st.SELECTN = xbase::Value::text(base::upper(s.typed));
  core::open_catalog_tables(p.st);
  xbase::WorkArea& lines = p.st.ws.area(core::Area::FileLines);
  uint32_t n = 0;
  for (auto _ : state) {
    lines.set_filter(s.filter);
    if (index_order) {
      n = 0;
      for (lines.go_top(); !lines.eof(); lines.skip()) ++n;
    } else {
      n = lines.count();
    }
    benchmark::DoNotOptimize(n);
  }
  state.counters["matches"] = n;
}

void BM_FileFirstPage(benchmark::State& s) { find_benchmark(s, kFile, 0); }
void BM_FileNextPage(benchmark::State& s) { find_benchmark(s, kFile, 1); }
void BM_FileScan(benchmark::State& s) { scan_benchmark(s, kFile, false); }
void BM_DescriptionFirstPage(benchmark::State& s) { find_benchmark(s, kDescription, 0); }
void BM_DescriptionNextPage(benchmark::State& s) { find_benchmark(s, kDescription, 1); }
void BM_DescriptionScan(benchmark::State& s) { scan_benchmark(s, kDescription, false); }
void BM_RareFirstPage(benchmark::State& s) { find_benchmark(s, kRare, 0); }
void BM_RareScan(benchmark::State& s) { scan_benchmark(s, kRare, false); }
void BM_RareScanIndexOrder(benchmark::State& s) { scan_benchmark(s, kRare, true); }

BENCHMARK(BM_FileFirstPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileNextPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileScan)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionFirstPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionNextPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptionScan)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareFirstPage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareScan)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RareScanIndexOrder)->UseRealTime()->Unit(benchmark::kMillisecond);

void print_ratios(const bench::TimesCollector& t) {
  std::printf("\n%-44s %12s %12s %8s  %s\n", "figure (beside the engine's filtered scan)", "ours", "scan", "ratio",
              "target");
  auto row = [&](const char* label, const std::string& ours, const std::string& scan, bool target) {
    const double o = t(ours), s = t(scan);
    if (o < 0 || s < 0) return;
    std::printf("%-44s %9.2f ms %9.2f ms %7.2fx  %s\n", label, o, s, o / s,
                target ? (o / s <= 1.5 ? "<= 1.5x met" : "<= 1.5x NOT MET") : "");
  };
  for (const auto& [prefix, search] :
       {std::pair{"File", kFile}, std::pair{"Description", kDescription}, std::pair{"Rare", kRare}}) {
    const std::string p = std::string("BM_") + prefix;
    row((std::string(search.name) + ": first page").c_str(), p + "FirstPage", p + "Scan", true);
    row("  first page, then PgDn to the next", p + "NextPage", p + "Scan", false);
  }
  row("  the scan in index order, for comparison", "BM_RareScanIndexOrder", "BM_RareScan", false);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesCollector collector;
  program();
  benchmark::RunSpecifiedBenchmarks(&collector);
  print_ratios(collector);
  benchmark::Shutdown();
  return 0;
}
