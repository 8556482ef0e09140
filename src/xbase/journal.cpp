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
constexpr char kHead = 'H', kTable = 'T', kImage = 'I', kReplace = 'R', kCommit = 'C';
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

std::string encode_table(const Journal::TableInfo& table) {
  std::string out;
  put_text(out, table.path.string());
  put_u32(out, table.header_length);
  put_u32(out, table.record_length);
  put_u32(out, table.records);
  const dbf::Date& updated = table.updated;
  put_text(out, std::string{static_cast<char>(updated.years_since_1900), static_cast<char>(updated.month),
                            static_cast<char>(updated.day)});
  put_u32(out, static_cast<uint32_t>(table.indexes.size()));
  for (const Journal::IndexInfo& index : table.indexes) {
    put_text(out, index.path.string());
    put_text(out, index.key);
    put_u32(out, index.key_size);
    put_u32(out, index.decimals);
  }
  return out;
}

Journal::TableInfo decode_table(std::string_view payload) {
  Reader reader(payload);
  Journal::TableInfo table;
  table.path = reader.text();
  table.header_length = reader.u32();
  table.record_length = reader.u32();
  table.records = reader.u32();
  const std::string date = reader.text();
  for (uint32_t n = reader.u32(); n > 0; --n) {
    Journal::IndexInfo index;
    index.path = reader.text();
    index.key = reader.text();
    index.key_size = static_cast<uint16_t>(reader.u32());
    index.decimals = static_cast<uint8_t>(reader.u32());
    table.indexes.push_back(std::move(index));
  }
  if (date.size() != 3 || table.record_length == 0) malformed();
  table.updated = {static_cast<uint8_t>(date[0]), static_cast<uint8_t>(date[1]), static_cast<uint8_t>(date[2])};
  return table;
}

struct Image {
  uint32_t table, first, count;
  std::string_view bytes;
};

struct Replacement {
  uint32_t table;
  fs::path file;
};

// What a journal file holds, up to its first torn or foreign entry.
struct Contents {
  std::vector<Journal::TableInfo> tables;
  std::vector<Image> images;
  std::vector<Replacement> replacements;
  bool committed = false;
  std::vector<uint32_t> packs;
};

Contents parse(std::string_view file) {
  Contents contents;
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
    Reader reader(payload);
    switch (type) {
      case kTable: contents.tables.push_back(decode_table(payload)); break;
      case kImage: {
        Image image{reader.u32(), reader.u32(), reader.u32(), {}};
        if (image.table >= contents.tables.size()) malformed();
        const Journal::TableInfo& table = contents.tables[image.table];
        if (image.first == 0 || image.count > table.records || image.first - 1 > table.records - image.count)
          malformed();
        image.bytes = reader.bytes(static_cast<size_t>(image.count) * table.record_length);
        contents.images.push_back(image);
        break;
      }
      case kReplace: {
        Replacement replacement{reader.u32(), {}};
        if (replacement.table >= contents.tables.size()) malformed();
        replacement.file = reader.text();
        contents.replacements.push_back(std::move(replacement));
        break;
      }
      case kCommit:
        for (uint32_t n = reader.u32(); n > 0; --n) {
          uint32_t id = reader.u32();
          if (id >= contents.tables.size()) malformed();
          contents.packs.push_back(id);
        }
        contents.committed = true;
        return contents;  // nothing follows a commit marker
      default:
        malformed();
    }
  }
  return contents;
}

std::vector<IndexFile> index_paths(const Journal::TableInfo& table) {
  std::vector<IndexFile> paths;
  for (const Journal::IndexInfo& index : table.indexes) paths.push_back(index.path);
  return paths;
}

// The area a whole-table step opens its table in. The step has a
// workspace of its own, so every area is free and the first will do; none
// of the program's own areas is touched.
constexpr int kStepArea = 1;

// A whole-table step through a work area of its own: the table alone, the
// step (a pack, or nothing), then each of its indexes built anew from it
// on its recorded key. The indexes are never read: a kill may have left
// one half written, or out of step with its table.
void in_own_area(const Journal::TableInfo& table, void (WorkArea::*step)()) {
  Workspace workspace;
  WorkArea& area = workspace.area(kStepArea);
  area.use(table.path);
  if (step) (area.*step)();
  for (const Journal::IndexInfo& index : table.indexes)
    area.index_on(index.key, index.path, index.key_size, index.decimals);
}

// The table's indexes built from scratch on their recorded keys, never
// read: a kill inside a page write may have left one unreadable, or it may
// belong to the table that was there before.
void rebuild_indexes(const Journal::TableInfo& table) { in_own_area(table, nullptr); }

