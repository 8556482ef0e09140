#include "core/catalog_tables.h"

#include <string>

#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/state.h"
#include "platform/drives.h"

namespace core {

CoreTables& core_tables(State& st) {
  if (!st.tables) st.tables = std::make_shared<CoreTables>();
  return *st.tables;
}

std::filesystem::path resolve(State& st, std::string_view dos_name) {
  if (!st.drives) throw platform::DriveError("No drives are set up");
  return st.drives->resolve(dos_name).path;
}

namespace {

// The index name as the open was given it, with the index extension.
std::string index_file(const std::string& name) { return name + ".NTX"; }

void open_with_index(State& st, std::optional<xb::DbfTable>& table, std::optional<xb::NtxIndex>& index,
                     const std::string& file, const std::string& index_name) {
  index.reset();
  table.reset();
  const std::string dos = on_drive(st.DD, file);
  open_retrying(st, dos, [&] { table.emplace(resolve(st, dos)); });
  const std::string idx = on_drive(st.DD, index_file(index_name));
  open_retrying(st, idx, [&] { index.emplace(resolve(st, idx)); });
  index->first();
}

void empty_with_index(std::optional<xb::DbfTable>& table, std::optional<xb::NtxIndex>& index) {
  if (!table) return;
  table->zap();
  if (index) {
    std::filesystem::path path = index->path();
    std::string expression = index->expression();
    uint16_t key_size = index->key_size();
    uint8_t decimals = index->decimals();
    index.reset();
    xb::NtxIndex::build(path, expression, key_size, decimals, nullptr, 0);
    index.emplace(path);
  }
}

}  // namespace

void empty_work_tables(State& st) {
  select_area(st, 1);
  for (const char* name : {"FILELIST.DAT", "RED.STS"})
    open_retrying(st, name, [&] { xb::DbfTable(resolve(st, name)).zap(); });
}

void open_catalog_tables(State& st) {
  CoreTables& t = core_tables(st);
  t.current_area = 2;
  open_with_index(st, t.lines, t.lines_index, st.FF, st.FFN);
  t.current_area = 3;
  open_with_index(st, t.disks, t.disks_index, st.SS, st.TT);
}

void empty_catalog_tables(State& st) {
  CoreTables& t = core_tables(st);
  t.current_area = 2;
  empty_with_index(t.lines, t.lines_index);
  t.current_area = 3;
  empty_with_index(t.disks, t.disks_index);
}

void select_area(State& st, int area) { core_tables(st).current_area = area; }

void close_all_tables(State& st) {
  CoreTables& t = core_tables(st);
  t.lines_index.reset();
  t.disks_index.reset();
  t.lines.reset();
  t.disks.reset();
  t.settings.reset();
}

}  // namespace core
