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

#include "bench_report.h"
#include "bench_times.h"
#include "core/work_areas.h"
#include "find/catalog_view.h"
#include "find_program.h"
#include "platform/keys.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000;
constexpr uint32_t kLinesPerDisk = 50;
constexpr const char* kStamp = "vellix find bench catalogue 2: 20000 x 50, program files";

using bench::Search;

// A common extension; a description phrase that one line in sixty holds.
constexpr Search kFile = {"File Find! ZIP", 'F', "zip", "selectn$upper(substr(l1,1,13))"};
constexpr Search kDescription = {"Description Find! TAX OFFICE", 'D', "tax office",
                                 "selectn$upper(substr(l1,32,40))"};
// Fewer matches than a page holds: the first page is drawn only after the
// whole table was walked, the worst case.
constexpr Search kRare = {"Description Find! INVOICE 999 FOR THE BANK", 'D', "invoice 999 for the bank",
                          "selectn$upper(substr(l1,32,40))"};

// The catalogue, made once and reused while its stamp matches.
const fs::path& catalogue_dir() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "vellix-find-bench-20000x50";
    const fs::path stamp = d / "READY";
    if (!fs::exists(stamp) || testing_support::read_file(stamp) != kStamp) {
      fs::remove_all(d);
      std::fprintf(stderr, "generating the catalogue in %s ...\n", d.c_str());
      bench::write_find_catalogue(d, kDisks, kLinesPerDisk);
      testing_support::write_file(stamp, kStamp);
    }
    return d;
  }();
  return dir;
}

bench::FindProgram& program() {
  static bench::FindProgram p(catalogue_dir());
  return p;
}

void find_benchmark(benchmark::State& state, const Search& s, int page_downs) {
  bench::FindProgram& p = program();
  for (auto _ : state) {
    state.PauseTiming();
    p.reopen();
    p.start(s);
    for (int i = 0; i < page_downs; ++i) p.con.key(platform::key::PgDn);
    state.ResumeTiming();
    p.run();
  }
}

// The engine's full filtered scan: SET FILTER, then COUNT over the table
// (record order), or a walk of the table in the order of its index.
void scan_benchmark(benchmark::State& state, const Search& s, bool index_order) {
  bench::FindProgram& p = program();
  p.reopen();
  uint32_t n = 0;
  for (auto _ : state) {
    if (index_order) {
      xbase::WorkArea& lines = p.st.ws.area(core::Area::FileLines);
      lines.set_filter(s.filter);
      n = 0;
      for (lines.go_top(); !lines.eof(); lines.skip()) ++n;
    } else {
      n = p.scan(s);
    }
    benchmark::DoNotOptimize(n);
  }
  state.counters["matches"] = n;
}

// What a found file's disk costs: the most a disk read from the start of
// the table takes (the disk with COUNT kReadFromStart, the last one read),
// and for a disk beyond, the list of every disk by COUNT that find_disk
// makes once, by the engine's scan of the disk table, and the search in it
// (for the last disk). Disks have COUNT 1..kDisks in record order.
void disk_benchmark(benchmark::State& state, long count) {
  bench::FindProgram& p = program();
  p.reopen();
  for (auto _ : state) {
    find::CatalogView cat(p.st);
    cat.find_disk(count);
    benchmark::DoNotOptimize(cat.disks.recno());
  }
}
void BM_DiskReadFromStart(benchmark::State& s) { disk_benchmark(s, find::CatalogView::kReadFromStart); }
void BM_DiskList(benchmark::State& s) { disk_benchmark(s, kDisks); }

void BM_FileFirstPage(benchmark::State& s) { find_benchmark(s, kFile, 0); }
void BM_FileNextPage(benchmark::State& s) { find_benchmark(s, kFile, 1); }
void BM_FileScan(benchmark::State& s) { scan_benchmark(s, kFile, false); }
void BM_DescriptionFirstPage(benchmark::State& s) { find_benchmark(s, kDescription, 0); }
void BM_DescriptionNextPage(benchmark::State& s) { find_benchmark(s, kDescription, 1); }
void BM_DescriptionScan(benchmark::State& s) { scan_benchmark(s, kDescription, false); }
void BM_RareFirstPage(benchmark::State& s) { find_benchmark(s, kRare, 0); }
void BM_RareScan(benchmark::State& s) { scan_benchmark(s, kRare, false); }
void BM_RareScanIndexOrder(benchmark::State& s) { scan_benchmark(s, kRare, true); }

using bench::timed;
BENCHMARK(BM_DiskReadFromStart)->Apply(timed);
BENCHMARK(BM_DiskList)->Apply(timed);
BENCHMARK(BM_FileFirstPage)->Apply(timed);
BENCHMARK(BM_FileNextPage)->Apply(timed);
BENCHMARK(BM_FileScan)->Apply(timed);
BENCHMARK(BM_DescriptionFirstPage)->Apply(timed);
BENCHMARK(BM_DescriptionNextPage)->Apply(timed);
BENCHMARK(BM_DescriptionScan)->Apply(timed);
BENCHMARK(BM_RareFirstPage)->Apply(timed);
BENCHMARK(BM_RareScan)->Apply(timed);
BENCHMARK(BM_RareScanIndexOrder)->Apply(timed);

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
  row("a found file's disk read from the start, at most", "BM_DiskReadFromStart", "BM_FileFirstPage", false);
  row("  the list of every disk by COUNT, made once", "BM_DiskList", "BM_FileFirstPage", false);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::TimesCollector collector;
  program();
  const std::string load_before = bench::machine_load();
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::printf("\nBefore the run: %s; after it: %s. The scans run on up to 8 threads.\n", load_before.c_str(),
              bench::machine_load().c_str());
  print_ratios(collector);
  benchmark::Shutdown();
  return 0;
}
