#include "core/catalog_change.h"

#include <unistd.h>

#include <algorithm>

#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/drives.h"
#include "xbase/errors.h"

namespace core {

namespace {

// The settings record belongs to every change: it counts the disks.
xbase::WorkArea& settings_area(State& st) {
  xbase::WorkArea& settings = st.ws.area(Area::Settings);
  if (!settings.is_open()) {
    const Area current = current_area(st);
    open_settings(st);
    select_area(st, current);
  }
  return settings;
}

// A file as the user names it: its drive letter and name when it lies in
// a drive's directory, its bare name in the program directory.
std::string dos_name_of(State& st, const std::filesystem::path& file) {
  const std::filesystem::path dir = file.parent_path();
  std::error_code ec;
  if (st.drives) {
    for (char letter : st.drives->letters()) {
      try {
        if (std::filesystem::equivalent(st.drives->root(letter), dir, ec))
          return std::string(1, letter) + ":" + file.filename().string();
      } catch (const platform::DriveError&) {
        // A drive not ready holds no table of the change.
      }
    }
  }
  return file.filename().string();
}

// What the recovery of a damaged journal could not put right, in the
// message window: a note for each table or run of records, or one saying
// that nothing was lost.
void tell_recovery(State& st, const xbase::Journal::Recovery& done) {
  if (!done.damaged) return;
  using Outcome = xbase::Journal::Recovery::Outcome;
  const std::string kept = done.kept_as.filename().string();
  if (done.not_put_right.empty()) {
    repair_note(st,
                std::string("The Change Journal Was Damaged: The Change Was ") +
                    (done.outcome == Outcome::Finished ? "Finished" : "Undone"),
                "{Nothing Was Lost; The Journal Is Kept As " + kept + "}");
    return;
  }
  const std::string why = done.outcome == Outcome::NothingApplied
                              ? "{The Change Journal Was Damaged: Nothing Applied, Kept As " + kept + "}"
                              : "{The Change Journal Was Damaged; It Is Kept As " + kept + "}";
  for (const xbase::Journal::Recovery::Loss& loss : done.not_put_right) {
    if (loss.table.empty()) {
      repair_note(st, "A Table Of The Change Could Not Be Put Right", why);
      continue;
    }
    const std::string dos = dos_name_of(st, loss.table);
    repair_note(st,
                loss.first == 0 ? dos + " Could Not Be Put Right"
                                : "Records " + std::to_string(loss.first) + "-" + std::to_string(loss.last) + " Of " +
                                      dos + " Could Not Be Put Right",
                why);
  }
}

}  // namespace

std::unique_ptr<platform::FileLock> lock_changes(State& st) {
  return std::make_unique<platform::FileLock>(resolve(st, kChangeLock), platform::FileLock::Kind::ExclusiveWaiting);
}

CatalogChange::CatalogChange(State& st) : st_(st), lock_(lock_changes(st)), journal_(resolve(st, kChangeJournal)) {
  journal_.enlist(st.ws.area(Area::FileLines));
  journal_.enlist(st.ws.area(Area::Disks));
  journal_.enlist(settings_area(st));
  // The entry table is in step with the file lines: whatever changes them
  // changes it in the same change.
  if (entries_open(st)) journal_.enlist(st.ws.area(Area::Entries));
}

void CatalogChange::store_counters(long fill, long used) {
  const Area current = current_area(st_);
  store_setting(st_, SettingField::DiskCount, fill);
  store_setting(st_, SettingField::NumberingMark, used);
  select_area(st_, current);
  counters_ = true;
  fill_ = fill;
  used_ = used;
}

void CatalogChange::commit() {
  journal_.commit();
  if (!counters_) return;
  st_.FILL = fill_;
  st_.USED = used_;
}

void CatalogChange::enlist(Area area) { journal_.enlist(st_.ws.area(area)); }

void CatalogChange::replace_at_commit(Area area, const std::filesystem::path& replacement) {
  journal_.replace_at_commit(st_.ws.area(area), replacement);
}

void recover_catalog_change(State& st) {
  const std::unique_ptr<platform::FileLock> lock = lock_changes(st);
  try {
    tell_recovery(st, xbase::Journal::recover(resolve(st, kChangeJournal)));
    st.journal_waits = false;
    st.journal_room_wanted = 0;
  } catch (const xbase::NoRoomError& full) {
    // What needs no room is put right already (the tables cut back, the
    // images written back); what needs it waits, and the catalogue is
    // read as it stands meanwhile.
    st.journal_waits = true;
    st.journal_room_wanted = std::max<uint64_t>(full.shortfall(), 1);
  } catch (const xbase::Error& e) {
    // A table of the change on a medium that has become read-only since:
    // the journal stays for a later try, and the catalogue is only read.
    const std::filesystem::path file = e.name();
    if (file.empty() || (::access(file.parent_path().c_str(), W_OK) == 0 && ::access(file.c_str(), W_OK) == 0)) throw;
    st.journal_waits = true;
  }
}

}  // namespace core
