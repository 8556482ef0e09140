// The real time per iteration of each benchmark of a run, kept for the
// table of ratios a benchmark program prints at its end: the median when
// the benchmark was repeated, else its one run. Everything is still shown
// on the console as usual.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// Real time in milliseconds, the median of five repetitions: one slow
// round on a busy machine must not decide a figure. For BENCHMARK(...)->Apply.
inline void timed(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

class TimesCollector : public benchmark::ConsoleReporter {
 public:
  // Plain text: the table goes to logs as often as to a terminal.
  TimesCollector() : ConsoleReporter(OO_Tabular) {}

  // Milliseconds, by function name ("BM_ReadDisk").
  std::map<std::string, double> ms;

  // -1 for a benchmark that did not run or failed.
  double operator()(const std::string& name) const {
    auto it = ms.find(name);
    return it == ms.end() ? -1.0 : it->second;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      const std::string& name = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration && medians_.count(name)) continue;
      if (r.run_type == Run::RT_Aggregate) medians_.insert(name);
      ms[name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  std::set<std::string> medians_;
};

// A directory of the run's own, $TMPDIR/vellix-NAME-PID, made empty.
inline std::filesystem::path fresh_work_dir(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vellix-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A benchmark program's run: `prepare` (giving the work directory it
// made), the benchmarks the command line names timed into a collector,
// `report` with their times, then the work directory removed. 1 for an
// argument the benchmark library does not know.
inline int run_benchmarks(int argc, char** argv, const std::function<std::filesystem::path()>& prepare,
                          const std::function<void(const TimesCollector&)>& report) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::filesystem::path work_dir = prepare();
  TimesCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  report(collector);
  benchmark::Shutdown();
  std::filesystem::remove_all(work_dir);
  return 0;
}

}  // namespace bench
