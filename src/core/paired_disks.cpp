#include "core/paired_disks.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/folder_lines.h"
#include "core/record_stretches.h"
#include "xbase/field_codec.h"
#include "xbase/work_area.h"

namespace core {

namespace {

using Disk = PairedDisks::Disk;
using Stretch = PairedDisks::Stretch;

// The digest of a sequence of items: d = d * kBase + item, modulo the
// prime 2^61 - 1, so that the digests of two stretches join into the
// digest of both (d1 * kBase^n2 + d2).
constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;
constexpr uint64_t kBase = 0x1f3d5b79a2c4e687ull % kPrime;

uint64_t reduced(uint64_t v) {
  v = (v & kPrime) + (v >> 61);
  return v >= kPrime ? v - kPrime : v;
}
uint64_t times(uint64_t a, uint64_t b) {
  const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
  return reduced((static_cast<uint64_t>(p) & kPrime) + static_cast<uint64_t>(p >> 61));
}
uint64_t power(uint64_t n) {
  uint64_t out = 1, b = kBase;
  for (; n > 0; n >>= 1, b = times(b, b))
    if (n & 1) out = times(out, b);
  return out;
}
uint64_t mixed(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
// What pairs an entry with its line: the 12 columns (blank-padded) and
// whether it is a folder's.
uint64_t item(std::string_view columns, bool folder) {
  char padded[kShortNameWidth];
  const char* bytes = columns.data();
  if (columns.size() < sizeof padded) {
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, columns.data(), columns.size());
    bytes = padded;
  }
  uint64_t head = 0;
  uint32_t tail = 0;
  std::memcpy(&head, bytes, 8);
  std::memcpy(&tail, bytes + 8, 4);
  return reduced(mixed(head ^ ((tail | (uint64_t{folder} << 32)) * 0x9e3779b97f4a7c15ull)));
}
uint64_t followed(uint64_t digest, uint64_t next) { return reduced(times(digest, kBase) + next); }

void add_stretch(std::vector<Stretch>& stretches, uint32_t record, uint32_t place, uint32_t length) {
  if (!stretches.empty()) {
    Stretch& last = stretches.back();
    if (last.record + last.length == record && last.place + last.length == place) {
      last.length += length;
      return;
    }
  }
  stretches.push_back({record, place, length});
}

// The stretch holding `key` (a record number, or a place), by `of`.
template <class Of>
const Stretch* stretch_of(const std::vector<Stretch>& stretches, uint32_t key, Of of) {
  auto it = std::upper_bound(stretches.begin(), stretches.end(), key,
                             [&](uint32_t k, const Stretch& s) { return k < of(s); });
  if (it == stretches.begin()) return nullptr;
  --it;
  return key - of(*it) < it->length ? &*it : nullptr;
}
uint32_t place_of_record(const std::vector<Stretch>& stretches, uint32_t record) {
  const Stretch* s = stretch_of(stretches, record, [](const Stretch& x) { return x.record; });
  return s ? s->place + (record - s->record) : UINT32_MAX;
}
uint32_t record_at_place(const std::vector<Stretch>& stretches, uint32_t place) {
  const Stretch* s = stretch_of(stretches, place, [](const Stretch& x) { return x.place; });
  return s ? s->record + (place - s->place) : 0;
}

// One table's scan: the visible records of the disks asked for, a chunk
// at a time, each chunk keeping what it saw of each disk (places counted
// from the chunk's first), joined in chunk order afterwards.
class DiskScan {
 public:
  DiskScan(const std::unordered_set<long>& disks, const xbase::FieldInfo& count) : disks_(disks), count_(count) {}

  // `record(seen, bytes, recno)` for each visible record of a disk asked
  // for; `more(bytes)` says whether a record is a More record (attached
  // to the record before, of no place of its own).
  template <class Record, class IsMore>
  void scan(xbase::WorkArea& area, Record record, IsMore is_more) {
    area.visit_blocks(
        {}, [&](unsigned chunks) { chunks_.resize(chunks); },
        [&](const xbase::ScanBlock& block) {
          Chunk& c = chunks_[block.chunk];
          const size_t length = area.table().record_length();
          for (uint32_t j = 0; j < block.passed_count; ++j) {
            const char* bytes = block.bytes + block.passed[j] * length;
            const uint32_t recno = block.first + block.passed[j];
            const std::string_view count_bytes = xbase::field_bytes(bytes, count_);
            if (!c.looked || count_bytes != std::string_view(c.count_bytes)) {
              c.looked = true;
              c.count_bytes.assign(count_bytes);
              const long count = xbase::whole_number(xbase::parse_number(count_bytes));
              c.current = disks_.count(count) ? &c.seen_of(count) : nullptr;
            }
            if (is_more(bytes)) {
              if (!c.any) ++c.leading_more;
              else if (c.current && c.last == c.current) c.current->add_more(c.last_record);
              continue;
            }
            c.any = true;
            c.last = c.current;
            c.last_record = recno;
            if (c.current) record(*c.current, bytes, recno);
          }
        });
  }

