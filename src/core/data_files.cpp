// The files the SetUp screen makes and imports: new empty catalogue tables
// on the data drive, and the previous version's settings.
#include <cstdio>
#include <optional>
#include <string>

#include "base/files.h"
#include "core/catalog_change.h"
#include "core/catalog_lock.h"
#include "core/catalog_names.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/settings_table.h"
#include "core/setup_screen.h"
#include "core/state.h"
#include "platform/drives.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"

namespace core {

namespace {

// The records a table holds by its header; nullopt when it is no table
// that can be read (it may hold records all the same).
std::optional<uint32_t> records_in(const std::filesystem::path& table) {
  try {
    return xbase::DbfTable(table).record_count();
  } catch (const xbase::Error&) {
    return std::nullopt;
  }
}

// A table that holds records is replaced by an empty one only when the
// user says so, with its name and its number of records in front of
// them; the old file then stays beside it as NAME.BAK. True when the
// table is to be kept as it is (its index with it).
bool keep_table(State& st, const std::string& dos) {
  platform::DosPath old;
  try {
    old = st.drives->resolve(dos);
  } catch (const platform::DriveError&) {
    return false;  // the copy meets the same fault and reports it
  }
  if (!old.exists) return false;
  const std::optional<uint32_t> records = records_in(old.path);
  if (records == 0u) return false;
  const std::string backup_dos = on_drive(st.DD, old.path.stem().string() + ".BAK");
  const std::string holds = records ? std::to_string(*records) + (*records == 1 ? " Record" : " Records") : "Damaged Records";
  std::string answer = "N";
  const bool replace = ask(st, "Replace " + dos + ", Which Holds " + holds + ", With An Empty Table?", answer, 2,
                           "{Y or N: The Old One Is Kept As " + backup_dos.substr(2) + "}") &&
                       is_yes(answer);
  WORK(st);
  if (!replace) return true;
  open_retrying(st, backup_dos, [&] { base::copy_file(old.path, st.drives->resolve(backup_dos).path); });
  return false;
}

// COPY TO the data name, then INDEX ON key TO the index name. The copy is
// written beside its target and renamed into place, so a table of that
// name is replaced whole or not at all. False when the table was kept.
bool make_table(State& st, const char* templ, const std::string& table, const char* key,
                const std::string& index) {
  const std::string dos = on_drive(st.DD, table);
  open_table(st, Area::Settings, templ);
  lock_catalog(st);  // another program may have these tables open
  if (keep_table(st, dos)) return false;
  const std::unique_ptr<platform::FileLock> lock = lock_changes(st);  // a query may be reading the old one
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  open_retrying(st, dos, [&] { a.copy_to(resolve(st, dos)); });
  open_table(st, Area::Settings, dos);
  const std::string idx = index_file(on_drive(st.DD, index));
  open_retrying(st, idx, [&] { a.index_on(key, resolve(st, idx)); });
  return true;
}

// The entry table goes with the file lines it stands beside: made anew
// when they were (the old one kept as NAME.BAK when it held records), kept
// with them otherwise; a catalogue without one gets it at its first open.
void make_entry_table_with_lines(State& st, bool lines_made) {
  if (!lines_made) return;
  const std::string dos = on_drive(st.DD, st.entry_table);
  const std::filesystem::path table = resolve(st, dos);
  if (std::filesystem::exists(table)) {
    if (records_in(table).value_or(1) > 0)
      open_retrying(st, dos, [&] { base::copy_file(table, resolve(st, on_drive(st.DD, st.entry_index + ".BAK"))); });
    std::filesystem::remove(table);
  }
  make_entry_table(table, resolve(st, index_file(on_drive(st.DD, st.entry_index))));
}

}  // namespace

void create_data_files(State& st) {
  make_table(st, "NEWUSER.DAT", st.SS, disk_index_keys().front().c_str(), st.TT);
  const bool lines_made = make_table(st, "FEWUSER.DAT", st.FF, file_line_index_keys().front().c_str(), st.FFN);
  make_entry_table_with_lines(st, lines_made);
  open_settings(st);
}

void import_old_settings(State& st) {
  constexpr const char* kOld = "COLOUR.OLD";
  open_table(st, Area::Spare, kOld);
  std::filesystem::path old = resolve(st, kOld);
  st.ws.area(Area::Spare).close();
  open_settings(st);
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  a.zap();
  a.append_from(old);
  std::remove(old.c_str());
}

}  // namespace core
