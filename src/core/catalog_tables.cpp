#include "core/catalog_tables.h"

#include <cerrno>
#include <string>

#include "core/catalog_lock.h"
#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/state.h"
#include "platform/drives.h"
#include "xbase/errors.h"

namespace core {

std::filesystem::path resolve(State& st, std::string_view dos_name) {
  if (!st.drives) throw platform::DriveError("No drives are set up");
  return st.drives->resolve(dos_name).path;
}

std::string index_file(std::string_view index_name) { return std::string(index_name) + ".NTX"; }

namespace {

// A name that resolves to nothing is a failed open under that name.
std::filesystem::path existing(State& st, const std::string& dos) {
  return open_retrying(st, dos, [&] {
    if (!st.drives) throw platform::DriveError("No drives are set up");
    platform::DosPath p = st.drives->resolve(dos);
    if (!p.exists) throw xbase::OpenError("File not found", p.path.string(), ENOENT);
    return p.path;
  });
}

}  // namespace

void open_table(State& st, Area area, std::string_view file, const std::vector<std::string>& indexes) {
  xbase::WorkArea& a = st.ws.area(area);
  st.ws.select(area);
  a.close();
  const std::string dos(file);
  std::filesystem::path table = existing(st, dos);
  std::vector<std::filesystem::path> index_paths;
  for (const std::string& index : indexes) index_paths.push_back(existing(st, index_file(index)));
  open_retrying(st, dos, [&] { a.use(table, index_paths); });
}

void empty_work_tables(State& st) {
  open_table(st, Area::Work, "FILELIST.DAT");
  st.ws.area(Area::Work).zap();
  open_table(st, Area::Work, "RED.STS");
  st.ws.area(Area::Work).zap();
}

void open_catalog_tables(State& st) {
  lock_catalog(st);
  open_table(st, Area::FileLines, on_drive(st.DD, st.FF), {on_drive(st.DD, st.FFN)});
  open_table(st, Area::Disks, on_drive(st.DD, st.SS), {on_drive(st.DD, st.TT)});
}

void empty_catalog_tables(State& st) {
  for (Area area : {Area::FileLines, Area::Disks}) {
    xbase::WorkArea& a = st.ws.area(area);
    st.ws.select(area);
    if (a.is_open()) a.zap();
  }
}

void select_area(State& st, Area area) { st.ws.select(area); }

Area current_area(const State& st) { return static_cast<Area>(st.ws.current_number()); }

void close_all_tables(State& st) {
  for (int area = 1; area <= xbase::Workspace::kAreas; ++area) st.ws.area(area).close();
}

}  // namespace core
