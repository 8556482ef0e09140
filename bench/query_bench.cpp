// The command line's queries as a script runs them, each a whole process
// started afresh, beside a whole-process peer doing the same work on the
// same bytes, in alternating pairs (A B A B ...), median and range:
//
//   vellix --version; vellix list of an   beside  rg --version: what a start costs
//   empty catalogue                                 before any work
//   vellix find --file TEXT --threads 1   beside  rg -c -i -j1 -F TEXT over the
//                                                  same file lines as text
//   vellix find --file TEXT (every core)  beside  the same rg
//   the same find on a catalogue of disks  beside  rg over the real names and the
//   read with their folders (the entry             folders' paths as text; and over
//   table beside the file lines)                   those and the file lines as text
//   vellix export --format csv DIR        beside  cat of the files it wrote, joined
//                                                  into one, into a file; and dd
//                                                  bs=1M of them (a copy through
//                                                  a process's memory, as ours is)
//
// on a generated catalogue of 20,000 disks x 50 lines (1,000,000 file
// lines) named by the program directory's settings; and the peak memory
// (max RSS) of find and export at 250,000, 1,000,000 and 4,000,000 lines,
// which must not grow with the catalogue.
//
// Inputs alike (fair_inputs.h): the table is written by the engine and
// the lines as text 1 MiB at a time; both are flushed, dropped from the
// page cache and read once before anything is timed. Each export run starts with the files of
// the run before removed and the file system synced, untimed; so does each
// cat and dd. Neither side flushes what it writes. Ours converts on one
// thread, as cat and dd copy on one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "bench_report.h"
#include "bench_times.h"
#include "catalog_generator.h"
#include "tree_catalogue.h"
#include "fair_inputs.h"
#include "core/program_files.h"
#include "peer_processes.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDisks = 20000, kLinesPerDisk = 50;
constexpr uint32_t kTreeDisks = 20, kTreeFolders = 50000;  // of the catalogue with entries
constexpr int kPairs = 9;
constexpr double kStartTarget = 1.0;   // times rg --version
constexpr double kFindTarget = 1.0;    // times rg
constexpr double kExportTarget = 2.0;  // times cat

struct Text {
  const char* what;
  const char* text;
};
// From the generated catalogue: no name holds the first, 74 names the
// second, about one in ten the third.
constexpr Text kTexts[] = {{"nothing", "QXJ"}, {"74 lines", "RAMON.TXT"}, {"10 %", ".TXT"}};

struct Setup {
  fs::path dir, home, data, lines_text, out;
  std::vector<std::string> environment;  // VELLIX_HOME
};

// A program directory whose settings name the catalogue CATALOG on drive C.
void make_program_dir(const fs::path& home, uint32_t disks) {
  const fs::path data = home / "drives" / "C";
  fs::create_directories(data);
  core::write_program_files(home);
  testing_support::write_file(home / "platform.cfg", "C = drives/C\n");
  xbase::DbfTable settings(home / "COLOUR.SET");
  std::string record(settings.record(1), settings.record_length());
  xbase::store_value(record.data(), *settings.field("DAT"), xbase::Value::text("C"));
  xbase::store_value(record.data(), *settings.field("FNAME"), xbase::Value::text("CATALOG"));
  settings.write_record(1, record.data());
  bench::generate_catalog(data, "CATALOG", disks, kLinesPerDisk);
}

Setup make_setup() {
  Setup s;
  s.dir = bench::fresh_work_dir("query-bench");
  s.home = s.dir / "home";
  s.data = s.home / "drives" / "C";
  s.out = s.dir / "out";
  s.lines_text = s.dir / "lines.txt";
  s.environment = {"VELLIX_HOME=" + s.home.string()};
  fs::create_directories(s.out);
  make_program_dir(s.home, kDisks);
  // The peer's input: L1 of every line, a text line each; every input
  // flushed, dropped from the page cache and read once (fair_inputs.h).
  bench::write_lines_text(s.data / "FATALOG.dat", s.lines_text);
  for (const char* table : {"FATALOG.dat", "CATALOG.dat"}) bench::recache(s.data / table);
  bench::recache(s.lines_text);
  return s;
}

double seconds_of(const std::vector<std::string>& args, const fs::path& out, const std::vector<std::string>& env) {
  const auto start = std::chrono::steady_clock::now();
  const bench::ProcessRun run = bench::run_process(args, out, false, env);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) > 1) {
    std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), run.status);
    std::exit(1);
  }
  return s;
}

// The rounds of a figure and its peer, one pair at a time.
struct Pairs {
  bench::Spread ours, peer, ratios;  // milliseconds; ours / peer of each pair
};

