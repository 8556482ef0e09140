#include "xbase/journal.h"

#include <algorithm>
#include <string_view>

#include "base/files.h"
#include "xbase/dbf_format.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/journal_reader.h"
#include "xbase/ntx_index.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace xbase {

namespace {

namespace fs = std::filesystem;

std::function<void(const char*)>& test_hook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void point(const char* name) {
  if (test_hook()) test_hook()(name);
}

std::vector<IndexFile> index_paths(const journal::Table& table) {
  std::vector<IndexFile> paths;
  for (const journal::Index& index : table.indexes) paths.push_back(index.path);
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
void in_own_area(const journal::Table& table, void (WorkArea::*step)()) {
  Workspace workspace;
  WorkArea& area = workspace.area(kStepArea);
  area.use(table.path);
  if (step) (area.*step)();
  for (const journal::Index& index : table.indexes)
    area.index_on(index.key, index.path, index.key_size, index.decimals);
}

// The table's indexes built from scratch on their recorded keys, never
// read: a kill inside a page write may have left one unreadable, or it may
// belong to the table that was there before.
void rebuild_indexes(const journal::Table& table) { in_own_area(table, nullptr); }

// A table put back as it was: its original records, its count, its end
// marker; then its indexes built from scratch, since an entry moved by the
// change may have been anywhere in the tree.
void restore(const journal::Table& table, const std::vector<journal::Image>& images, uint32_t id) {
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
void put_in_place(const journal::Table& table, const fs::path& replacement) {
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
void pack_files(const journal::Table& table) {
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

  static Reopen of(WorkArea& area, const journal::Table& table) {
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

using Loss = Journal::Recovery::Loss;

// What a damaged journal leaves not put right, as its ending decided what
// was done: damage that reads as a before-image costs that image's records
// when the change is undone (and nothing when it is finished); damage that
// reads as a replacement may cost any table when the change is finished
// (the table it names may be the byte damaged);
// damage that reads as nothing known, and what names a table whose number
// is not sure, may cost any table of the change, and one the journal no
// longer names when a table entry may be lost. Nothing applied: every
// table.
std::vector<Loss> losses(const journal::Contents& contents) {
  std::vector<Loss> found;
  bool unknown_table = false;
  auto every_table = [&](size_t from) {
    for (size_t id = from; id < contents.tables.size(); ++id) found.push_back({contents.tables[id].path, 0, 0});
  };
  const bool finished = contents.ending == journal::Ending::Committed;
  if (contents.ending == journal::Ending::Unknown) {
    every_table(0);
    unknown_table = contents.numbered < contents.tables.size();
  }
  for (const journal::Damage& damage : contents.damage) {
    if (damage.lost_nothing) continue;
    unknown_table = unknown_table || damage.may_hold_table;
    if (contents.ending == journal::Ending::Unknown) continue;
    if (damage.image) {
      if (!finished)
        found.push_back({contents.tables[damage.image->table].path, damage.image->first,
                         damage.image->first + damage.image->count - 1});
    } else if (damage.reads_as_replacement) {
      if (finished) every_table(0);  // any table may have missed its replacement
    } else if (damage.may_hold_table || damage.may_be_commit || damage.at != 0) {
      every_table(0);  // anything may be lost in it (the head frame alone is not)
    }
  }
  const size_t unplaced = finished ? contents.unplaced_replacements.size() + contents.unplaced_packs
                                   : contents.unplaced_images;
  if (unplaced > 0) every_table(contents.numbered);
  if (unknown_table) found.push_back({});
  // A table lost whole takes in its records lost; each loss once.
  std::vector<Loss> out;
  for (const Loss& loss : found) {
    const bool covered = std::any_of(found.begin(), found.end(), [&](const Loss& other) {
      return other.table == loss.table && other.first == 0 && loss.first != 0;
    });
    if (!covered && std::find(out.begin(), out.end(), loss) == out.end()) out.push_back(loss);
  }
  return out;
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
  append(journal::head_frame());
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

void Journal::append(const std::string& frame) {
  file_.write_at(end_, frame.data(), frame.size());
  end_ += frame.size();
}

void Journal::append_frame(char type, const std::string& payload) {
  append(journal::encode_numbered_frame(type, ++frames_, payload));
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
  append_frame(journal::kTable, journal::encode_table(enlisted.info));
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
  const uint32_t per_run = journal::images_run(enlisted.info.record_length);
  const uint32_t run = (recno - 1) / per_run;
  if (enlisted.runs.count(run)) return;
  const uint32_t first = run * per_run + 1;
  const uint32_t count = std::min(per_run, enlisted.info.records - first + 1);
  std::string payload = journal::encode_image_head(static_cast<uint32_t>(&enlisted - tables_.data()), first, count);
  const size_t at = payload.size(), bytes = static_cast<size_t>(count) * enlisted.info.record_length;
  payload.resize(at + bytes);
  const uint64_t first_at = dbf::record_at(enlisted.info.header_length, enlisted.info.record_length, first);
  if (enlisted.file.read_at(first_at, payload.data() + at, bytes) != bytes)
    throw Error(ErrorKind::Database, "Table is cut short inside a record:", enlisted.info.path.string());
  append_frame(journal::kImage, payload);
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
  append_frame(journal::kReplace,
               journal::encode_replacement({static_cast<uint32_t>(&enlisted - tables_.data()), replacement}));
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
    for (const journal::Index& index : enlisted.info.indexes) File::open(index.path, false).sync();
    if (!enlisted.replacement.empty()) {
      check_replacement(enlisted);
      File::open(enlisted.replacement, false).sync();
    }
  }
  point("tables flushed");
  std::vector<uint32_t> packs;
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].pack && tables_[i].replacement.empty()) packs.push_back(static_cast<uint32_t>(i));
  append_frame(journal::kCommit, journal::encode_commit(packs));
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
  // A journal that no longer reads back as written (a media fault) is left
  // to the next start, which tells the user what it cannot put right.
  if (!journal::read(journal::bytes_of(path_)).damage.empty())
    throw Error(ErrorKind::Database, "Change journal does not read back; the next start puts it right:", path_.string());
  recover(path_);
  for (const Reopen& reopen : to_reopen) reopen.open();
}

Journal::Recovery Journal::recover(const fs::path& path) {
  Recovery result;
  std::error_code ec;
  if (!fs::exists(path, ec)) return result;
  result.found = true;
  const std::string bytes = journal::bytes_of(path);
  const journal::Contents contents = journal::read(bytes);
  result.damaged = !contents.damage.empty();
  switch (contents.ending) {
    case journal::Ending::Committed:
      for (const journal::Replacement& replacement : contents.replacements)
        put_in_place(contents.tables[replacement.table], replacement.file);
      for (uint32_t id : contents.packs) {
        pack_files(contents.tables[id]);
        point("pack done");
      }
      // A replacement lost in the damage may have been renamed over its
      // table already: every index is built anew from its table, so that
      // none is left out of step with what stands.
      if (result.damaged)
        for (const journal::Table& table : contents.tables) rebuild_indexes(table);
      result.outcome = Recovery::Outcome::Finished;
      break;
    case journal::Ending::NotCommitted:
      for (const journal::Replacement& replacement : contents.replacements) remove_replacement(replacement.file);
      for (const fs::path& file : contents.unplaced_replacements) remove_replacement(file);
      for (uint32_t id = 0; id < contents.tables.size(); ++id) {
        restore(contents.tables[id], contents.images, id);
        point("table restored");
      }
      result.outcome = Recovery::Outcome::RolledBack;
      break;
    case journal::Ending::Unknown:
      result.outcome = Recovery::Outcome::NothingApplied;
      break;
  }
  if (!result.damaged) {
    remove_journal(path);
    return result;
  }
  result.not_put_right = losses(contents);
  result.kept_as = fs::path(path).replace_extension(".BAD");
  try {
    base::move_into_place(path, result.kept_as);
  } catch (const base::FileError& e) {
    throw OpenError("Cannot rename file", path.string(), e.error_number());
  }
  return result;
}

}  // namespace xbase
