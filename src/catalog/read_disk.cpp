#include "catalog/read_disk.h"

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/describe_files.h"
#include "catalog/disk_listing.h"
#include "catalog/disk_store.h"
#include "catalog/listing_entries.h"
#include "catalog/listing_files.h"
#include "catalog/space_summary.h"
#include "core/boxes.h"
#include "core/catalog_counters.h"
#include "core/catalog_names.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/form.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/numbering.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"
#include "platform/line_output.h"

namespace catalog {

namespace {

// The supplemental information form; false when it was left with Esc.
// `number_typed`: the disk number is a field (manual numbering, or no
// automatic number left), otherwise it is only shown.
bool supplemental_form(core::State& st, core::DiskValues& s, bool number_typed) {
  core::box(st, 8, 3, 16, 76);
  for (int row = 9; row <= 15; ++row) core::blank(st, row, 4, 72);
  core::shadow(st, 8, 3, 16, 76, core::shade::Medium);
  core::say_centred(st, 8, "} Supplemental Information {");
  core::Form form(st);
  form.show_insert_indicator(true);
  if (number_typed)
    form.say_get(10, 6, "Vosk #:", s.number);
  else
    core::say(st, 10, 6, "Vosk #: " + s.number);
  form.say_get(10, 24, " Vosk Title:", s.title);
  form.say_get(10, 64, "Code:", s.code);
  core::say(st, 11, 24, std::string(27, ' ') + "^");
  core::say_centred(st, 12, "Remarks");
  form.get(13, 8, s.remark);
  form.get(14, 8, s.second_remark);
  core::say(st, 15, 8, std::string(39, ' ') + "^" + std::string(11, ' ') + "^");
  return form.read() != platform::key::Esc;
}

StagedRecord kind_record(core::RecordKind kind, std::string_view text) {
  StagedRecord r;
  r.kind = kind;
  r.text = fit(text, core::kStagingLineWidth);
  return r;
}

// The disk record's values and the lines to store (with their entries,
// which point into `entries`), gathered from the staged records in table
// order.
DiskToStore gather(std::vector<StagedRecord>& staged, const platform::CapturedEntries& entries) {
  DiskToStore disk;
  for (StagedRecord& r : staged) {
    if (r.deleted) continue;
    switch (r.kind) {
      case core::RecordKind::Title:
        disk.number = r.number;
        disk.count = r.count;
        disk.title = columns(r.text, 1, core::kTitleWidth);
        break;
      case core::RecordKind::Code: disk.code = columns(r.text, 1, core::kCodeWidth); break;
      case core::RecordKind::Remark: disk.remark = columns(r.text, 1, core::kRemarkWidth); break;
      case core::RecordKind::SecondRemark: disk.second_remark = columns(r.text, 1, core::kRemarkWidth); break;
      case core::RecordKind::FreeBytes:
        r.text = fit(without_commas(r.text), core::kStagingLineWidth);
        disk.free_bytes = free_bytes(r.text);
        break;
      case core::RecordKind::SpaceSummary: disk.space_summary = space_summary(r.text); break;
      case core::RecordKind::FileLine:
      case core::RecordKind::None: break;
    }
  }
  LinesToStore lines = lines_to_store(staged, entries, disk.count);
  disk.lines = std::move(lines.lines);  // the entries' views stay with the moved strings' bytes
  disk.entries = std::move(lines.entries);
  return disk;
}

void ask_another(core::State& st) {
  // When ask returns false the answer becomes N, whatever the field held.
  std::string answer = fit(st.ANS, 1);
  st.ANS = core::ask(st, "Another?", answer, 2) ? answer : "N";
}

}  // namespace

bool ADD(core::State& st) {
  const platform::Screen::Saved screen_before = st.con.screen().save();
  core::WORK(st);
  core::select_area(st, core::Area::Work);

  DiskListing listing = list_disk(st, ReadKind::First);
  if (listing.outcome == ListingOutcome::Stopped) {
    // As Esc on the supplemental form: nothing stored, "Another?" asked.
    remove_listing_files(st);
    core::select_area(st, core::Area::Disks);
    st.con.screen().restore(screen_before);
    ask_another(st);
    return false;
  }
  if (listing.outcome == ListingOutcome::ShellFailed) {
    core::select_area(st, core::Area::Disks);
    return false;
  }
  if (listing.outcome == ListingOutcome::NoFiles) {
    core::message_window(st, "No Files To Catalog!", "{Vosk Had No Files}");
    core::cursor_to_wait_row(st);
    st.out->line(core::kPressAnyKey);
    core::inkey_wait(st);
    remove_listing_files(st);
    core::select_area(st, core::Area::Disks);
    return false;
  }
  std::vector<StagedRecord>& staged = listing.staged;
  StagedRecord& volume = staged[1];

  // COUNT must never repeat. The mark is saved by the caller after the read,
  // so a run that was stopped in between leaves it below the numbers in use:
  // manual numbering starts above both.
  const std::vector<long> counts = core::disk_table_counts(st).counts;
  // Nor may it be one that lines of a disk removed without them still hold.
  const core::HeldByLines lines_hold = [&](long count) { return core::lines_hold_count(st, count); };
  core::NewNumber number;
  bool number_typed = st.AUDO != 1;
  if (st.AUDO == 1) {
    number = core::automatic_number(counts, st.USED, lines_hold);
    st.USED = number.used;
    volume.number = number.tnum;
    // The disk number shown must be the one stored: one that does not fit
    // the field is not given, the user types it instead.
    if (number.typed) {
      core::message_and_wait(st, "Every Vosk Number From 1 To 9999 Is In Use", "{Type The Number Of This Vosk}");
      number_typed = true;
    }
  }

  core::DiskValues s{.number = volume.number,
                     .title = columns(volume.text, 1, core::kTitleWidth),
                     .code = std::string(core::kCodeWidth, ' '),
                     .remark = std::string(core::kRemarkWidth, ' '),
                     .second_remark = std::string(core::kRemarkWidth, ' ')};
  bool added = false;
  if (supplemental_form(st, s, number_typed)) {
    volume.text = fit(s.title, core::kStagingLineWidth);
    staged.push_back(kind_record(core::RecordKind::Code, s.code));
    staged.push_back(kind_record(core::RecordKind::Remark, s.remark));
    staged.push_back(kind_record(core::RecordKind::SecondRemark, s.second_remark));
    if (st.AUDO != 1) {
      long highest = counts.empty() ? 0 : counts.back();
      number = core::manual_number(std::max(st.USED, highest), lines_hold);
      st.USED = number.used;
    }
    for (StagedRecord& r : staged) {
      r.number = fit(s.number, core::kDiskNumberWidth);
      r.count = number.count;
    }

    st.con.screen().restore(screen_before);
    std::string describe = "Y";
    if (core::ask(st, "Add Descriptions Now?", describe, 2) && core::is_yes(describe)) {
      core::WORK(st);
      auto text_of = [&](core::RecordKind kind, size_t width) {
        const StagedRecord* r = first_of(staged, kind);
        return r ? columns(r->text, 1, width) : std::string(width, ' ');
      };
      const core::DiskValues values{.number = staged[1].number,
                                    .title = text_of(core::RecordKind::Title, core::kTitleWidth),
                                    .code = text_of(core::RecordKind::Code, core::kCodeWidth),
                                    .remark = text_of(core::RecordKind::Remark, core::kRemarkWidth),
                                    .second_remark = text_of(core::RecordKind::SecondRemark, core::kRemarkWidth)};
      UPD(st, staged, values, screen_before, &listing.entries);
      core::WORK(st);
    }
    const DiskToStore disk = gather(staged, listing.entries);
    // The staged records have given all they hold: their memory goes before
    // the store needs its own (half a million lines are a hundred MB).
    std::vector<StagedRecord>().swap(staged);
    store_disk(st, disk);
    added = true;
  }

  remove_listing_files(st);
  core::open_catalog_tables(st);
  core::select_area(st, core::Area::Disks);
  st.con.screen().restore(screen_before);
  ask_another(st);
  return added;
}

}  // namespace catalog
