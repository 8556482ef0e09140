// The files the SetUp screen makes and imports: new empty catalogue tables
// on the data drive, and the previous version's settings.
#include <cstdio>
#include <string>

#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/settings_table.h"
#include "core/setup_screen.h"
#include "core/state.h"

namespace core {

namespace {


// COPY TO the data name, then INDEX ON key TO the index name. The copy is
// written beside its target and renamed into place, so a table of that
// name is replaced whole or not at all.
void make_table(State& st, const char* templ, const std::string& table, const char* key,
                const std::string& index) {
  open_table(st, Area::Settings, templ);
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  const std::string dos = on_drive(st.DD, table);
  open_retrying(st, dos, [&] { a.copy_to(resolve(st, dos)); });
  open_table(st, Area::Settings, dos);
  const std::string idx = index_file(on_drive(st.DD, index));
  open_retrying(st, idx, [&] { a.index_on(key, resolve(st, idx)); });
}

}  // namespace

void create_data_files(State& st) {
  make_table(st, "NEWUSER.DAT", st.SS, "TNUM", st.TT);
  make_table(st, "FEWUSER.DAT", st.FF, "COUNT", st.FFN);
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
