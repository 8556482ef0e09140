// Vellix as a user meets it, in a terminal: the built program on a
// pseudo-terminal of its own (80 x 25, TERM=xterm-256color), each figure
// timed from the key written to the last byte of the screen's answer (the
// answer's own text seen, then 50 ms without a byte more), on a generated
// catalogue made afresh in $TMPDIR/vellix-terminal-bench-PID and removed
// at the end:
//
//   terminal_bench [LINES]        (default 25,000,000: about 2.6 GB)
//
//   the start: splash key to the main menu, warm, with what the last run
//     found of the disk table and the indexes kept beside them (their side
//     files), and with the side files removed (the disk table counted and
//     every index walked whole, as a start without them does); cold (both tables and indexes dropped from the page
//     cache first) beside `cat` of the two index files dropped the same
//     way (target: 20 ms warm)
//   File Find! of a text found nowhere, Enter to "Not Found", the program
//     pinned to one CPU, beside rg -c -i -j1 -F over the lines as text
//     pinned to the same CPU (the lines written as the table was, both
//     flushed, dropped and read once)
//   File Find! ZIP, Enter to the first page, beside bench_driver's raw
//     scan on 8 threads as a whole process
//   PgUp on a found disk screen when every line is found (When Find! -),
//     from the last disk back
// A B A B in pairs where there is a peer; medians with their range.
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "bench_times.h"
#include "fair_inputs.h"
#include "find_program.h"
#include "peer_processes.h"
#include "pty_terminal.h"
#include "support/test_support.h"
#include "xbase/checked_files.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLinesPerDisk = 50;
constexpr int kRounds = 9;
using Clock = bench::TerminalClock;
using bench::kEndKey;
using bench::kEnterKey;
using bench::kMainMenu;
using bench::kPageUpKey;
using bench::kSplash;
using bench::ms_between;
using bench::Spread;
using bench::Terminal;

using bench::print_figure;

struct Bench {
  fs::path dir, vellix, driver;
  bench::GeneratedCatalog files;
  fs::path lines_text;
  uint64_t lines = 0;

  // Splash key to the main menu, ms.
  double start_ms(int cpu = -1) {
    Terminal t(vellix, dir, cpu);
    t.answer(kSplash, 0);
    const auto [written, mark] = t.type(" ");
    return ms_between(written, t.answer(kMainMenu, mark));
  }

  double find_ms(char letter, const std::string& typed, const std::string& answer, int cpu) {
    return bench::find_ms(vellix, dir, letter, typed, answer, cpu);
  }

  // PgUp on the disk screens of When Find! -, from the last disk back.
  std::vector<double> page_ups() {
    Terminal t(vellix, dir, -1);
    t.answer(kSplash, 0);
    t.answer(kMainMenu, t.type(" ").second);
    t.answer("}VellixFind!{", t.type("V").second);
    t.answer("Allowed}", t.type("W").second);
    t.answer_any(t.type("-").second, "the date typed");
    t.answer("PageDown=Next Page", t.type(kEnterKey).second);
    t.answer("}VellixFound!{", t.type(kEnterKey).second);
    t.answer_any(t.type(kEndKey).second, "End");  // the bar on END
    t.answer_any(t.type(kEnterKey).second, "END chosen");  // the last found disk
    std::vector<double> ms;
    for (int i = 0; i < kRounds; ++i) {
      t.settle(300);  // nothing of the key before still on its way
      const auto [written, mark] = t.type(kPageUpKey);
      ms.push_back(ms_between(written, t.answer_any(mark, "PgUp")));
    }
    return ms;
  }

  double process_ms(const std::vector<std::string>& command) {
    const Clock::time_point start = Clock::now();
    const bench::ProcessRun r = bench::run_process(command, "/dev/null", false);
    if (r.status != 0 && !(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1))
      throw std::runtime_error(command[0] + " failed");
    return ms_between(start, Clock::now());
  }
};

