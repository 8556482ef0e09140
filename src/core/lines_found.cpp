#include "core/lines_found.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text.h"
#include "base/utf8.h"
#include "core/catalog_entries.h"
#include "core/catalog_records.h"
#include "core/record_stretches.h"
#include "core/scanned_entries.h"
#include "platform/cp437.h"
#include "xbase/field_codec.h"
#include "xbase/work_area.h"

namespace core {

namespace {

// The search text in a real name (or a folder's path): the engine's search
// upper-cases the name's ASCII letters, as the text's are.
constexpr std::string_view kNameFilter = "name_text$upper(name)";
// The More records, where a long name goes on: as a search of KIND, which
// the engine's vector search takes (a comparison is tested record by
// record, half again as slow).
constexpr std::string_view kMoreRecords = "'+'$kind";

using Found = std::pair<long, uint32_t>;  // COUNT, record number

std::string slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A few records that lie together read in one go (a long name's head and
// its More records; the names found), each alone.
class FewRecords {
 public:
  explicit FewRecords(const xbase::DbfTable& table) : table_(table) {}
  // Records `first` to `last`; the bytes of record r at at(r) until the next read.
  void read(uint32_t first, uint32_t last) {
    first_ = first;
    bytes_.resize(static_cast<size_t>(last - first + 1) * table_.record_length());
    table_.read_records(first, last - first + 1, bytes_.data());
  }
  const char* at(uint32_t recno) const { return bytes_.data() + static_cast<size_t>(recno - first_) * table_.record_length(); }

 private:
  const xbase::DbfTable& table_;
  std::vector<char> bytes_;
  uint32_t first_ = 0;
};

// The records beside lines whose name, or a folder's path, holds the text,
// with their COUNTs: those the engine's search found in one record (a More
// record's find is its head's), and those whose name goes on in More
// records and holds the text across a cut. In no order; some twice.
std::vector<Found> found_names(xbase::WorkArea& entries, std::string_view needle) {
  const EntryLayout layout(entries);
  std::vector<Found> out;
  // A long name whole: its head's piece and those of the More records that
  // follow it, read in one go.
  FewRecords chain(entries.table());
  auto name_from = [&](uint32_t first_more, uint32_t last_more) -> std::optional<Found> {
    if (first_more < 2) return std::nullopt;
    chain.read(first_more - 1, last_more);
    const EntryRecord head(layout, chain.at(first_more - 1));
    if (head.deleted() || !beside_a_line(head.kind())) return std::nullopt;
    std::string name(head.name_piece());
    for (uint32_t r = first_more; r <= last_more; ++r) name += EntryRecord(layout, chain.at(r)).name_piece();
    if (base::upper(name).find(needle) == std::string::npos) return std::nullopt;
    return Found{head.count(), first_more - 1};
  };
  const xbase::ScanResult found = entries.find_records(kNameFilter);
  RecordStretches found_bytes(entries.table(), {found.records.begin(), found.records.end()});
  for (size_t i = 0; i < found.records.size(); ++i) {
    const EntryRecord r(layout, found_bytes.at(i));
    if (beside_a_line(r.kind())) out.emplace_back(r.count(), found.records[i]);
  }
  // The names that go on in More records, the text within one record
  // found above or not: each is read whole once. (A More record found
  // above is its head's find.)
  const xbase::ScanResult more = entries.find_records(kMoreRecords);
  for (size_t i = 0; i < more.records.size();) {
    size_t end = i + 1;  // the More records of one name lie one after the other
    while (end < more.records.size() && more.records[end] == more.records[end - 1] + 1) ++end;
    if (const std::optional<Found> f = name_from(more.records[i], more.records[end - 1])) out.push_back(*f);
    i = end;
  }
  return out;
}

// The lines found by their real names, in record order.
std::vector<Found> lines_by_name(xbase::WorkArea& lines, xbase::WorkArea& entries, std::string_view needle) {
  std::unordered_map<long, std::vector<uint32_t>> found_of_disk;
  std::unordered_set<long> disks;
  for (const auto& [count, head] : found_names(entries, needle)) {
    found_of_disk[count].push_back(head);
    disks.insert(count);
  }
  std::vector<Found> out;
  if (disks.empty()) return out;
  const ScannedDisks scanned(lines, entries, disks);
  for (auto& [count, found] : found_of_disk) {
    std::sort(found.begin(), found.end());
    const std::vector<uint32_t> beside = scanned.beside(count);
    const std::vector<uint32_t>& line_records = scanned.lines_of(count);
    for (uint32_t recno : found) {
      auto at = std::lower_bound(beside.begin(), beside.end(), recno);
      if (at != beside.end() && *at == recno)
        out.emplace_back(count, line_records[static_cast<size_t>(at - beside.begin())]);
    }
  }
  std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.second < b.second; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The lines the filter found and those found by name, merged in record
// order, with the runs of COUNT along them.
xbase::ScanResult merged(const xbase::ScanResult& by_filter, const std::vector<Found>& by_name) {
  const size_t most = by_filter.count + by_name.size();
  xbase::ScanResult out;
  out.records = xbase::Room<uint32_t>(most);
  out.runs = xbase::Room<xbase::ValueRun>(most);
  size_t run = 0, i = 0, j = 0, n = 0, runs = 0;
  auto add = [&](uint32_t recno, double count) {
    if (runs == 0 || out.runs[runs - 1].value != count) out.runs[runs++] = {count, static_cast<uint32_t>(n), recno};
    out.records[n++] = recno;
  };
  while (i < by_filter.count || j < by_name.size()) {
    if (j == by_name.size() || (i < by_filter.count && by_filter.records[i] <= by_name[j].second)) {
      while (run + 1 < by_filter.runs.size() && by_filter.runs[run + 1].first <= i) ++run;
      if (j < by_name.size() && by_name[j].second == by_filter.records[i]) ++j;  // found both ways
      add(by_filter.records[i++], by_filter.runs[run].value);
    } else {
      add(by_name[j].second, static_cast<double>(by_name[j].first));
      ++j;
    }
  }
  out.count = static_cast<uint32_t>(n);
  out.records.resize(n);
  out.runs.resize(runs);
  out.records.fit();
  out.runs.fit();
  return out;
}

}  // namespace

std::string name_search_text(std::string_view selectn) {
  std::string utf8;
  for (char c : selectn) base::append_utf8(utf8, platform::cp437_to_unicode(static_cast<uint8_t>(c)));
  return slashed(std::move(utf8));
}

std::string name_search_text_of_utf8(std::string_view typed) { return slashed(base::upper(base::trim_right(typed))); }

xbase::ScanResult find_lines(xbase::WorkArea& lines, const LinesSought& sought) {
  const Search& search = *sought.search;
  xbase::ScanResult by_filter;
  if (sought.by_filter) by_filter = lines.find_records(search.filter, field_name(LineField::Count));
  if (!search.real_names || !sought.entries || !sought.entries->is_open() || sought.entries->lastrec() == 0 ||
      sought.name_text.empty())
    return by_filter;
  *sought.name_text_variable = xbase::Value::text(sought.name_text);
  const std::vector<Found> by_name = lines_by_name(lines, *sought.entries, sought.name_text);
  if (by_name.empty()) return by_filter;
  return merged(by_filter, by_name);
}

}  // namespace core
