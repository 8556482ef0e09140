#include "core/lines_found.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text.h"
#include "core/catalog_entries.h"
#include "core/catalog_records.h"
#include "core/paired_disks.h"
#include "platform/cp437.h"
#include "xbase/field_codec.h"
#include "xbase/work_area.h"

namespace core {

namespace {

// The search text in a real name (or a folder's path): the engine's search
// upper-cases the name's ASCII letters, as the text's are.
constexpr std::string_view kNameFilter = "name_text$upper(name)";

using Found = std::pair<long, uint32_t>;  // COUNT, record number

std::string slashed(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// The records beside lines whose name, or a folder's path, holds the text,
// with their COUNTs, in record order: the entry table read once. A record
// the engine's search finds in its own piece of the name is found where it
// stands (a More record's find is its head's); a name that goes on in More
// records is put together from its pieces as they come, and searched
// whole unless its head was found already. Each chunk of the scan keeps
// its own finds; a name going on past the end of its chunk is read on by
// the chunk of its head, after the scan, and left alone by the next.
class NameScan {
 public:
  NameScan(xbase::WorkArea& entries, std::string_view needle)
      : table_(entries.table()), layout_(entries), needle_(needle), kind_at_(layout_[EntryField::Kind].offset) {}

  std::vector<Found> run(xbase::WorkArea& entries) {
    entries.visit_blocks(
        kNameFilter, [&](unsigned chunks) { chunks_.resize(chunks); },
        [&](const xbase::ScanBlock& block) { visit(block); });
    std::vector<Found> out;
    for (Chunk& c : chunks_) {
      if (c.searching || (c.next != 0 && !c.in_more && !c.last_found)) read_on(c);
      out.insert(out.end(), c.found.begin(), c.found.end());
    }
    return out;
  }

 private:
  struct Chunk {
    std::vector<Found> found;
    uint32_t next = 0;         // the record after the last one seen; 0 before the first block
    std::string last;          // the bytes of the last record of the block before
    bool last_found = false;   // the last record that is no More record was found by its piece
    bool in_more = false;      // the record seen last is a More record
    bool searching = false;    // the name going on is put together to be searched whole
    Found head;                // of that name
    std::string name;
  };

  bool is_more(const char* record) const { return record[kind_at_] == static_cast<char>(EntryKind::More); }

  void visit(const xbase::ScanBlock& block) {
    Chunk& c = chunks_[block.chunk];
    const size_t length = table_.record_length();
    uint32_t passed = 0;
    for (uint32_t i = 0; i < block.count; ++i) {
      const char* record = block.bytes + i * length;
      const bool found = passed < block.passed_count && block.passed[passed] == i;
      passed += found;
      if (is_more(record)) {
        if (!c.in_more) begin_more(c, i > 0 ? record - length : c.next == block.first ? c.last.data() : nullptr,
                                   block.first + i - 1);
        if (c.searching) c.name += EntryRecord(layout_, record).name_piece();
        continue;
      }
      if (c.in_more) end_more(c);
      const EntryRecord r(layout_, record);
      c.last_found = found && beside_a_line(r.kind());
      if (c.last_found) c.found.emplace_back(r.count(), block.first + i);
    }
    c.last.assign(block.bytes + (block.count - 1) * length, length);
    c.next = block.first + block.count;
  }

  // A name goes on in a More record after `head` (record `recno`; nullptr
  // when it lies in the chunk before).
  void begin_more(Chunk& c, const char* head, uint32_t recno) const {
    c.in_more = true;
    if (!head || c.last_found) return;
    const EntryRecord h(layout_, head);
    if (h.deleted() || !beside_a_line(h.kind())) return;
    c.searching = true;
    c.head = {h.count(), recno};
    c.name.assign(h.name_piece());
  }

  void end_more(Chunk& c) const {
    if (c.searching && base::upper(c.name).find(needle_) != std::string::npos) c.found.push_back(c.head);
    c.in_more = c.searching = false;
  }

  // The More records past the end of the chunk, a few at a time: of the
  // name going on, or of the chunk's last record when the next chunk
  // begins with its More records.
  void read_on(Chunk& c) const {
    constexpr uint32_t kAtATime = 16;
    const size_t length = table_.record_length();
    std::vector<char> bytes(kAtATime * length);
    for (uint32_t at = c.next; at <= table_.record_count(); at += kAtATime) {
      const uint32_t n = std::min(kAtATime, table_.record_count() - at + 1);
      table_.read_records(at, n, bytes.data());
      for (uint32_t i = 0; i < n; ++i) {
        const char* record = bytes.data() + i * length;
        if (!is_more(record)) return end_more(c);
        if (!c.in_more) begin_more(c, c.last.data(), at - 1);
        if (!c.searching) return end_more(c);
        c.name += EntryRecord(layout_, record).name_piece();
      }
    }
    end_more(c);
  }

  const xbase::DbfTable& table_;
  const EntryLayout layout_;
  const std::string_view needle_;
  const uint32_t kind_at_;
  std::vector<Chunk> chunks_;
};

// The lines beside the entries found, in record order.
std::vector<Found> lines_by_name(const PairedDisks& pairs, const std::vector<Found>& names) {
  std::vector<Found> out;
  out.reserve(names.size());
  for (const auto& [count, entry] : names)
    if (const uint32_t line = pairs.line_of(count, entry)) out.emplace_back(count, line);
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
  return slashed(platform::utf8_of_cp437(selectn));
}

std::string name_search_text_of_utf8(std::string_view typed) { return slashed(base::upper(base::trim_right(typed))); }

xbase::ScanResult find_lines(xbase::WorkArea& lines, const LinesSought& sought) {
  const Search& search = *sought.search;
  xbase::ScanResult by_filter;
  if (sought.by_filter) by_filter = lines.find_records(search.filter, field_name(LineField::Count));
  xbase::WorkArea* entries = sought.entries;
  if (!entries || !entries->is_open() || entries->lastrec() == 0) return by_filter;
  std::vector<Found> names;
  if (search.real_names && !sought.name_text.empty()) {
    *sought.name_text_variable = xbase::Value::text(sought.name_text);
    names = NameScan(*entries, sought.name_text).run(*entries);
  }
  std::unordered_set<long> disks;
  for (const Found& f : names) disks.insert(f.first);
  if (sought.pairs && sought.pair_every_found_disk)
    for (const xbase::ValueRun& run : by_filter.runs) disks.insert(xbase::whole_number(run.value));
  if (disks.empty()) return by_filter;
  std::optional<PairedDisks> own;
  const PairedDisks& pairs = (sought.pairs ? *sought.pairs : own).emplace(lines, *entries, disks);
  if (names.empty()) return by_filter;
  const std::vector<Found> by_name = lines_by_name(pairs, names);
  if (by_name.empty()) return by_filter;
  return merged(by_filter, by_name);
}

}  // namespace core
