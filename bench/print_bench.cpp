// The Catalog and the Files List of a catalogue of 20,000 disks and
// 1,000,000 file lines (or --disks=N), written to their report files through the
// Lists&Labels menu, each a whole process of its own (this program in a
// child mode, on a scripted console), beside whole-process peers on the
// same lines in the same run, in pairs A B A B (9, or --pairs=N), medians
// and ranges of each side and of the pair ratios:
//   the Catalog     beside  dd of the lines with conv=fsync (the file flushed,
//                           as ours is; target 2x), and cat of them into a
//                           file (target 3x)
//   the Catalog that finds every line on the thread that writes it
//                   (`catalog-1`: the workspace scanning on one thread, no
//                   lines found ahead) beside dd, and the Catalog beside it
//                   (no target)
//   the Files List  beside  sort (LC_ALL=C, one thread) of the lines into a file
//                           (target 2x; left out with --catalog-only)
// and the peak memory (max RSS) of each.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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
  if (report == "catalog-1") st.ws.set_scan_threads(1);  // every line found on this thread
  namespace k = platform::key;
  if (report != "files")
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

// ------------------------------------------------------------ the runs

std::vector<std::string> child(const std::string& report) {
  return {fs::read_symlink("/proc/self/exe").string(), "--report-child", setup().home.string(), report};
}

using Clock = std::chrono::steady_clock;

// A whole process, its output into `out`, timed from its start to its
// end. Each run starts alike: the previous output gone and nothing of it
// still on its way to the disk (a file being written back makes removing
// or replacing it wait), outside the time.
double process_ms(const std::vector<std::string>& command, const fs::path& out, const fs::path& output,
                  uint64_t at_least) {
  std::error_code ec;
  fs::remove(output, ec);
  ::sync();
  const Clock::time_point start = Clock::now();
  const bench::ProcessRun r = bench::run_process(command, out, false);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (r.status != 0) throw std::runtime_error(command[0] + " failed (status " + std::to_string(r.status) + ")");
  if (fs::file_size(output, ec) < at_least) throw std::runtime_error("too short: " + output.string());
  return ms;
}

double catalog_ms() {
  Setup& s = setup();
  return process_ms(child("catalog"), s.dir / "child.out", s.drive_c / "CATALOG.TXT", s.lines * 74);
}
double catalog_one_thread_ms() {
  Setup& s = setup();
  return process_ms(child("catalog-1"), s.dir / "child.out", s.drive_c / "CATALOG.TXT", s.lines * 74);
}
double files_list_ms() {
  Setup& s = setup();
  return process_ms(child("files"), s.dir / "child.out", s.drive_c / "FILELIST.TXT", s.lines * 79);
}
double cat_ms() {
  Setup& s = setup();
  return process_ms({"cat", s.lines_text.string()}, s.dir / "cat.out", s.dir / "cat.out", s.lines * 74);
}
double dd_ms() {
  Setup& s = setup();
  const fs::path out = s.dir / "dd.out";
  return process_ms({"dd", "if=" + s.lines_text.string(), "of=" + out.string(), "bs=1M", "conv=fsync", "status=none"},
                    s.dir / "dd.log", out, s.lines * 74);
}
double sort_ms() {
  Setup& s = setup();
  const fs::path out = s.dir / "sorted.txt";
  return process_ms({"sort", "--parallel=1", s.lines_text.string(), "-o", out.string()}, s.dir / "sort.out", out,
                    s.lines * 74);
}

// `target` 0: none.
void print_pairs(const char* figure, const bench::Pairs& p, double target) {
  std::printf("%-38s %9.1f ms [%.1f-%.1f]  peer %9.1f ms [%.1f-%.1f]  ratio %.2fx [%.2f-%.2f]", figure,
              p.a.median(), p.a.low(), p.a.high(), p.b.median(), p.b.low(), p.b.high(), p.ratio.median(),
              p.ratio.low(), p.ratio.high());
  if (target > 0)
    std::printf("  target %.1fx %s", target, p.ratio.median() <= target ? "met" : "NOT MET");
  std::printf("\n");
}

