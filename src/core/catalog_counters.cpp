/*
 * Works out the disk count and the numbering mark from the disk table and brings the settings
 * record and the globals FILL and USED into line with them. correct_counters asks
 * disk_table_counts, which opens the table for itself and either takes counts remembered for its
 * present state or reads it through and remembers the result. The other two functions work on
 * areas that are already open, and put back the record position or the current area they found.
 */
#include "core/catalog_counters.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "xbase/checked_files.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/progress.h"

namespace core {

namespace {

// What a count of the disk table found, kept with the table's identity
// (xbase/checked_files.h): a start that finds the table as it was left
// takes the counts from there instead of reading every disk record
// (126 MB at 500,000 disks).
constexpr const char* kCheck = "disks";
constexpr const char* kDisks = "disks";
constexpr const char* kMarked = "marked";
constexpr const char* kHighest = "highest";

std::optional<DiskTableCounts> remembered_counts(const std::filesystem::path& path, const xbase::FileIdentity& state,
                                                 uint32_t records) {
  const std::optional<xbase::CheckedFacts> facts = xbase::CheckedFiles::facts(path, kCheck, state);
  if (!facts) return std::nullopt;
  const std::optional<int64_t> disks = facts->get(kDisks), marked = facts->get(kMarked),
                               highest = facts->get(kHighest);
  // Counts the table could not hold are refused, which leads to a full read: with 10 records, a
  // remembered 11 disks gives nothing. The highest COUNT has no such bound, since it does not
  // depend on how many records there are.
  if (!disks || !marked || !highest || *disks < 0 || *disks > records || *marked < 0 || *marked > records)
    return std::nullopt;
  DiskTableCounts found;
  found.disks = static_cast<long>(*disks);
  found.marked = static_cast<long>(*marked);
  found.highest = static_cast<long>(*highest);
  return found;
}

void remember_counts(const std::filesystem::path& path, const xbase::FileIdentity& state,
                     const DiskTableCounts& found) {
  xbase::CheckedFacts facts;
  facts.set(kDisks, found.disks);
  facts.set(kMarked, found.marked);
  facts.set(kHighest, found.highest);
  xbase::CheckedFiles::remember(path, kCheck, state, facts);
}

}  // namespace

DiskTableCounts disk_table_counts(State& st, bool with_counts) {
  const std::string dos = on_drive(st.DD, st.SS);
  DiskTableCounts found;
  open_retrying(st, dos, [&] {
    // Cleared on each try, because a retried open runs this block again and would otherwise add to
    // the tallies of a pass that failed.
    found = {};
    const std::filesystem::path path = resolve(st, dos);
    xbase::DbfTable table(path);
    const DiskLayout layout(table);
    // Taken before any record is read, so the counts are remembered under the state the table had
    // when the reading began.
    const xbase::FileIdentity state = table.identity();
    if (!with_counts) {
      if (std::optional<DiskTableCounts> remembered = remembered_counts(path, state, table.record_count())) {
        found = *remembered;
        return;
      }
    }
    for (uint32_t r = 1; r <= table.record_count(); ++r) {
      xbase::progress();  // a long table answers signals and keeps the screen current
      const DiskRecord disk(layout, table.record(r));
      if (!disk.deleted()) ++found.disks;
      if (disk.mark() != " ") ++found.marked;
      const long number = disk.count();
      // The first record sets the value whatever it is, so COUNTs of -5 and -3 give -3 and not the
      // starting 0. Deleted records take part too.
      if (r == 1 || number > found.highest) found.highest = number;
      if (with_counts) found.counts.push_back(number);
    }
    remember_counts(path, state, found);
  });
  std::sort(found.counts.begin(), found.counts.end());
  return found;
}

DiskTableCounts correct_counters(State& st) {
  const DiskTableCounts found = disk_table_counts(st, false);
  const long highest = found.highest;
  const Area current = current_area(st);
  if (st.FILL != found.disks) {
    st.FILL = found.disks;
    store_setting(st, SettingField::DiskCount, st.FILL);
  }
  // With a highest COUNT of 40, a USED of 38 becomes 41; a USED of 50 stays, as the mark is never
  // lowered here.
  if (st.USED < highest) {
    st.USED = highest + 1;
    store_setting(st, SettingField::NumberingMark, st.USED);
  }
  select_area(st, current);
  return found;
}

bool lines_hold_count(State& st, long count) {
  xbase::WorkArea& lines = st.ws.area(Area::FileLines);
  const uint32_t was_at = lines.recno();
  lines.seek(xbase::Value::number(static_cast<double>(count)));
  // The COUNT found is compared as well, so landing on another disk's line does not pass for a
  // match.
  const bool held = !lines.eof() && FileLine(LineLayout(lines), lines.record()).count() == count;
  lines.go_to(was_at);
  return held;
}

void clear_selection_marks(State& st) {
  if (!catalog_writable(st)) return;
  const Area current = current_area(st);
  select_area(st, Area::Disks);
  st.ws.area(Area::Disks).replace_all(field_name(DiskField::Mark), xbase::Value::text(" "), "flag <> \" \"");
  select_area(st, current);
}

}  // namespace core