// A table put back as it was: its original records, its count, its end
// marker; then its indexes built from scratch, since an entry moved by the
// change may have been anywhere in the tree.
void restore(const Journal::TableInfo& table, const std::vector<Image>& images, uint32_t id) {
  std::error_code ec;
  if (!fs::exists(table.path, ec)) return;  // gone since: nothing to put right
  {
    File table_file = File::open(table.path, true);
    if (!table_file.writable()) throw Error(ErrorKind::Other, "Table is read-only:", table.path.string());
    // Latest first, so that the earliest image of a record is what stays.
    for (auto image = images.rbegin(); image != images.rend(); ++image)
      if (image->table == id)
        table_file.write_at(dbf::record_at(table.header_length, table.record_length, image->first), image->bytes.data(),
                            image->bytes.size());
    const uint64_t end = dbf::record_at(table.header_length, table.record_length, table.records + 1ull);
    table_file.truncate(end);
    table_file.write_at(end, &dbf::kEndMarker, 1);
    // The header's date and count as they were (the file reaches past the
    // header: its length was at least a header's).
    char head_bytes[dbf::kHeaderSize];
    table_file.read_at(0, head_bytes, sizeof head_bytes);
    dbf::TableHeader head = dbf::decode_header(head_bytes);
    head.updated = table.updated;
    head.record_count = table.records;
    dbf::encode_header(head, head_bytes);
    table_file.write_at(dbf::kStampAt, head_bytes + dbf::kStampAt, dbf::kStampSize);
    table_file.sync();
  }
  rebuild_indexes(table);
}

// A committed replacement: renamed over its table unless a run killed
// after the rename already did so, then the indexes built from the new
// table. Doing it again is harmless.
void put_in_place(const Journal::TableInfo& table, const fs::path& replacement) {
  std::error_code ec;
  if (fs::exists(replacement, ec)) {
    try {
      base::move_into_place(replacement, table.path);
    } catch (const base::FileError& e) {
      throw OpenError("Cannot replace file", table.path.string(), e.error_number());
    }
  }
  point("table renamed");
  rebuild_indexes(table);
  point("replacement done");
}

// An undone replacement: the table written, or what was written of it.
void remove_replacement(const fs::path& replacement) {
  std::error_code ec;
  fs::remove(replacement, ec);
  fs::remove(base::beside(replacement), ec);
  base::sync_directory_of(replacement);
}

// A pack held back to the commit.
void pack_files(const Journal::TableInfo& table) {
  std::error_code ec;
  if (fs::exists(table.path, ec)) in_own_area(table, &WorkArea::pack);
}

// An area opened again on its table once the change has put the files
// right: the same indexes, alias and filter, at the first record.
struct Reopen {
  WorkArea* area;
  fs::path table;
  std::vector<IndexFile> indexes;
  std::string alias, filter;

  static Reopen of(WorkArea& area, const Journal::TableInfo& table) {
    return {&area, table.path, index_paths(table), area.alias(), area.filter_text()};
  }
  void open() const {
    area->use(table, indexes, alias);
    if (!filter.empty()) {
      area->set_filter(filter);
      area->go_top();
    }
  }
};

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
  Enlisted enlisted;
  enlisted.info.path = table.path();
  enlisted.info.header_length = table.header_length();
  enlisted.info.record_length = table.record_length();
  enlisted.info.records = table.record_count();
  enlisted.info.updated = dbf::decode_header(table.header_bytes().data()).updated;
  for (size_t i = 0; i < area.index_count(); ++i) {
    NtxIndex& index = area.index(i);
    enlisted.info.indexes.push_back({index.path(), index.expression(), index.key_size(), index.decimals()});
  }
  enlisted.area = &area;
  enlisted.table = &table;
  enlisted.file = File::open(table.path(), false);
  append_entry(kTable, encode_table(enlisted.info));
  file_.sync();
  tables_.push_back(std::move(enlisted));
  table.set_journal(this);
  point("table enlisted");
}

Journal::Enlisted& Journal::find(const DbfTable& table) {
  for (Enlisted& enlisted : tables_)
    if (enlisted.table == &table) return enlisted;
  throw Error(ErrorKind::Other, "Table is not in the change:", table.path().string());
}

void Journal::before_write(const DbfTable& table, uint32_t recno) {
  Enlisted& enlisted = find(table);
  if (recno == 0 || recno > enlisted.info.records) return;  // appended since: cut away on rollback
  const uint32_t per_run = static_cast<uint32_t>(std::max<size_t>(1, kRunBytes / enlisted.info.record_length));
  const uint32_t run = (recno - 1) / per_run;
  if (enlisted.runs.count(run)) return;
  const uint32_t first = run * per_run + 1;
  const uint32_t count = std::min(per_run, enlisted.info.records - first + 1);
  std::string payload;
  put_u32(payload, static_cast<uint32_t>(&enlisted - tables_.data()));
  put_u32(payload, first);
  put_u32(payload, count);
  const size_t at = payload.size(), bytes = static_cast<size_t>(count) * enlisted.info.record_length;
  payload.resize(at + bytes);
  const uint64_t first_at = dbf::record_at(enlisted.info.header_length, enlisted.info.record_length, first);
  if (enlisted.file.read_at(first_at, payload.data() + at, bytes) != bytes)
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", enlisted.info.path.string());
  append_entry(kImage, payload);
  file_.sync();
  enlisted.runs.insert(run);
  point("before-image written");
}

