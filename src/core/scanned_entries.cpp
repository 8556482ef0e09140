/*
 * Finds the records of the wanted disks by scanning whole tables, then pairs each disk's lines
 * with its entries on request. The constructor keeps only record numbers, grouped by COUNT;
 * paired() reads the bytes back through RecordStretches and hands texts and entry records to
 * pair_entries. The entry scan comes first, because its result narrows the line scan.
 */
#include "core/scanned_entries.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/catalog_records.h"
#include "core/record_stretches.h"
#include "xbase/field_codec.h"
#include "xbase/work_area.h"

namespace core {

namespace {

const std::vector<uint32_t>& of(const std::unordered_map<long, std::vector<uint32_t>>& map, long count) {
  // One shared empty vector, so that a disk not in the map still yields a reference that stays
  // valid.
  static const std::vector<uint32_t> none;
  auto it = map.find(count);
  return it == map.end() ? none : it->second;
}

// The visible records of some disks in one table, in record order. Where
// the table holds no record hidden, each run of COUNT is a stretch of
// records, so the scan keeps only the runs.
std::unordered_map<long, std::vector<uint32_t>> records_of(xbase::WorkArea& area, std::string_view count_field,
                                                           const std::unordered_set<long>& disks) {
  std::unordered_map<long, std::vector<uint32_t>> out;
  xbase::ScanResult all = area.find_runs(count_field);
  const bool whole = all.count == area.lastrec();
  // With a record hidden, a place within a run no longer gives the record number, so a second scan
  // lists the numbers themselves.
  if (!whole) all = area.find_records({}, count_field);
  for (size_t run = 0; run < all.runs.size(); ++run) {
    const long count = xbase::whole_number(all.runs[run].value);
    if (!disks.count(count)) continue;
    const uint32_t first = all.runs[run].first;
    // A run ends where the next begins, the last one at the total. Runs with first 0 and 5, the
    // earlier at record 1, give that disk records 1 to 5.
    const uint32_t end = run + 1 < all.runs.size() ? all.runs[run + 1].first : all.count;
    // A disk whose records lie in several runs gathers them all here, still in record order.
    std::vector<uint32_t>& records = out[count];
    for (uint32_t i = first; i < end; ++i)
      records.push_back(whole ? all.runs[run].record + (i - first) : all.records[i]);
  }
  return out;
}

}  // namespace

ScannedDisks::ScannedDisks(xbase::WorkArea& lines, xbase::WorkArea& entries, const std::unordered_set<long>& disks)
    : lines_(lines), entries_(entries) {
  if (disks.empty()) return;
  // The entries first: the lines are looked for only on the disks that
  // have some.
  entry_records_ = records_of(entries, field_name(EntryField::Count), disks);
  if (entry_records_.empty()) return;
  std::unordered_set<long> with_entries;
  for (const auto& [count, records] : entry_records_) with_entries.insert(count);
  line_records_ = records_of(lines, field_name(LineField::Count), with_entries);
}

const std::vector<uint32_t>& ScannedDisks::lines_of(long count) const { return of(line_records_, count); }
const std::vector<uint32_t>& ScannedDisks::entries_of(long count) const { return of(entry_records_, count); }

std::vector<LineEntry> ScannedDisks::paired(long count) const {
  const std::vector<uint32_t>& line_records = lines_of(count);
  const std::vector<uint32_t>& entry_records = entries_of(count);
  if (entry_records.empty()) return {};
  const LineLayout line_layout(lines_);
  const EntryLayout entry_layout(entries_);
  std::vector<std::string> texts;
  texts.reserve(line_records.size());
  RecordStretches line_bytes(lines_.table(), line_records);
  // Each text is copied out, since the bytes from at() last only until the next call.
  for (size_t i = 0; i < line_records.size(); ++i) texts.emplace_back(FileLine(line_layout, line_bytes.at(i)).text());
  // The records' bytes, held while they are paired.
  const size_t length = entries_.table().record_length();
  // Sized once for all entries: the EntryRecords are made from pointers into this buffer, so it
  // must not grow or go away before pairing is done.
  std::string bytes(entry_records.size() * length, ' ');
  RecordStretches entry_bytes(entries_.table(), entry_records);
  for (size_t i = 0; i < entry_records.size(); ++i) std::copy_n(entry_bytes.at(i), length, bytes.data() + i * length);
  std::vector<std::string_view> line_views(texts.begin(), texts.end());
  std::vector<EntryRecord> records;
  records.reserve(entry_records.size());
  for (size_t i = 0; i < entry_records.size(); ++i) records.emplace_back(entry_layout, bytes.data() + i * length);
  return pair_entries(line_views, records);
}

}  // namespace core
