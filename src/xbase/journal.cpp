#include "xbase/journal.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "base/files.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/le_bytes.h"
#include "xbase/ntx_index.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace xbase {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "vellix change journal 1";
constexpr char kHead = 'H', kTable = 'T', kImage = 'I', kCommit = 'C';
// An entry: its type byte, the payload's length, the payload, and the
// CRC-32 of all that comes before it.
constexpr size_t kLengthAt = 1;
constexpr size_t kPayloadAt = 5;
constexpr size_t kFrame = kPayloadAt + 4;  // all but the payload
// Before-images are taken in runs of records this size, so that changing
// a disk's lines (stored side by side) flushes the journal once or twice,
// not once per line.
constexpr size_t kRunBytes = 64 << 10;

std::function<void(const char*)>& test_hook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void point(const char* name) {
  if (test_hook()) test_hook()(name);
}

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ------------------------------------------------------------- encoding

void put_u32(std::string& out, uint32_t v) {
  char b[4];
  put32(b, v);
  out.append(b, 4);
}

void put_text(std::string& out, std::string_view s) {
  put_u32(out, static_cast<uint32_t>(s.size()));
  out.append(s);
}

// A payload the CRC vouched for that does not add up: not a journal of
// this program's, so nothing in it can be trusted.
[[noreturn]] void malformed() { throw Error(ErrorKind::Database, "Change journal entry is malformed"); }

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  uint32_t u32() {
    need(4);
    uint32_t v = get32(rest_.data());
    rest_.remove_prefix(4);
    return v;
  }
  std::string_view bytes(size_t n) {
    need(n);
    std::string_view v = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return v;
  }
  std::string text() { return std::string(bytes(u32())); }

 private:
  void need(size_t n) const {
    if (rest_.size() < n) malformed();
  }
  std::string_view rest_;
};

std::string encode_table(const Journal::TableInfo& t) {
  std::string out;
  put_text(out, t.path.string());
  put_u32(out, t.header_length);
  put_u32(out, t.record_length);
  put_u32(out, t.records);
  const dbf::Date& d = t.updated;
  put_text(out, std::string{static_cast<char>(d.years_since_1900), static_cast<char>(d.month), static_cast<char>(d.day)});
  put_u32(out, static_cast<uint32_t>(t.indexes.size()));
  for (const Journal::IndexInfo& i : t.indexes) {
    put_text(out, i.path.string());
    put_text(out, i.key);
    put_u32(out, i.key_size);
    put_u32(out, i.decimals);
  }
  return out;
}

Journal::TableInfo decode_table(std::string_view payload) {
  Reader r(payload);
  Journal::TableInfo t;
  t.path = r.text();
  t.header_length = r.u32();
  t.record_length = r.u32();
  t.records = r.u32();
  const std::string date = r.text();
  for (uint32_t n = r.u32(); n > 0; --n) {
    Journal::IndexInfo i;
    i.path = r.text();
    i.key = r.text();
    i.key_size = static_cast<uint16_t>(r.u32());
    i.decimals = static_cast<uint8_t>(r.u32());
    t.indexes.push_back(std::move(i));
  }
  if (date.size() != 3 || t.record_length == 0) malformed();
  t.updated = {static_cast<uint8_t>(date[0]), static_cast<uint8_t>(date[1]), static_cast<uint8_t>(date[2])};
  return t;
}

struct Image {
  uint32_t table, first, count;
  std::string_view bytes;
};

// What a journal file holds, up to its first torn or foreign entry.
struct Contents {
  std::vector<Journal::TableInfo> tables;
  std::vector<Image> images;
  bool committed = false;
  std::vector<uint32_t> packs;
};

Contents parse(std::string_view file) {
  Contents c;
  bool head = false;
  while (file.size() >= kFrame) {
    const char type = file[0];
    const uint32_t length = get32(file.data() + kLengthAt);
    if (length > file.size() - kFrame) break;  // cut inside the entry
    std::string_view framed = file.substr(0, kPayloadAt + length);
    if (get32(file.data() + kPayloadAt + length) != crc32(framed)) break;
    std::string_view payload = framed.substr(kPayloadAt);
    file.remove_prefix(kFrame + length);
    if (!head) {
      if (type != kHead || payload != kMagic) break;
      head = true;
      continue;
    }
    Reader r(payload);
    switch (type) {
      case kTable: c.tables.push_back(decode_table(payload)); break;
      case kImage: {
        Image im{r.u32(), r.u32(), r.u32(), {}};
        if (im.table >= c.tables.size()) malformed();
        const Journal::TableInfo& t = c.tables[im.table];
        if (im.first == 0 || im.count > t.records || im.first - 1 > t.records - im.count)
          malformed();
        im.bytes = r.bytes(static_cast<size_t>(im.count) * t.record_length);
        c.images.push_back(im);
        break;
      }
      case kCommit:
        for (uint32_t n = r.u32(); n > 0; --n) {
          uint32_t id = r.u32();
          if (id >= c.tables.size()) malformed();
          c.packs.push_back(id);
        }
        c.committed = true;
        return c;  // nothing follows a commit marker
      default:
        malformed();
    }
  }
  return c;
}