// A B A B ...: `before` (untimed) ahead of each run.
Pairs in_pairs(const std::function<double()>& ours, const std::function<double()>& peer,
               const std::function<void()>& before = {}) {
  Pairs p;
  for (int i = 0; i < kPairs; ++i) {
    if (before) before();
    p.ours.values.push_back(1000 * ours());
    if (before) before();
    p.peer.values.push_back(1000 * peer());
    p.ratios.values.push_back(p.ours.values.back() / p.peer.values.back());
  }
  return p;
}

void report(const std::string& figure, const Pairs& p, double target) {
  bench::print_row(figure, p.ours.median(), p.peer.median(), "ms",
                   target > 0 ? bench::Target{bench::Goal::AtMost, target} : bench::Target{});
  std::printf("    ours %.1f-%.1f ms, peer %.1f-%.1f ms; ratio of each pair %.2f-%.2fx (median %.2fx)\n", p.ours.low(),
              p.ours.high(), p.peer.low(), p.peer.high(), p.ratios.low(), p.ratios.high(), p.ratios.median());
}

fs::path vellix() { return fs::path(VELLIX_BINARY_DIR) / "vellix"; }

void remove_and_sync(const std::vector<fs::path>& files) {
  for (const fs::path& f : files) fs::remove(f);
  ::sync();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--rss-of") return bench::rss_child(argv + 2);
  std::printf("load before: %s\n", bench::machine_load().c_str());
  const Setup s = make_setup();
  const fs::path found = s.dir / "found.txt", counted = s.dir / "counted.txt";

  // The start: the program's own, and a query's on a catalogue that
  // holds nothing (its settings, locks, tables opened and read).
  const fs::path empty_home = s.dir / "home-empty";
  make_program_dir(empty_home, 0);
  const std::vector<std::string> empty_env = {"VELLIX_HOME=" + empty_home.string()};
  const std::vector<std::string> rg_version = {"rg", "--version"};
  const Pairs start_version = in_pairs([&] { return seconds_of({vellix().string(), "--version"}, found, {}); },
                                       [&] { return seconds_of(rg_version, counted, {}); });
  const Pairs start_list = in_pairs([&] { return seconds_of({vellix().string(), "list"}, found, empty_env); },
                                    [&] { return seconds_of(rg_version, counted, {}); });

  std::vector<std::pair<std::string, Pairs>> finds;
  for (const Text& t : kTexts) {
    const std::vector<std::string> ours = {vellix().string(), "find", "--file", t.text, "--threads", "1"};
    const std::vector<std::string> rg = {"rg", "-c", "-i", "-j1", "-F", t.text, s.lines_text.string()};
    finds.emplace_back(t.what, in_pairs([&] { return seconds_of(ours, found, s.environment); },
                                        [&] { return seconds_of(rg, counted, {}); }));
    const std::string lines = testing_support::read_file(found), count = testing_support::read_file(counted);
    std::printf("find --file %s: %ld lines found; rg counts %s", t.text,
                static_cast<long>(std::count(lines.begin(), lines.end(), '\n')), count.empty() ? "0\n" : count.c_str());
  }
  std::vector<std::pair<std::string, Pairs>> finds_all;
  for (const Text& t : kTexts) {
    const std::vector<std::string> ours = {vellix().string(), "find", "--file", t.text};
    const std::vector<std::string> rg = {"rg", "-c", "-i", "-j1", "-F", t.text, s.lines_text.string()};
    finds_all.emplace_back(t.what, in_pairs([&] { return seconds_of(ours, found, s.environment); },
                                            [&] { return seconds_of(rg, counted, {}); }));
  }

  // A catalogue of disks read with their folders: the real names and the
  // folders' paths in the entry table beside the file lines, which find
  // --file searches as well (tree_catalogue.h: no name, path or line
  // holds "QZX"; one name in twelve holds "encore"). Named by --catalog.
  const fs::path tree_dir = s.dir / "tree", names_text = s.dir / "names.txt", tree_lines = s.dir / "tree-lines.txt";
  fs::create_directories(tree_dir);
  const bench::GeneratedTree tree =
      bench::generate_tree_catalog(tree_dir, "DISKS", kTreeDisks, kTreeFolders, kDisks * kLinesPerDisk, names_text);
  bench::write_lines_text(tree.lines, tree_lines);
  for (const fs::path& f : {tree.disks, tree.lines, tree.entries, names_text, tree_lines}) bench::recache(f);
  struct TreeFind {
    std::string what;
    std::vector<std::string> ours, peer;
  };
  const std::string catalog = "--catalog=" + tree.disks.string();
  auto rg_names = [&](const char* text) {
    return std::vector<std::string>{"rg", "-c", "-i", "-j1", "-F", text, names_text.string()};
  };
  std::vector<std::string> rg_all = rg_names("QZXQZ");
  rg_all.push_back(tree_lines.string());
  const TreeFind tree_finds[] = {
      {"nothing, 1 thread (rg over the names)", {vellix().string(), "find", "--file", "QZXQZ", "--threads", "1", catalog},
       rg_names("QZXQZ")},
      {"nothing, 1 thread (rg over names and lines)",
       {vellix().string(), "find", "--file", "QZXQZ", "--threads", "1", catalog},
       rg_all},
      {"nothing, every core (rg -j1 over the names)", {vellix().string(), "find", "--file", "QZXQZ", catalog},
       rg_names("QZXQZ")},
      {"encore, 1 thread (rg over the names)", {vellix().string(), "find", "--file", "encore", "--threads", "1", catalog},
       rg_names("ENCORE")},
  };
  std::vector<std::pair<std::string, Pairs>> with_entries;
  for (const TreeFind& t : tree_finds)
    with_entries.emplace_back(t.what, in_pairs([&] { return seconds_of(t.ours, found, {}); },
                                               [&] { return seconds_of(t.peer, counted, {}); }));
  const std::string encore = testing_support::read_file(found);
  std::printf("find --file encore with entries: %ld lines found; rg counts %s", static_cast<long>(std::count(encore.begin(), encore.end(), '\n')),
              testing_support::read_file(counted).c_str());
  fs::remove_all(tree_dir);

  // The export, and its own files as the peers' input.
  const std::vector<std::string> export_csv = {vellix().string(), "export", "--format", "csv", s.out.string()};
  const fs::path disks_csv = s.out / "disks.csv", lines_csv = s.out / "lines.csv";
  seconds_of(export_csv, found, s.environment);
  const fs::path peer_in = s.dir / "exported.csv", peer_out = s.dir / "copied.csv";
  {
    base::FileReplacement joined(peer_in);
    joined.write(testing_support::read_file(disks_csv) + testing_support::read_file(lines_csv));
    joined.commit();
  }
  bench::recache(peer_in);
  const uint64_t exported_bytes = fs::file_size(peer_in);
  const Pairs export_cat = in_pairs(
      [&] { return seconds_of(export_csv, found, s.environment); },
      [&] { return seconds_of({"cat", peer_in.string()}, peer_out, {}); },
      [&] { remove_and_sync({disks_csv, lines_csv, peer_out}); });
  const Pairs export_dd = in_pairs(
      [&] { return seconds_of(export_csv, found, s.environment); },
      [&] {
        return seconds_of({"dd", "if=" + peer_in.string(), "of=" + peer_out.string(), "bs=1M", "status=none"},
                          found, {});
      },
      [&] { remove_and_sync({disks_csv, lines_csv, peer_out}); });

  // Peak memory as the catalogue grows.
  struct Grown {
    uint32_t disks;
    long find_kb, export_kb;
  };
  std::vector<Grown> grown;
  for (uint32_t disks : {kDisks / 4, kDisks, kDisks * 4}) {
    const fs::path home = s.dir / ("home-" + std::to_string(disks));
    const fs::path out = s.dir / ("out-" + std::to_string(disks));
    fs::create_directories(out);
    make_program_dir(home, disks);
    const std::vector<std::string> env = {"VELLIX_HOME=" + home.string()};
    grown.push_back({disks, bench::peak_rss_kb({vellix().string(), "find", "--file", ".TXT"}, found, env),
                     bench::peak_rss_kb({vellix().string(), "export", "--format", "csv", out.string()}, found, env)});
    fs::remove_all(home);
    fs::remove_all(out);
  }

  std::printf("\nWhole processes, wall clock, %d pairs each (ours, then the peer), the inputs in the page cache;\n"
              "medians, with the range of each side and of the pair ratios below each row.\n"
              "rg reads the file lines as text (L1, a line each); ours reads the file-line table and its\n"
              "disk table, and writes each line found with its disk (rg writes a count).\n\n",
              kPairs);
  bench::print_header("query");
  report("vellix --version (rg --version)", start_version, kStartTarget);
  report("vellix list, an empty catalogue (rg --version)", start_list, kStartTarget);
  for (const auto& [what, pairs] : finds)
    report("find --file, 1 thread, " + what + " (rg -c -i -j1 -F)", pairs, kFindTarget);
  for (const auto& [what, pairs] : finds_all) report("find --file, every core, " + what + " (rg -j1)", pairs, 0);
  for (const auto& [what, pairs] : with_entries) report("find --file with entries, " + what, pairs, kFindTarget);
  report("export --format csv, " + std::to_string(exported_bytes >> 20) + " MiB (cat of the same bytes)",
         export_cat, kExportTarget);
  report("  the same (dd bs=1M: a copy through a process's memory)", export_dd, 0);
  std::printf("\nPeak memory (max RSS of a process of its own):\n");
  for (const Grown& g : grown)
    std::printf("  %9u lines: find --file .TXT %6.1f MB, export --format csv %6.1f MB\n", g.disks * kLinesPerDisk,
                g.find_kb / 1024.0, g.export_kb / 1024.0);
  std::printf("\nload after: %s\n", bench::machine_load().c_str());
  fs::remove_all(s.dir);
  return 0;
}
