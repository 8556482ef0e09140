#include "catalog/disk_store.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "xbase/dbf_table.h"
#include "xbase/file_io.h"
#include "xbase/value.h"
#include "xbase/work_area.h"
#include "xbase/workspace.h"

namespace catalog {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kJournalMagic = "vellix store journal 1";

// One table as the journal knows it: what it held before the store began.
struct JournalTable {
  fs::path table, index;
  std::string key;  // the index's key expression
  uint32_t records = 0;
};

// NUL between the fields: no path and no key expression holds one.
std::string encode(const JournalTable (&tables)[2]) {
  std::string out(kJournalMagic);
  for (const JournalTable& t : tables)
    for (const std::string& field : {t.table.string(), t.index.string(), t.key, std::to_string(t.records)})
      out += '\0' + field;
  return out;
}

std::optional<std::vector<JournalTable>> decode(std::string_view bytes) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (;;) {
    size_t end = bytes.find('\0', pos);
    fields.emplace_back(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  if (fields.size() != 9 || fields[0] != kJournalMagic) return std::nullopt;
  std::vector<JournalTable> tables;
  for (size_t i = 1; i < fields.size(); i += 4) {
    const std::string& count = fields[i + 3];
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    tables.push_back({fields[i], fields[i + 1], fields[i + 2], static_cast<uint32_t>(std::stoul(count))});
  }
  return tables;
}

// Written beside and renamed into place: a journal is whole or absent.
void write_journal(const fs::path& path, const std::string& bytes) {
  xb::File tmp = xb::File::create(xb::beside(path));
  tmp.write_at(0, bytes.data(), bytes.size());
  xb::commit_beside(tmp, path);
}

void sync_file(const fs::path& path) { xb::File::open(path, true).sync(); }

// The table cut back to its first `records` records (written beside and
// renamed into place), then its index built anew from the key.
void restore(const JournalTable& t) {
  {
    xb::DbfTable table(t.table);
    if (table.record_count() > t.records) {
      xb::DbfWriter writer(t.table, table.header_bytes());
      for (uint32_t r = 1; r <= t.records; ++r) writer.add(table.record(r));
      writer.commit();
    }
  }
  xb::Workspace ws;
  xb::WorkArea& area = ws.area(1);
  area.use(t.table);
  area.index_on(t.key, t.index);
}

xb::Value text(const std::string& s) { return xb::Value::text(s); }
xb::Value number(double n) { return xb::Value::number(n); }

}  // namespace

void store_disk(const CatalogFiles& files, const fs::path& journal, const DiskToStore& disk,
                const std::function<void(StoreStep)>& at_step) {
  auto step = [&](StoreStep s) {
    if (at_step) at_step(s);
  };
  xb::Workspace ws;
  xb::WorkArea& lines = ws.area(2);
  xb::WorkArea& disks = ws.area(3);
  lines.use(files.lines, {files.lines_index});
  disks.use(files.disks, {files.disks_index});
  const JournalTable before[2] = {
      {files.disks, files.disks_index, disks.index(0).expression(), disks.lastrec()},
      {files.lines, files.lines_index, lines.index(0).expression(), lines.lastrec()},
  };
  write_journal(journal, encode(before));
  step(StoreStep::JournalWritten);

  disks.append_blank();
  disks.replace("TITLE", text(disk.TITLE));
  disks.replace("CODE", text(disk.CODE));
  disks.replace("RMK", text(disk.RMK));
  disks.replace("RMK2", text(disk.RMK2));
  disks.replace("COUNT", number(static_cast<double>(disk.COUNT)));
  disks.replace("TNUM", text(disk.TNUM));
  disks.replace("FREE", text(disk.FREE));
  disks.replace("FREEZ", number(static_cast<double>(disk.FREEZ)));
  step(StoreStep::DiskAppended);

  for (const std::string& line : disk.lines) {
    lines.append_blank();
    lines.replace("L1", text(line));
    lines.replace("COUNT", number(static_cast<double>(disk.COUNT)));
    step(StoreStep::LineAppended);
  }
  disks.close();
  lines.close();
  for (const fs::path& p : {files.disks, files.disks_index, files.lines, files.lines_index}) sync_file(p);
  step(StoreStep::TablesFlushed);

  fs::remove(journal);
  step(StoreStep::JournalRemoved);
}

bool undo_unfinished_store(const fs::path& journal) {
  std::error_code ec;
  if (!fs::exists(journal, ec)) return false;
  std::ifstream in(journal, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  // Nothing but a whole journal is ever in place; anything else is not ours.
  if (auto tables = decode(bytes))
    for (const JournalTable& t : *tables) restore(t);
  fs::remove(journal);
  return true;
}

}  // namespace catalog
