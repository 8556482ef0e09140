/*
 * Puts the entry records in the order the file lines are about to take. The EntryRewrite
 * constructor reads the lines and keeps, for each disk with entries, their names, sort keys and
 * whether they stay. write() then walks the entry table, gathers each run of records with one
 * COUNT, pairs it with the stored lines and copies it out in key order. The object must be built
 * while the old line table is still in place, and write() must run before the commit of the change
 * it is given.
 */
#include "utils/entry_rewrite.h"

#include <algorithm>
#include <numeric>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "core/catalog_names.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/folder_lines.h"
#include "core/state.h"
#include "utils/deleted_records.h"
#include "xbase/dbf_table.h"
#include "xbase/work_area.h"

namespace utils {

// Counts folder lines as it goes, so it must be called once for each line, in record order. Lines
// before a disk's first folder line get 0,0,0,0,1; that folder line gets 0,0,0,1,0 and the lines
// after it 0,0,0,1,1.
std::string FolderGroups::key(long count, std::string_view line) {
  const bool heads = core::is_folder_line(line);
  uint32_t& folder = folders_[count];
  if (heads) ++folder;
  std::string key(kKeyLength, '\0');
  // Most significant byte first, so comparing bytes compares numbers: folder 258 is stored as
  // 0,0,1,2.
  for (int i = 0; i < 4; ++i) key[static_cast<size_t>(i)] = static_cast<char>(folder >> (24 - 8 * i));
  key[4] = heads ? 0 : 1;
  return key;
}

bool entries_stored(core::State& st) {
  return core::entries_open(st) && st.ws.area(core::Area::Entries).table().record_count() > 0;
}

namespace {

// The COUNT of every disk that has a record in the entry table, deleted
// records too (they stand beside lines as well).
std::unordered_set<long> disks_with_entries(core::State& st) {
  std::unordered_set<long> disks;
  if (!entries_stored(st)) return disks;
  xbase::DbfTable& entries = st.ws.area(core::Area::Entries).table();
  const core::EntryLayout layout(entries);
  long last = 0;
  for (uint32_t r = 1; r <= entries.record_count(); ++r) {
    const long count = core::EntryRecord(layout, entries.record(r)).count();
    // Runs of one COUNT are inserted once. The first record needs its own test, as its COUNT may
    // be 0, the value `last` starts with.
    if (r == 1 || count != last) disks.insert(count);
    last = count;
  }
  return disks;
}

}  // namespace

EntryRewrite::EntryRewrite(core::State& st, size_t key_length, const LinePlan& plan) : key_length_(key_length) {
  const std::unordered_set<long> with_entries = disks_with_entries(st);
  if (with_entries.empty()) return;
  xbase::DbfTable& table = st.ws.area(core::Area::FileLines).table();
  const core::LineLayout layout(table);
  for (uint32_t r = 1; r <= table.record_count(); ++r) {
    const core::FileLine line(layout, table.record(r));
    if (!with_entries.count(line.count())) continue;
    DiskLines& disk = disks_[line.count()];
    disk.starts += base::fit(line.text(), core::kShortNameWidth);
    const std::optional<std::string> key = plan(line, r);
    disk.kept.push_back(key.has_value());
    // A line left out still takes a slot of zero bytes, so that line i's key starts at i *
    // key_length_.
    disk.keys += key ? base::fit(*key, key_length_) : std::string(key_length_, '\0');
  }
}

std::vector<uint32_t> EntryRewrite::new_order(const DiskLines& disk) const {
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < disk.size(); ++i)
    if (disk.kept[i]) order.push_back(i);
  auto key = [&](uint32_t i) { return std::string_view(disk.keys).substr(i * key_length_, key_length_); };
  // With a key length of 0 all keys are equal, and the stable sort leaves the lines as they stood.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  return order;
}

void EntryRewrite::write(core::State& st, core::CatalogChange& change) const {
  if (!core::entries_open(st)) return;
  xbase::WorkArea& entries = st.ws.area(core::Area::Entries);
  const core::EntryLayout layout(entries);
  const std::filesystem::path fresh = core::resolve(st, core::on_drive(st.DD, kSortedEntries));
  change.replace_at_commit(core::Area::Entries, fresh);
  xbase::DbfWriter writer(fresh, entries.table().header_bytes());
  const size_t record_length = entries.table().record_length();

  // A disk's records, whose heads (all but the Top and More records)
  // stand beside its lines in order.
  std::vector<std::string> records;
  auto write_disk = [&](long count) {
    auto found = disks_.find(count);
    // No records yet means the walk is at its first record; an unknown COUNT is a disk without
    // lines.
    if (records.empty() || found == disks_.end()) return;
    const DiskLines& disk = found->second;
    std::vector<std::string_view> starts;
    for (size_t i = 0; i < disk.size(); ++i) starts.push_back(std::string_view(disk.starts).substr(i * core::kShortNameWidth, core::kShortNameWidth));
    std::vector<core::EntryRecord> views;
    for (const std::string& r : records) views.emplace_back(layout, r.data());
    if (core::pair_entries(starts, views).empty()) return;  // out of step: left out
    // Where each line's records begin (its head, then its More records).
    std::vector<size_t> head_at;
    for (size_t at = 1; at < views.size(); ++at)
      if (views[at].kind() != core::EntryKind::More) head_at.push_back(at);
    head_at.push_back(views.size());
    writer.add(records[0].data());  // the Top record and the More records of its path
    for (size_t at = 1; at < head_at.front(); ++at) writer.add(records[at].data());
    for (uint32_t line : new_order(disk))
      for (size_t at = head_at[line]; at < head_at[line + 1]; ++at) writer.add(records[at].data());
  };

  DeletedRecords shown(st.ws, false);  // they stand beside lines too
  long count = 0;
  for (entries.go_top(); !entries.eof(); entries.skip()) {
    const core::EntryRecord r(layout, entries.record());
    // The empty test starts the first group even when its COUNT is 0, like the initial `count`.
    if (r.count() != count || records.empty()) {
      write_disk(count);
      records.clear();
      count = r.count();
    }
    // Copied, since a group is written after the walk has moved past it.
    records.emplace_back(entries.record(), record_length);
  }
  // No change of COUNT follows the last disk, so it is written here.
  write_disk(count);
  writer.commit();
}

}  // namespace utils
