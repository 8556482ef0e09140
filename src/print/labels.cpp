/*
 * Turns PR into a label kind, prints alignment samples while the user asks for them, each in a job
 * of its own, and then prints all chosen disks in one further job. LBLS hands the
 * title-and-remarks kinds to QLBL, which reads PR and the codes again and opens its own job, so
 * that branch has to come before LBLS makes a PrintJob. Esc during a run ends the walk over the
 * disks but not the function: end_run still follows.
 */
#include "print/labels.h"

#include <string>

#include "core/question.h"
#include "core/state.h"
#include "print/label_lines.h"
#include "print/label_run.h"
#include "print/print_job.h"

namespace print {

namespace {

std::optional<LabelKind> kind_of(const core::State& st) {
  return st.PR.is_number() ? label_kind(static_cast<int>(st.PR.number())) : std::nullopt;
}

// The alignment question until it is answered with anything but Y; false
// for Esc.
bool alignment_test(core::State& st, int kind, const LabelCodes& codes) {
  // Kept outside the loop, so the question after a sample starts from the yes just given.
  std::string answer = "Y";
  for (;;) {
    if (!core::ask(st, "Test Printer Alignment?", answer, 2)) return false;
    if (!core::is_yes(answer)) return true;
    // The sample goes to the printer alone, a job of its own.
    PrintJob job(st);
    print_lines(job, alignment_sample(kind, codes));
    job.finish();
  }
}

}  // namespace

void LBLS(core::State& st) {
  const std::optional<LabelKind> kind = kind_of(st);
  if (!kind) return;
  const LabelCodes codes = label_codes(st);
  if (!alignment_test(st, static_cast<int>(st.PR.number()), codes)) return;
  if (kind->content == LabelContent::Quik) {
    QLBL(st);
    return;
  }
  PrintJob job(st);
  for_each_chosen_disk(st, [&](const DiskText& disk, const std::vector<std::string>& lines) {
    return print_lines(job, disk_labels(*kind, codes, disk, lines));
  });
  end_run(job);
}

void QLBL(core::State& st) {
  const std::optional<LabelKind> kind = kind_of(st);
  if (!kind || kind->content != LabelContent::Quik) return;
  const LabelCodes codes = label_codes(st);
  PrintJob job(st);
  for_each_chosen_disk(st, [&](const DiskText& disk, const std::vector<std::string>&) {
    return print_lines(job, quik_label(kind->size, codes, disk));
  });
  end_run(job);
}

}  // namespace print
