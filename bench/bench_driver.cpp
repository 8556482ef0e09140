// The benchmarks' driver: one job of the engine in a process of its own,
// so that it is timed the way its peers (rg, grep, sort) are, from start
// to end of a whole process. A small program: it links the engine alone.
//
//   bench_driver count TABLE INDEX THREADS SEARCH FILTER
//       opens the table, with its index as the program opens the file
//       lines (the index walked whole and checked, as at the program's
//       start) or alone when INDEX is "-" (the scan reads no index),
//       SELECTN = SEARCH, SET FILTER TO FILTER, COUNT on at most THREADS
//       threads; prints the count
//   bench_driver index TABLE TARGET
//       INDEX ON COUNT TO TARGET
//   bench_driver idle
//       nothing: what the program itself takes
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "xbase/workspace.h"

namespace {

constexpr int kFileLines = 2;  // the file-line table's work area

int count_job(char** argv) {
  const xbase::Value search = xbase::Value::text(argv[3]);
  xbase::Workspace ws([&](std::string_view name) { return name == "SELECTN" ? &search : nullptr; });
  ws.set_scan_threads(static_cast<unsigned>(std::stoul(argv[2])));
  xbase::WorkArea& a = ws.area(kFileLines);
  if (std::strcmp(argv[1], "-") == 0)
    a.use(argv[0]);
  else
    a.use(argv[0], {xbase::IndexFile(argv[1])});
  a.set_filter(argv[4]);
  std::printf("%u\n", a.count());
  return 0;
}

int index_job(char** argv) {
  xbase::Workspace ws;
  xbase::WorkArea& a = ws.area(kFileLines);
  a.use(argv[0]);
  a.index_on("COUNT", argv[1]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 7 && std::strcmp(argv[1], "count") == 0) return count_job(argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "index") == 0) return index_job(argv + 2);
    if (argc == 2 && std::strcmp(argv[1], "idle") == 0) return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_driver: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "usage: bench_driver count TABLE INDEX THREADS SEARCH FILTER | index TABLE TARGET | idle\n");
  return 2;
}
