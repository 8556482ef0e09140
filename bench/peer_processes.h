// Whole processes for the benchmarks: a program started with LC_ALL=C
// (the peers and this program's own child modes), waited for, its
// standard output into a file; and its peak memory, measured in a fresh
// process so that it is the program's own.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
  int status = -1;  // as waitpid gives it
  std::string out;  // the standard output, trailing line ends and blanks off (when asked for)
  long max_rss_kb = 0;
};

// Runs `args` (argv[0] looked up in PATH) with LC_ALL=C,
// PATH=/usr/bin:/bin and the `environment` given ("NAME=value"), its
// standard output into `out`; that output is read back into
// ProcessRun::out only when `read_output` (a peer whose output is the work
// itself is not timed reading it).
ProcessRun run_process(const std::vector<std::string>& args, const std::filesystem::path& out,
                       bool read_output = true, const std::vector<std::string>& environment = {});

// The body of a benchmark program's "--rss-of COMMAND..." mode: forks and
// execs the command, waits, prints its max RSS in kB as the last line and
// exits with its status. Each benchmark's main hands that mode here.
int rss_child(char** argv);

// The max RSS in kB of `command`, run through this program's own
// "--rss-of" mode (a process spawned straight from a benchmark would
// inherit the benchmark's high-water mark); -1 when it failed.
long peak_rss_kb(std::vector<std::string> command, const std::filesystem::path& out,
                 const std::vector<std::string>& environment = {});

}  // namespace bench