int run(uint64_t lines) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Bench b;
  b.lines = lines;
  b.dir = bench::fresh_work_dir("terminal-bench");
  const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
  b.vellix = built.parent_path() / "vellix";
  b.driver = built / "bench_driver";
  const std::string load_before = bench::machine_load();
  const uint32_t disks = static_cast<uint32_t>(lines / kLinesPerDisk);
  b.files = bench::write_find_catalogue(b.dir, disks, kLinesPerDisk);
  bench::point_settings(b.dir, disks);
  b.lines_text = b.dir / "lines.txt";
  bench::write_lines_text(b.files.lines, b.lines_text);
  const std::vector<fs::path> catalogue = {b.files.disks, b.files.disks_index, b.files.lines, b.files.lines_index};
  for (const fs::path& f : catalogue) {
    bench::recache(f);
  }
  bench::recache(b.lines_text);
  std::printf("%llu file lines of %u disks in %s; the tables, their indexes and the lines as text (written in\n"
              "1 MiB writes) flushed, dropped from the page cache and read once. Before: %s.\n",
              static_cast<unsigned long long>(lines), disks, b.dir.c_str(), load_before.c_str());

  Spread up;
  up.values = b.page_ups();
  print_figure("PgUp on a found disk screen, every line found", up);

  const std::vector<fs::path> side_files = {xbase::CheckedFiles::side_file(b.files.disks),
                                            xbase::CheckedFiles::side_file(b.files.disks_index),
                                            xbase::CheckedFiles::side_file(b.files.lines_index)};
  b.start_ms();  // a first start: the side files as the last run left them
  Spread trusted, walked, ratio;
  for (int i = 0; i < kRounds; ++i) {
    trusted.values.push_back(b.start_ms());
    for (const fs::path& f : side_files) fs::remove(f);
    walked.values.push_back(b.start_ms());  // walks both, and keeps what it found again
    ratio.values.push_back(trusted.values.back() / walked.values.back());
  }
  print_figure("start, warm: splash key to the main menu", trusted, nullptr, nullptr, "<= 20 ms",
               trusted.median() <= 20);
  print_figure("  the same with no side files (the disk table and every index read whole)", walked, nullptr, &ratio);

  Spread cold, cat, cold_ratio;
  std::vector<std::string> cat_command = {"cat", b.files.disks_index.string(), b.files.lines_index.string()};
  for (int i = 0; i < kRounds; ++i) {
    for (const fs::path& f : catalogue) bench::drop_from_cache(f);
    cold.values.push_back(b.start_ms());
    bench::drop_from_cache(b.files.disks_index);
    bench::drop_from_cache(b.files.lines_index);
    cat.values.push_back(b.process_ms(cat_command));
    cold_ratio.values.push_back(cold.values.back() / cat.values.back());
  }
  for (const fs::path& f : catalogue) bench::read_once(f);
  print_figure("start, cold (tables, indexes dropped): splash key", cold, &cat, &cold_ratio);
  std::printf("  peer: cat of both index files (%llu MB), dropped the same way, as a whole process\n",
              static_cast<unsigned long long>((fs::file_size(b.files.disks_index) + fs::file_size(b.files.lines_index)) >> 20));

  const int cpu = static_cast<int>(std::thread::hardware_concurrency()) - 1;
  Spread not_found, rg, nf_ratio;
  const std::vector<std::string> rg_command = {"taskset", "-c", std::to_string(cpu), "rg", "-c", "-i", "-j1", "-F",
                                               "QZXQZ", b.lines_text.string()};
  for (int i = 0; i < kRounds; ++i) {
    not_found.values.push_back(b.find_ms('F', "qzxqz", "Not Found", cpu));
    rg.values.push_back(b.process_ms(rg_command));
    nf_ratio.values.push_back(not_found.values.back() / rg.values.back());
  }
  print_figure("File Find! qzxqz, Enter to \"Not Found\", 1 CPU", not_found, &rg, &nf_ratio);
  std::printf("  peer: rg -c -i -j1 -F over the lines as text, pinned to the same CPU (%d), a whole process\n", cpu);

  Spread first_page, scan, fp_ratio;
  const std::vector<std::string> scan_command = {b.driver.string(), "count", b.files.lines.string(), "-", "8", "ZIP",
                                                 "selectn$upper(substr(l1,1,13))"};
  for (int i = 0; i < kRounds; ++i) {
    first_page.values.push_back(b.find_ms('F', "zip", "PageDown=Next Page", -1));
    scan.values.push_back(b.process_ms(scan_command));
    fp_ratio.values.push_back(first_page.values.back() / scan.values.back());
  }
  print_figure("File Find! zip, Enter to the first page", first_page, &scan, &fp_ratio);
  std::printf("  peer: bench_driver's raw scan (SET FILTER, COUNT) on 8 threads, a whole process\n");

  std::printf("After: %s.\n", bench::machine_load().c_str());
  fs::remove_all(b.dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 2) {
      std::fprintf(stderr, "usage: terminal_bench [LINES]\n");
      return 2;
    }
    return run(argc == 2 ? std::stoull(argv[1]) : 25000000ull);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal_bench: %s\n", e.what());
    return 1;
  }
}
