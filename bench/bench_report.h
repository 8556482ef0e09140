// The closing table of a benchmark program: each figure beside its peer's,
// their ratio and its target; and the machine's load, which a shared
// machine's figures must be read with.
#pragma once
#include <string>
#include <string_view>

namespace bench {

// The 1, 5 and 15 minute load averages, and the cores, as one line.
std::string machine_load();

// A row of the closing table: our figure beside the peer's, the ratio
// ours / peer (peer / ours when `faster_is_higher`: how many times faster
// we are) and, when a target is given, whether it is met.
enum class Goal { None, AtMost, AtLeast, Below };
struct Target {
  Goal goal = Goal::None;
  double ratio = 0;
  bool faster_is_higher = false;
};
void print_header(std::string_view first_column);
void print_row(std::string_view figure, double ours, double peer, std::string_view unit, Target target = {});

}  // namespace bench