std::vector<fs::path> index_paths(const Journal::TableInfo& t) {
  std::vector<fs::path> paths;
  for (const Journal::IndexInfo& i : t.indexes) paths.push_back(i.path);
  return paths;
}

// The area a whole-table step opens its table in. The step has a
// workspace of its own, so every area is free and the first will do; none
// of the program's own areas is touched.
constexpr int kStepArea = 1;

// A whole-table step (reindex, pack) through a work area of its own, so
// that the indexes are rebuilt with the table.
void in_own_area(const Journal::TableInfo& t, void (WorkArea::*step)()) {
  Workspace workspace;
  WorkArea& area = workspace.area(kStepArea);
  area.use(t.path, index_paths(t));
  (area.*step)();
}

// A table put back as it was: its original records, its count, its end
// marker; then its indexes built from scratch, since an entry moved by the
// change may have been anywhere in the tree. An index file is first made
// empty on its recorded key: a kill inside a page write may have left it
// unreadable.
void restore(const Journal::TableInfo& t, const std::vector<Image>& images, uint32_t id) {
  std::error_code ec;
  if (!fs::exists(t.path, ec)) return;  // gone since: nothing to put right
  {
    File f = File::open(t.path, true);
    if (!f.writable()) throw Error(ErrorKind::Other, "Table is read-only:", t.path.string());
    // Latest first, so that the earliest image of a record is what stays.
    for (auto it = images.rbegin(); it != images.rend(); ++it)
      if (it->table == id)
        f.write_at(dbf::record_at(t.header_length, t.record_length, it->first), it->bytes.data(), it->bytes.size());
    const uint64_t end = dbf::record_at(t.header_length, t.record_length, t.records + 1ull);
    f.truncate(end);
    f.write_at(end, &dbf::kEndMarker, 1);
    // The header's date and count as they were (the file reaches past the
    // header: its length was at least a header's).
    char head_bytes[dbf::kHeaderSize];
    f.read_at(0, head_bytes, sizeof head_bytes);
    dbf::TableHeader head = dbf::decode_header(head_bytes);
    head.updated = t.updated;
    head.record_count = t.records;
    dbf::encode_header(head, head_bytes);
    f.write_at(dbf::kStampAt, head_bytes + dbf::kStampAt, dbf::kStampSize);
    f.sync();
  }
  if (t.indexes.empty()) return;
  for (const Journal::IndexInfo& i : t.indexes) NtxIndex::build(i.path, i.key, i.key_size, i.decimals, nullptr, 0);
  in_own_area(t, &WorkArea::reindex);
}

// A pack held back to the commit.
void pack_files(const Journal::TableInfo& t) {
  std::error_code ec;
  if (fs::exists(t.path, ec)) in_own_area(t, &WorkArea::pack);
}

void remove_journal(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) throw OpenError("Cannot remove file", path.string(), ec.value());
  base::sync_directory_of(path);
}

}  // namespace

// ---------------------------------------------------------------- Journal

void Journal::set_test_hook(std::function<void(const char*)> hook) { test_hook() = std::move(hook); }

Journal::Journal(const fs::path& path) : path_(path) {
  std::error_code ec;
  if (fs::exists(path, ec)) throw Error(ErrorKind::Other, "An unfinished change waits to be undone:", path.string());
  file_ = File::create(path);
  append_entry(kHead, std::string(kMagic));
  file_.sync();
  base::sync_directory_of(path);
}

Journal::~Journal() {
  if (!active_) return;
  try {
    rollback();
  } catch (...) {
    // The journal stays where it is; the next start rolls it back.
  }
}

void Journal::append_entry(char type, const std::string& payload) {
  std::string entry(1, type);
  put_u32(entry, static_cast<uint32_t>(payload.size()));
  entry += payload;
  put_u32(entry, crc32(entry));
  file_.write_at(end_, entry.data(), entry.size());
  end_ += entry.size();
}

void Journal::enlist(WorkArea& area) {
  if (!active_) throw Error(ErrorKind::Other, "The change is already over:", path_.string());
  DbfTable& table = area.table();
  if (table.journal() == this) return;
  if (table.journal()) throw Error(ErrorKind::Other, "Table is in another change:", table.path().string());
  Enlisted e;
  e.info.path = table.path();
  e.info.header_length = table.header_length();
  e.info.record_length = table.record_length();
  e.info.records = table.record_count();
  e.info.updated = dbf::decode_header(table.header_bytes().data()).updated;
  for (size_t i = 0; i < area.index_count(); ++i) {
    NtxIndex& x = area.index(i);
    e.info.indexes.push_back({x.path(), x.expression(), x.key_size(), x.decimals()});
  }
  e.area = &area;
  e.table = &table;
  e.file = File::open(table.path(), false);
  append_entry(kTable, encode_table(e.info));
  file_.sync();
  tables_.push_back(std::move(e));
  table.set_journal(this);
  point("table enlisted");
}

