// File Find! over the real names of disks read with their folders, as a
// user meets it: the built vellix on a pseudo-terminal of its own (see
// pty_terminal.h), on a catalogue made afresh in
// $TMPDIR/vellix-real-names-bench-PID and removed at the end:
//
//   real_names_bench [LINES [FOLDERS [DISKS]]]   (1,000,000 lines in 50,000 folders on 20 disks)
//
// The catalogue (tree_catalogue.h) holds the file lines, folder lines among
// them, and the entry table beside them; the peer's input is the real name
// of every line (a folder line's path) as text, a line each. Both are
// written 1 MiB at a time, flushed, dropped from the page cache and read
// once before anything is timed.
//
//   File Find! of a text found nowhere, Enter to "Not Found", the program
//     pinned to one CPU, beside rg -c -i -j1 -F over the names as text
//     pinned to the same CPU (target: at most 1.5x), and beside rg over
//     the names and the file lines as text (L1, a line each): all that
//     File Find! searches
//   the same with the program on every core it takes (up to 8), beside
//     the same rg on one
//   File Find! of a word one real name in twelve holds, Enter to the first page,
//     pinned, beside rg counting the same word on the same CPU
// A B A B in pairs; medians with their range, and the range of the pair
// ratios; the machine's load before and after.
#include <sys/wait.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_report.h"
#include "bench_times.h"
#include "fair_inputs.h"
#include "peer_processes.h"
#include "pty_terminal.h"
#include "tree_catalogue.h"
#include "core/program_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 9;
using bench::Spread;

double process_ms(const std::vector<std::string>& command) {
  const auto start = bench::TerminalClock::now();
  const bench::ProcessRun r = bench::run_process(command, "/dev/null", false);
  if (r.status != 0 && !(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1))
    throw std::runtime_error(command[0] + " failed");
  return bench::ms_between(start, bench::TerminalClock::now());
}

struct Pairs {
  Spread ours, peer, ratio;
  void add(double a, double b) {
    ours.values.push_back(a);
    peer.values.push_back(b);
    ratio.values.push_back(a / b);
  }
};

int run(uint64_t lines, uint32_t folders, uint32_t disks) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const fs::path dir = bench::fresh_work_dir("real-names-bench");
  const fs::path built = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path vellix = built.parent_path() / "vellix";
  const std::string load_before = bench::machine_load();
  fs::create_directories(dir / "C");
  core::write_program_files(dir);
  testing_support::write_file(dir / "platform.cfg", "C = " + (dir / "C").string() + "\n");
  const fs::path names = dir / "names.txt";
  const bench::GeneratedTree tree = bench::generate_tree_catalog(dir / "C", "DISKS", disks, folders, lines, names);
  const fs::path lines_text = dir / "lines.txt";
  bench::write_lines_text(tree.lines, lines_text);
  bench::point_settings(dir, disks);
  for (const fs::path& f : {tree.disks, tree.disks_index, tree.lines, tree.lines_index, tree.entries,
                            tree.entries_index, names, lines_text})
    bench::recache(f);
  std::printf("%llu file lines (%llu folder lines) of %u disks, %llu entry records, in %s: %llu MB of file lines,\n"
              "%llu MB of entries; the names as text %llu MB. All written in 1 MiB writes, flushed, dropped from the\n"
              "page cache and read once. Before: %s.\n",
              static_cast<unsigned long long>(tree.line_count), static_cast<unsigned long long>(tree.folders), disks,
              static_cast<unsigned long long>(tree.entry_records), dir.c_str(),
              static_cast<unsigned long long>(fs::file_size(tree.lines) >> 20),
              static_cast<unsigned long long>(fs::file_size(tree.entries) >> 20),
              static_cast<unsigned long long>(fs::file_size(names) >> 20), load_before.c_str());

  const int cpu = static_cast<int>(std::thread::hardware_concurrency()) - 1;
  const std::string on_cpu = std::to_string(cpu);
  auto rg = [&](const char* text) {
    return std::vector<std::string>{"taskset", "-c", on_cpu, "rg", "-c", "-i", "-j1", "-F", text, names.string()};
  };
  // Everything File Find! searches: the file lines too.
  std::vector<std::string> rg_all = rg("QZXQZ");
  rg_all.push_back(lines_text.string());

  Pairs pinned, every_core, word, all_text;
  for (int i = 0; i < kRounds; ++i) {
    pinned.add(bench::find_ms(vellix, dir, 'F', "qzxqz", "Not Found", cpu), process_ms(rg("QZXQZ")));
    all_text.add(pinned.ours.values.back(), process_ms(rg_all));
    every_core.add(bench::find_ms(vellix, dir, 'F', "qzxqz", "Not Found", -1), process_ms(rg("QZXQZ")));
    word.add(bench::find_ms(vellix, dir, 'F', "encore", "PageDown=Next Page", cpu), process_ms(rg("ENCORE")));
  }
  bench::print_figure("File Find! qzxqz, Enter to \"Not Found\", 1 CPU", pinned.ours, &pinned.peer, &pinned.ratio,
                      "<= 1.5x", pinned.ratio.median() <= 1.5);
  bench::print_figure("  beside rg over the file lines as text as well", all_text.ours, &all_text.peer, &all_text.ratio);
  bench::print_figure("  the same on every core (up to 8)", every_core.ours, &every_core.peer, &every_core.ratio);
  bench::print_figure("File Find! encore, Enter to the first page, 1 CPU", word.ours, &word.peer, &word.ratio);
  std::printf("  peer: rg -c -i -j1 -F over the real names and folders' paths as text, pinned to CPU %d, a whole\n"
              "  process; ours scans the file lines for the 8.3 names as well as the entry table\n",
              cpu);

  // What the entry table adds: the same catalogue with its entry table
  // put aside (the program makes an empty one at its start), the file
  // lines alone scanned, beside the same rg.
  const fs::path aside = dir / "aside";
  fs::create_directories(aside);
  for (const fs::path& f : {tree.entries, tree.entries_index}) fs::rename(f, aside / f.filename());
  Pairs lines_only;
  for (int i = 0; i < kRounds; ++i)
    lines_only.add(bench::find_ms(vellix, dir, 'F', "qzxqz", "Not Found", cpu), process_ms(rg("QZXQZ")));
  bench::print_figure("  the same without entries (the file lines alone)", lines_only.ours, &lines_only.peer,
                      &lines_only.ratio);
  std::printf("After: %s.\n", bench::machine_load().c_str());
  fs::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc > 4) {
      std::fprintf(stderr, "usage: real_names_bench [LINES [FOLDERS [DISKS]]]\n");
      return 2;
    }
    return run(argc > 1 ? std::stoull(argv[1]) : 1000000ull,
               argc > 2 ? static_cast<uint32_t>(std::stoul(argv[2])) : 50000u,
               argc > 3 ? static_cast<uint32_t>(std::stoul(argv[3])) : 20u);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "real_names_bench: %s\n", e.what());
    return 1;
  }
}