void Journal::hold_pack(const DbfTable& table) { find(table).pack = true; }

void Journal::replace_at_commit(WorkArea& area, const fs::path& replacement) {
  if (!active_) throw Error(ErrorKind::Other, "The change is already over:", path_.string());
  Enlisted& enlisted = find(area.table());
  if (!enlisted.replacement.empty())
    throw Error(ErrorKind::Other, "Table is replaced twice in one change:", enlisted.info.path.string());
  std::string payload;
  put_u32(payload, static_cast<uint32_t>(&enlisted - tables_.data()));
  put_text(payload, replacement.string());
  append_entry(kReplace, payload);
  file_.sync();
  enlisted.replacement = replacement;
  point("replacement noted");
}

// A replacement that would not fit its table's indexes must be refused
// before the commit marker, while the change can still be undone. The
// fields are compared as the tables declare them: other bytes of the
// descriptors may differ between the tools that wrote the two files.
void Journal::check_replacement(const Enlisted& enlisted) const {
  std::error_code ec;
  if (!fs::exists(enlisted.replacement, ec))
    throw Error(ErrorKind::Other, "The new table was not written:", enlisted.replacement.string());
  auto same = [](const FieldDef& a, const FieldDef& b) {
    return a.name == b.name && a.type == b.type && a.length == b.length && a.decimals == b.decimals;
  };
  const Schema fresh = DbfTable(enlisted.replacement).schema(), old = enlisted.area->table().schema();
  if (!std::equal(fresh.begin(), fresh.end(), old.begin(), old.end(), same))
    throw Error(ErrorKind::Other, "The new table has other fields than", enlisted.info.path.string());
}

// Whether the area still has the table open that was enlisted (a table
// opened again in the same area starts out of the change).
bool Journal::holds(const Enlisted& enlisted) const {
  return enlisted.area->is_open() && enlisted.area->table().journal() == this;
}

void Journal::detach() {
  for (Enlisted& enlisted : tables_)
    if (holds(enlisted)) enlisted.area->table().set_journal(nullptr);
}

void Journal::commit() {
  if (!active_) throw Error(ErrorKind::Other, "The change is already over:", path_.string());
  for (Enlisted& enlisted : tables_) {
    if (!holds(enlisted))
      throw Error(ErrorKind::Other, "A table of the change was closed before its end:", enlisted.info.path.string());
    enlisted.file.sync();
    for (const IndexInfo& index : enlisted.info.indexes) File::open(index.path, false).sync();
    if (!enlisted.replacement.empty()) {
      check_replacement(enlisted);
      File::open(enlisted.replacement, false).sync();
    }
  }
  point("tables flushed");
  std::string payload;
  std::vector<uint32_t> packs;
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].pack && tables_[i].replacement.empty()) packs.push_back(static_cast<uint32_t>(i));
  put_u32(payload, static_cast<uint32_t>(packs.size()));
  for (uint32_t id : packs) put_u32(payload, id);
  append_entry(kCommit, payload);
  file_.sync();
  // From here on the change stands: a failure below is finished by the
  // next start, never rolled back.
  active_ = false;
  detach();
  point("commit marker written");
  for (Enlisted& enlisted : tables_) {
    if (enlisted.replacement.empty()) continue;
    const Reopen reopen = Reopen::of(*enlisted.area, enlisted.info);
    enlisted.area->close();
    enlisted.file.close();
    put_in_place(enlisted.info, enlisted.replacement);
    reopen.open();
  }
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
  std::vector<Reopen> to_reopen;
  for (Enlisted& enlisted : tables_)
    if (holds(enlisted)) to_reopen.push_back(Reopen::of(*enlisted.area, enlisted.info));
  detach();
  for (Enlisted& enlisted : tables_) enlisted.file.close();
  for (const Reopen& reopen : to_reopen) reopen.area->close();
  file_.close();
  recover(path_);
  for (const Reopen& reopen : to_reopen) reopen.open();
}

bool Journal::recover(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return false;
  std::string bytes;
  {
    File file = File::open(path, false);
    bytes.resize(file.size());
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
  }
  Contents contents;
  try {
    contents = parse(bytes);
  } catch (const Error& e) {
    throw Error(ErrorKind::Database, e.info(), path.string());  // left in place: not ours to throw away
  }
  if (contents.committed) {
    for (const Replacement& replacement : contents.replacements)
      put_in_place(contents.tables[replacement.table], replacement.file);
    for (uint32_t id : contents.packs) {
      pack_files(contents.tables[id]);
      point("pack done");
    }
  } else {
    for (const Replacement& replacement : contents.replacements) remove_replacement(replacement.file);
    for (uint32_t id = 0; id < contents.tables.size(); ++id) {
      restore(contents.tables[id], contents.images, id);
      point("table restored");
    }
  }
  remove_journal(path);
  return true;
}

}  // namespace xbase