  // Joins the chunks into `disks`: `entries` says which side's counts,
  // digest and stretches they are.
  void join(std::unordered_map<long, Disk>& disks, bool entries) {
    for (size_t i = 0; i < chunks_.size(); ++i) {
      Chunk& c = chunks_[i];
      if (entries && c.leading_more > 0 && i > 0 && chunks_[i - 1].last) {
        // More records at a chunk's start go on the name of the last
        // record of the chunk before.
        const Chunk& before = chunks_[i - 1];
        for (uint32_t n = 0; n < c.leading_more; ++n) before.last->add_more(before.last_record);
      }
    }
    std::unordered_set<long> met;  // disks whose first record has been met
    for (Chunk& c : chunks_) {
      for (Seen& s : c.seen) {
        Disk& d = disks[s.count];
        uint32_t& so_far = entries ? d.entries : d.lines;
        uint64_t& digest = entries ? d.entry_digest : d.line_digest;
        std::vector<Stretch>& stretches = entries ? d.entry_stretches : d.line_stretches;
        if (entries && s.first != 0 && met.insert(s.count).second) {
          d.top_first = s.first_top;
          d.top = s.first_top ? s.first : 0;
        }
        for (const Stretch& st : s.stretches) add_stretch(stretches, st.record, st.place + so_far, st.length);
        for (const PairedDisks::Marked& f : s.folders) d.folders.push_back({f.place + so_far, f.record});
        for (const PairedDisks::LongName& n : s.long_names) {
          if (d.top != 0 && n.record == d.top) {
            d.top_more += n.more;
          } else if (!d.long_names.empty() && d.long_names.back().record == n.record) {
            d.long_names.back().more += n.more;
          } else {
            d.long_names.push_back(n);
          }
        }
        digest = reduced(times(digest, power(s.places)) + s.digest);
        so_far += s.places;
      }
    }
  }

  // What one chunk saw of one disk.
  struct Seen {
    long count = 0;
    uint32_t places = 0;  // records with a place (lines; entries beside a line)
    uint64_t digest = 0;
    uint32_t first = 0;   // its first record in the chunk
    bool first_top = false;
    std::vector<Stretch> stretches;
    std::vector<PairedDisks::Marked> folders;
    std::vector<PairedDisks::LongName> long_names;

    // A record with the next place.
    void place(uint32_t recno, uint64_t next) {
      add_stretch(stretches, recno, places++, 1);
      digest = followed(digest, next);
    }
    void add_more(uint32_t head) {
      if (!long_names.empty() && long_names.back().record == head)
        ++long_names.back().more;
      else
        long_names.push_back({head, 1});
    }
  };

 private:
  struct Chunk {
    std::deque<Seen> seen;  // in the order met (few: a chunk is a megabyte of records)
    std::string count_bytes;  // of the last record looked at
    bool looked = false;
    Seen* current = nullptr;  // that record's disk's, when asked for
    bool any = false;         // a record that is no More record was met
    uint32_t leading_more = 0;  // More records before it
    Seen* last = nullptr;     // the disk of the last record that is no More record, when asked for
    uint32_t last_record = 0;

    Seen& seen_of(long count) {
      for (Seen& s : seen)
        if (s.count == count) return s;
      seen.emplace_back().count = count;
      return seen.back();
    }
  };