Journal::Enlisted& Journal::find(const DbfTable& table) {
  for (Enlisted& e : tables_)
    if (e.table == &table) return e;
  throw Error(ErrorKind::Other, "Table is not in the change:", table.path().string());
}

void Journal::before_write(const DbfTable& table, uint32_t recno) {
  Enlisted& e = find(table);
  if (recno == 0 || recno > e.info.records) return;  // appended since: cut away on rollback
  const uint32_t per_run = static_cast<uint32_t>(std::max<size_t>(1, kRunBytes / e.info.record_length));
  const uint32_t run = (recno - 1) / per_run;
  if (e.runs.count(run)) return;
  const uint32_t first = run * per_run + 1;
  const uint32_t count = std::min(per_run, e.info.records - first + 1);
  std::string payload;
  put_u32(payload, static_cast<uint32_t>(&e - tables_.data()));
  put_u32(payload, first);
  put_u32(payload, count);
  const size_t at = payload.size(), bytes = static_cast<size_t>(count) * e.info.record_length;
  payload.resize(at + bytes);
  if (e.file.read_at(dbf::record_at(e.info.header_length, e.info.record_length, first), payload.data() + at, bytes) !=
      bytes)
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", e.info.path.string());
  append_entry(kImage, payload);
  file_.sync();
  e.runs.insert(run);
  point("before-image written");
}

void Journal::hold_pack(const DbfTable& table) { find(table).pack = true; }

// Whether the area still has the table open that was enlisted (a table
// opened again in the same area starts out of the change).
bool Journal::holds(const Enlisted& e) const { return e.area->is_open() && e.area->table().journal() == this; }

void Journal::detach() {
  for (Enlisted& e : tables_)
    if (holds(e)) e.area->table().set_journal(nullptr);
}

void Journal::commit() {
  if (!active_) throw Error(ErrorKind::Other, "The change is already over:", path_.string());
  for (Enlisted& e : tables_) {
    if (!holds(e)) throw Error(ErrorKind::Other, "A table of the change was closed before its end:", e.info.path.string());
    e.file.sync();
    for (const IndexInfo& i : e.info.indexes) File::open(i.path, false).sync();
  }
  point("tables flushed");
  std::string payload;
  std::vector<uint32_t> packs;
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].pack) packs.push_back(static_cast<uint32_t>(i));
  put_u32(payload, static_cast<uint32_t>(packs.size()));
  for (uint32_t id : packs) put_u32(payload, id);
  append_entry(kCommit, payload);
  file_.sync();
  // From here on the change stands: a failure below is finished by the
  // next start, never rolled back.
  active_ = false;
  detach();
  point("commit marker written");
  for (uint32_t id : packs) {
    tables_[id].area->pack();
    point("pack done");
  }
  file_.close();
  remove_journal(path_);
}

void Journal::rollback() {
  if (!active_) return;
  active_ = false;
  struct Reopen {
    WorkArea* area;
    fs::path table;
    std::vector<fs::path> indexes;
    std::string alias, filter;
  };
  std::vector<Reopen> reopen;
  for (Enlisted& e : tables_) {
    if (!holds(e)) continue;
    reopen.push_back({e.area, e.info.path, index_paths(e.info), e.area->alias(), e.area->filter_text()});
  }
  detach();
  for (Enlisted& e : tables_) e.file.close();
  for (const Reopen& r : reopen) r.area->close();
  file_.close();
  recover(path_);
  for (const Reopen& r : reopen) {
    r.area->use(r.table, r.indexes, r.alias);
    if (!r.filter.empty()) {
      r.area->set_filter(r.filter);
      r.area->go_top();
    }
  }
}

bool Journal::recover(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  std::string bytes;
  {
    File f = File::open(path, false);
    bytes.resize(f.size());
    bytes.resize(f.read_at(0, bytes.data(), bytes.size()));
  }
  Contents c;
  try {
    c = parse(bytes);
  } catch (const Error& e) {
    throw Error(ErrorKind::Database, e.info(), path.string());  // left in place: not ours to throw away
  }
  if (c.committed) {
    for (uint32_t id : c.packs) {
      pack_files(c.tables[id]);
      point("pack done");
    }
  } else {
    for (uint32_t id = 0; id < c.tables.size(); ++id) {
      restore(c.tables[id], c.images, id);
      point("table restored");
    }
  }
  remove_journal(path);
  return true;
}

}  // namespace xbase
