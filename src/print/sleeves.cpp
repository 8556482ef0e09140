/*
 * Prints sleeves for the chosen disks in one job: codes are read once, each disk's lines are built
 * whole before print_lines writes them, and end_run follows the last disk.
 */
#include "print/sleeves.h"

#include "print/label_run.h"
#include "print/print_job.h"
#include "print/sleeve_lines.h"

namespace print {

namespace {

void sleeve_run(core::State& st, SleeveKind kind) {
  const LabelCodes codes = label_codes(st);
  PrintJob job(st);
  for_each_chosen_disk(st, [&](const DiskText& disk, const std::vector<std::string>& lines) {
    return print_lines(job, disk_sleeves(kind, codes, disk, lines));
  });
  end_run(job);
}

}  // namespace

void DSLEV(core::State& st) { sleeve_run(st, SleeveKind::Komplete); }

void FSLEV(core::State& st) { sleeve_run(st, SleeveKind::FileNames); }

}  // namespace print