  const std::unordered_set<long>& disks_;
  const xbase::FieldInfo& count_;
  std::vector<Chunk> chunks_;
};

}  // namespace

PairedDisks::PairedDisks(xbase::WorkArea& lines, xbase::WorkArea& entries, const std::unordered_set<long>& disks)
    : lines_(lines), entries_(entries) {
  if (disks.empty()) return;
  const EntryLayout entry_layout(entries);
  const LineLayout line_layout(lines);
  const uint32_t kind_at = entry_layout[EntryField::Kind].offset;
  const bool short_fits = entry_layout[EntryField::Line].def.length == kShortNameWidth;

  DiskScan entry_scan(disks, entry_layout[EntryField::Count]);
  entry_scan.scan(
      entries,
      [&](DiskScan::Seen& s, const char* bytes, uint32_t recno) {
        const EntryRecord r(entry_layout, bytes);
        if (s.first == 0) {
          s.first = recno;
          s.first_top = r.kind() == EntryKind::Top;
        }
        if (!beside_a_line(r.kind())) return;
        if (heads_folder(r.kind())) s.folders.push_back({s.places, recno});
        s.place(recno, item(r.line_start(), heads_folder(r.kind())));
      },
      [&](const char* bytes) { return bytes[kind_at] == static_cast<char>(EntryKind::More); });
  entry_scan.join(disks_, true);
  DiskScan line_scan(disks, line_layout[LineField::Count]);
  line_scan.scan(
      lines,
      [&](DiskScan::Seen& s, const char* bytes, uint32_t recno) {
        const std::string_view text = FileLine(line_layout, bytes).text();
        s.place(recno, item(text.substr(0, kShortNameWidth), is_folder_line(text)));
      },
      [](const char*) { return false; });
  line_scan.join(disks_, false);
  if (!short_fits)
    for (auto& [count, d] : disks_) d.top_first = false;
}

const PairedDisks::Disk* PairedDisks::disk(long count) const {
  auto it = disks_.find(count);
  if (it == disks_.end()) return nullptr;
  const Disk& d = it->second;
  if (!d.top_first || d.entries != d.lines || d.entry_digest != d.line_digest) return nullptr;
  return &d;
}

bool PairedDisks::in_step(long count) const { return disk(count) != nullptr; }

uint32_t PairedDisks::line_of(long count, uint32_t entry) const {
  const Disk* d = disk(count);
  if (!d) return 0;
  const uint32_t place = place_of_record(d->entry_stretches, entry);
  return place == UINT32_MAX ? 0 : record_at_place(d->line_stretches, place);
}

std::vector<LineEntry> PairedDisks::entries_of(long count, std::span<const uint32_t> line_records) const {
  const Disk* d = disk(count);
  if (!d || line_records.empty()) return {};
  auto more_after = [&](uint32_t record) -> uint32_t {
    if (record == d->top) return d->top_more;
    auto it = std::lower_bound(d->long_names.begin(), d->long_names.end(), record,
                               [](const LongName& n, uint32_t r) { return n.record < r; });
    return it != d->long_names.end() && it->record == record ? it->more : 0;
  };
  // Each line's entry record and the record that names its folder.
  struct Wanted {
    uint32_t entry, folder;
  };
  std::vector<Wanted> wanted;
  wanted.reserve(line_records.size());
  std::vector<uint32_t> records;  // to read, with their More records
  auto want = [&](uint32_t record) {
    for (uint32_t r = record; r <= record + more_after(record); ++r) records.push_back(r);
  };
  for (uint32_t line : line_records) {
    const uint32_t place = place_of_record(d->line_stretches, line);
    if (place == UINT32_MAX) return {};
    const uint32_t entry = record_at_place(d->entry_stretches, place);
    auto folder = std::upper_bound(d->folders.begin(), d->folders.end(), place,
                                   [](uint32_t p, const Marked& f) { return p < f.place; });
    const uint32_t named_by = folder == d->folders.begin() ? d->top : std::prev(folder)->record;
    wanted.push_back({entry, named_by});
    want(entry);
    want(named_by);
  }
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  const size_t length = entries_.table().record_length();
  std::string bytes(records.size() * length, ' ');
  RecordStretches read(entries_.table(), records);
  for (size_t i = 0; i < records.size(); ++i) std::memcpy(bytes.data() + i * length, read.at(i), length);

  const EntryLayout layout(entries_);
  auto name_from = [&](uint32_t record, std::string& name) {
    const size_t at = static_cast<size_t>(std::lower_bound(records.begin(), records.end(), record) - records.begin());
    const EntryRecord head(layout, bytes.data() + at * length);
    name.assign(head.name_piece());
    for (uint32_t n = 1; n <= more_after(record); ++n)
      name += EntryRecord(layout, bytes.data() + (at + n) * length).name_piece();
    return head;
  };
  std::vector<LineEntry> out(wanted.size());
  uint32_t folder_of = 0;
  std::string folder;
  for (size_t i = 0; i < wanted.size(); ++i) {
    LineEntry& e = out[i];
    const EntryRecord r = name_from(wanted[i].entry, e.name);
    e.kind = r.kind();
    e.size = r.size();
    if (heads_folder(e.kind)) {
      e.folder = e.name;
      continue;
    }
    e.date = std::string(r.date());
    e.time = std::string(r.time());
    if (wanted[i].folder != folder_of) {
      name_from(wanted[i].folder, folder);
      folder_of = wanted[i].folder;
    }
    e.folder = folder;
  }
  return out;
}

}  // namespace core
