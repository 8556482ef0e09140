/*
 * Lays the chunks' finds end to end by running totals, giving each chunk its source and target
 * places.
 */
#include "xbase/scan_join.h"

namespace xbase {

JoinPlan plan_join(const std::vector<ChunkFinds>& chunks, const ValueRun* runs) {
  JoinPlan plan;
  plan.record_pieces.resize(chunks.size());
  if (runs) plan.run_pieces.resize(chunks.size());
  double last_value = 0;  // of the last run so far
  for (size_t i = 0; i < chunks.size(); ++i) {
    const ChunkFinds& c = chunks[i];
    if (c.passed == 0) continue;
    const size_t at = c.first - 1;  // where the chunk wrote its finds
    plan.record_pieces[i] = {at, c.passed, plan.records, 0};
    if (runs) {
      // A chunk that opens with the value the previous non-empty one closed on drops its first
      // run: 3 runs and 2 join as 4.
      const bool goes_on = plan.runs > 0 && runs[at].value == last_value;
      plan.run_pieces[i] = {at + goes_on, c.runs - goes_on, plan.runs, plan.records};
      plan.runs += c.runs - goes_on;
      last_value = runs[at + c.runs - 1].value;
    }
    plan.records += c.passed;
  }
  return plan;
}

}  // namespace xbase
