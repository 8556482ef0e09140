/*
 * Prints a closing table of fixed-width text and reads the machine's load from /proc/loadavg. The
 * header and both kinds of row repeat the same column widths, so a width changed in one format
 * must be changed in the others. A row whose figures cannot give a ratio is printed early as not
 * measured; the rest get a ratio and, when the target has a goal, a verdict.
 */
#include "bench_report.h"

#include <cstdio>
#include <sstream>
#include <thread>

#include "support/test_support.h"

namespace bench {

std::string machine_load() {
  std::istringstream in(testing_support::read_file("/proc/loadavg"));
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return "load average " + one + " " + five + " " + fifteen + " on " +
         std::to_string(std::thread::hardware_concurrency()) + " cores";
}

void print_header(std::string_view first_column) {
  std::printf("\n%-50.*s %12s %12s %9s %9s\n", static_cast<int>(first_column.size()), first_column.data(), "ours",
              "peer", "ratio", "target");
}

void print_row(std::string_view figure, double ours, double peer, std::string_view unit, Target target) {
  const int w = static_cast<int>(figure.size());
  char o[32], p[32], r[32] = "-", t[32] = "", verdict[16] = "";
  const int u = static_cast<int>(unit.size());
  std::snprintf(o, sizeof o, "%.3f %.*s", ours, u, unit.data());
  std::snprintf(p, sizeof p, "%.3f %.*s", peer, u, unit.data());
  // Either figure may become the divisor, so zero is refused too. Only a negative, the collector's
  // mark for no time, is shown as a dash.
  if (ours <= 0 || peer <= 0) {
    std::printf("%-50.*s %12s %12s %9s %9s  not measured\n", w, figure.data(), ours < 0 ? "-" : o, peer < 0 ? "-" : p,
                "-", "");
    return;
  }
  const double ratio = target.faster_is_higher ? peer / ours : ours / peer;
  if (ratio < 0.1)
    std::snprintf(r, sizeof r, "%.3f%%", ratio * 100);
  else
    std::snprintf(r, sizeof r, "%.2fx", ratio);
  if (target.goal != Goal::None) {
    const char* sign = target.goal == Goal::AtMost ? "<=" : target.goal == Goal::AtLeast ? ">=" : "<";
    if (target.ratio < 0.1)
      std::snprintf(t, sizeof t, "%s %g%%", sign, target.ratio * 100);
    else
      std::snprintf(t, sizeof t, "%s %gx", sign, target.ratio);
    // The unrounded ratio is compared: 1.004 against AtMost 1 prints as 1.00x and is still NOT
    // MET.
    const bool met = target.goal == Goal::AtMost    ? ratio <= target.ratio
                     : target.goal == Goal::AtLeast ? ratio >= target.ratio
                                                    : ratio < target.ratio;
    std::snprintf(verdict, sizeof verdict, "%s", met ? "met" : "NOT MET");
  }
  std::printf("%-50.*s %12s %12s %9s %9s  %s\n", w, figure.data(), o, p, r, t, verdict);
}

}  // namespace bench
