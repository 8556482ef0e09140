#include "core/catalog_tables.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_lock.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/program_dir.h"
#include "xbase/errors.h"
#include "xbase/dbf_table.h"
#include "xbase/ntx_index.h"
#include "xbase/workspace.h"

namespace core {

// The path comes back whether or not the file exists; callers that need the file go through
// existing.
std::filesystem::path resolve(State& st, std::string_view dos_name) {
  if (!st.drives) throw platform::DriveError("No drives are set up");
  return st.drives->resolve(dos_name).path;
}

std::string index_file(std::string_view index_name) { return std::string(index_name) + ".NTX"; }

namespace {

// A name that resolves to nothing is a failed open under that name.
std::filesystem::path existing(State& st, const std::string& dos) {
  // The name is resolved again at each try, so a file that has turned up in the meantime is found.
  return open_retrying(st, dos, [&] {
    if (!st.drives) throw platform::DriveError("No drives are set up");
    platform::DosPath p = st.drives->resolve(dos);
    if (!p.exists) throw xbase::OpenError("File not found", p.path.string(), ENOENT);
    return p.path;
  });
}

// One index of a table, by its DOS name and its path on its drive.
struct IndexToOpen {
  // Points into the caller's list of indexes, which must outlive this object.
  const TableIndex* index;
  std::string dos;
  std::filesystem::path path;
};

// The index built anew from the table in `a` (left closed), on its own
// key when its header still names one it may have, else on its first.
void build_anew(State& st, xbase::WorkArea& a, const std::filesystem::path& table, const IndexToOpen& index,
                const char* was) {
  platform::Screen::Saved shown = st.con.screen().save();
  WORK(st);
  std::string key = index.index->keys.front();
  if (std::optional<std::string> own = xbase::NtxIndex::stored_expression(index.path)) {
    for (const std::string& accepted : index.index->keys)
      if (base::iequals(*own, accepted)) key = accepted;
  }
  open_retrying(st, index.dos, [&] {
    a.use(table);
    a.index_on(key, index.path);
  });
  a.close();
  st.con.screen().restore(shown);
  repair_note(st, "Index " + index.dos + " Was " + was + ": Built Anew On " + key,
              "{The Catalogue Is Whole: An Index Only Keeps Its Order}");
}

std::vector<xbase::IndexFile> index_files(const std::vector<IndexToOpen>& indexes) {
  std::vector<xbase::IndexFile> files;
  for (const IndexToOpen& index : indexes) files.emplace_back(index.path, index.index->keys);
  return files;
}

// USE table INDEX indexes in `a`, each index that fails its checks built
// anew once; a second failure of one index is a fault.
void use_repairing(State& st, xbase::WorkArea& a, const std::string& dos, const std::filesystem::path& table,
                   const std::vector<IndexToOpen>& indexes) {
  // One mark for each index, by position. It bounds the loop: with one index, the second
  // IndexError leaves the function.
  std::vector<bool> rebuilt(indexes.size());
  for (;;) {
    try {
      open_retrying(st, dos, [&] { a.use(table, index_files(indexes)); });
      return;
    } catch (const xbase::IndexError& damaged) {
      // The error names the index by its path, so the comparison is with the resolved path and not
      // the DOS name.
      auto it = std::find_if(indexes.begin(), indexes.end(),
                             [&](const IndexToOpen& index) { return index.path.string() == damaged.index(); });
      const size_t at = static_cast<size_t>(it - indexes.begin());
      // The end test comes first because at is then one past the last mark. An index not in the
      // list cannot be rebuilt here, so its error goes on to the caller.
      if (it == indexes.end() || rebuilt[at]) throw;
      rebuilt[at] = true;
      build_anew(st, a, table, *it, "Damaged");
    }
  }
}

TableIndex file_line_index(State& st) { return {on_drive(st.DD, st.FFN), file_line_index_keys()}; }
TableIndex disk_index(State& st) { return {on_drive(st.DD, st.TT), disk_index_keys()}; }
TableIndex entry_index(State& st) { return {on_drive(st.DD, st.entry_index), entry_index_keys()}; }

// A table whose header length does not fit its field list is misread
// whole: refused, unless the field list shows the right length and the
// user has it put right, the old file kept as NAME.BAK. True when it was.
bool repair_layout(State& st, const std::string& dos, const xbase::TableLayoutError& fault) {
  if (!fault.records_at()) return false;
  const std::string backup = base::backup_of(std::filesystem::path(dos.substr(dos.find(':') + 1))).string();
  std::string answer = "N";
  const bool repair = ask(st,
                          dos + ": Header Length " + std::to_string(fault.header_length()) + " Should Be " +
                              std::to_string(*fault.records_at()) + ". Put It Right?",
                          answer, 2, "{Y or N: The Old One Is Kept As " + backup + "}") &&
                      is_yes(answer);
  if (!repair) return false;
  xbase::DbfTable::repair_header_length(fault.table(), *fault.records_at());
  return true;
}

// What the open of a table found short at its end (a header that counts
// more records than the file holds, a last record cut short), said once a
// run; the table itself puts it right at its next write.
void tell_shortfall(State& st, const std::string& dos, const xbase::DbfTable& table) {
  const std::optional<xbase::DbfTable::Shortfall>& found = table.shortfall();
  if (!found || !st.shortfalls_told.insert(table.path()).second) return;
  const std::string whole = std::to_string(found->whole);
  if (found->cut_bytes == 0) {
    repair_note(st, dos + " Counts " + std::to_string(found->counted) + " Records But Holds " + whole,
                "{Its Count Is Put Right When The Table Is Next Written}");
    return;
  }
  const std::string cut = std::to_string(found->cut_bytes);
  repair_note(st,
              dos + " Holds " + whole + " Whole Records And One Cut Short (" + cut + " Of " +
                  std::to_string(table.record_length()) + " Bytes)",
              "{Put Right When Next Written: The " + cut + " Bytes Are Kept In " +
                  base::backup_of(table.path()).filename().string() + "}");
}

}  // namespace

void open_table(State& st, Area area, std::string_view file, const std::vector<TableIndex>& indexes) {
  xbase::WorkArea& a = st.ws.area(area);
  st.ws.select(area);
  a.close();
  const std::string dos(file);
  std::filesystem::path table = existing(st, dos);
  std::vector<IndexToOpen> to_open;
  for (const TableIndex& index : indexes) {
    IndexToOpen one{&index, index_file(index.name), {}};
    platform::DosPath found = open_retrying(st, one.dos, [&] {
      if (!st.drives) throw platform::DriveError("No drives are set up");
      return st.drives->resolve(one.dos);
    });
    one.path = found.path;
    if (!found.exists) build_anew(st, a, table, one, "Missing");
    to_open.push_back(std::move(one));
  }
  for (bool repaired = false;;) {
    try {
      use_repairing(st, a, dos, table, to_open);
      break;
    } catch (const xbase::TableLayoutError& fault) {
      if (repaired || !repair_layout(st, dos, fault)) throw;
      repaired = true;
    }
  }
  tell_shortfall(st, dos, a.table());
}

void open_work_table(State& st, Area area, const char* name) {
  auto put_back = [&](const std::string& was, std::string why) {
    std::optional<std::string> bytes = base::read_whole_file(platform::shipped_files_dir() / name);
    if (!bytes) return false;
    base::replace_file(resolve(st, name), *bytes);
    if (!why.empty() && why.back() == ':') why.pop_back();
    repair_note(st, std::string("Work Table ") + name + " Was " + was + ": Made Anew", "{" + why + "}");
    return true;
  };
  if (!is_program_file(name) && st.drives && !st.drives->resolve(name).exists)
    put_back("Missing", "Put Back From The Program's Own Copy");
  try {
    open_table(st, area, name);
  } catch (const xbase::OpenError&) {
    throw;
  } catch (const xbase::Error& damaged) {
    if (damaged.kind() != xbase::ErrorKind::Database || !put_back("Damaged", damaged.info())) throw;
    open_table(st, area, name);
  }
}

void empty_work_tables(State& st) {
  // All three pass through the same area, each open closing the one before, so RED.STS is left
  // open and empty.
  for (const char* name : {"FILELIST.DAT", "TYPE.DAT", "RED.STS"}) {
    open_work_table(st, Area::Work, name);
    st.ws.area(Area::Work).zap();
  }
}

// Each table's fields are checked as it opens (making its layout does),
// so that a table that is not the program's is one clear fault here.
void open_file_lines(State& st) {
  open_table(st, Area::FileLines, on_drive(st.DD, st.FF), {file_line_index(st)});
  LineLayout{st.ws.area(Area::FileLines)};
}

void open_disks(State& st) {
  open_table(st, Area::Disks, on_drive(st.DD, st.SS), {disk_index(st)});
  DiskLayout{st.ws.area(Area::Disks)};
}

void open_entries(State& st) {
  xbase::WorkArea& a = st.ws.area(Area::Entries);
  a.close();
  const std::string dos = on_drive(st.DD, st.entry_table);
  platform::DosPath table;
  try {
    table = st.drives->resolve(dos);
  } catch (const platform::DriveError&) {
    return;  // the other tables' opens have said what is wrong with the drive
  }
  if (!table.exists) {
    // A catalogue written before the entry table: it gets one, empty, with
    // its index; where the drive cannot take it, there is none.
    if (!make_entry_table(table.path, resolve(st, index_file(on_drive(st.DD, st.entry_index))))) return;
  }
  const Area current = current_area(st);
  open_table(st, Area::Entries, dos, {entry_index(st)});
  EntryLayout{a};
  select_area(st, current);
}

bool make_entry_table(const std::filesystem::path& table, const std::filesystem::path& index) {
  try {
    xbase::DbfTable::create(table, entry_table_schema());
    xbase::Workspace ws([](std::string_view) -> const xbase::Value* { return nullptr; });
    ws.area(1).use(table);
    ws.area(1).index_on(entry_index_keys().front(), index);
    return true;
  } catch (const xbase::Error&) {
    std::error_code ignored;
    std::filesystem::remove(table, ignored);
    return false;
  }
}

bool entries_open(State& st) { return st.ws.area(Area::Entries).is_open(); }

void open_catalog_tables(State& st) {
  lock_catalog(st);
  open_file_lines(st);
  open_entries(st);
  open_disks(st);
}

bool rebuild_damaged_index(State& st, const std::filesystem::path& index_path) {
  struct Catalogue {
    Area area;
    std::string table;
    TableIndex index;
  };
  const Catalogue tables[] = {{Area::FileLines, on_drive(st.DD, st.FF), file_line_index(st)},
                              {Area::Disks, on_drive(st.DD, st.SS), disk_index(st)},
                              {Area::Entries, on_drive(st.DD, st.entry_table), entry_index(st)}};
  for (const Catalogue& c : tables) {
    IndexToOpen index{&c.index, index_file(c.index.name), {}};
    index.path = resolve(st, index.dos);
    if (index.path != index_path) continue;
    xbase::WorkArea& a = st.ws.area(c.area);
    a.close();
    build_anew(st, a, existing(st, c.table), index, "Damaged");
    return true;
  }
  return false;
}

void empty_catalog_tables(State& st) {
  const std::unique_ptr<platform::FileLock> lock = lock_changes(st);
  for (Area area : {Area::FileLines, Area::Entries, Area::Disks}) {
    xbase::WorkArea& a = st.ws.area(area);
    st.ws.select(area);
    if (a.is_open()) a.zap();
  }
}

void select_area(State& st, Area area) { st.ws.select(area); }

// The cast relies on the Area values being the workspace's own area numbers.
Area current_area(const State& st) { return static_cast<Area>(st.ws.current_number()); }

void close_all_tables(State& st) {
  // Areas are numbered from 1, so kAreas itself is included.
  for (int area = 1; area <= xbase::Workspace::kAreas; ++area) st.ws.area(area).close();
}

}  // namespace core