int run(int pairs, bool catalog_only) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string load_before = bench::machine_load();
  Setup& s = setup();
  std::printf("Catalogue: %u disks, %llu file lines (written with both indexes in %.2f s); peers' input %s\n"
              "(%llu bytes). Every figure is a whole process, started and waited for by this program:\n"
              "ours is this program in a child mode running Lists&Labels on a scripted console, the report\n"
              "written to its file on drive C (beside, flushed, renamed). The peers' input is written 1 MiB\n"
              "at a time as the tables are, and every input flushed, dropped from the page cache and read\n"
              "once before the runs. Before each run the old output is removed and the file system synced,\n"
              "untimed. %d pairs A B A B, median [range] of each side and of the pair ratios.\n"
              "Load before: %s.\n\n",
              disks, static_cast<unsigned long long>(s.lines), s.generated_s, s.lines_text.c_str(),
              static_cast<unsigned long long>(fs::file_size(s.lines_text)), pairs, load_before.c_str());
  print_pairs("Catalog (dd conv=fsync: flushed too)", bench::in_pairs(pairs, catalog_ms, dd_ms), kCatalogDiskTarget);
  print_pairs("Catalog (cat > file)", bench::in_pairs(pairs, catalog_ms, cat_ms), kCatalogTarget);
  print_pairs("Catalog on one thread (dd conv=fsync)", bench::in_pairs(pairs, catalog_one_thread_ms, dd_ms),
              kCatalogDiskTarget);
  print_pairs("Catalog (the same on one thread)", bench::in_pairs(pairs, catalog_ms, catalog_one_thread_ms), 0);
  if (!catalog_only) print_pairs("Files List (sort, 1 thread)", bench::in_pairs(pairs, files_list_ms, sort_ms), kFilesListTarget);

  auto mb = [](long kb) { return kb < 0 ? -1.0 : static_cast<double>(kb) / 1024.0; };
  std::printf("%-38s %9.1f MB, on one thread %.1f MB, cat %.1f MB\n", "peak memory, the Catalog",
              mb(bench::peak_rss_kb(child("catalog"), s.dir / "rss.out")),
              mb(bench::peak_rss_kb(child("catalog-1"), s.dir / "rss.out")),
              mb(bench::peak_rss_kb({"cat", s.lines_text.string()}, s.dir / "rss.out")));
  if (!catalog_only)
    std::printf("%-38s %9.1f MB, sort %.1f MB\n", "peak memory, the Files List",
                mb(bench::peak_rss_kb(child("files"), s.dir / "rss.out")),
                mb(bench::peak_rss_kb({"sort", "--parallel=1", s.lines_text.string(), "-o", (s.dir / "sorted.txt").string()},
                                      s.dir / "rss.out")));
  std::printf("Load after: %s.\n", bench::machine_load().c_str());
  fs::remove_all(s.dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--report-child") == 0) return report_child(argv[2], argv[3]);
  if (argc >= 3 && std::strcmp(argv[1], "--rss-of") == 0) return bench::rss_child(argv + 2);
  // --disks=N: a catalogue of N disks x 50 lines instead of 20,000 (500000
  // for 25,000,000 lines); --pairs=N; --catalog-only leaves the Files List out.
  int pairs = 9;
  bool catalog_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--disks=", 8) == 0) {
      disks = static_cast<uint32_t>(std::stoul(argv[i] + 8));
    } else if (std::strncmp(argv[i], "--pairs=", 8) == 0) {
      pairs = std::stoi(argv[i] + 8);
    } else if (std::strcmp(argv[i], "--catalog-only") == 0) {
      catalog_only = true;
    } else {
      std::fprintf(stderr, "usage: print_bench [--disks=N] [--pairs=N] [--catalog-only]\n");
      return 2;
    }
  }
  try {
    return run(pairs, catalog_only);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "print_bench: %s\n", e.what());
    return 1;
  }
}
