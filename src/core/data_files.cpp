// The files the SetUp screen makes and imports: new empty catalogue tables
// on the data drive, and the previous version's settings.
#include <cstdio>
#include <string>
#include <vector>

#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/settings_table.h"
#include "core/setup_screen.h"
#include "core/state.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace core {

namespace {

// COPY TO: the template's records into a new table under the data name,
// written beside it and renamed into place, so an old table of that name is
// replaced whole or not at all.
void copy_template(State& st, const char* templ, const std::string& target) {
  std::optional<xb::DbfTable> source;
  open_retrying(st, templ, [&] { source.emplace(resolve(st, templ)); });
  const std::string dos = on_drive(st.DD, target);
  open_retrying(st, dos, [&] {
    xb::DbfWriter out(resolve(st, dos), source->header_bytes());
    for (uint32_t r = 1; r <= source->record_count(); ++r) {
      const char* rec = source->record(r);
      if (rec[0] != '*') out.add(rec);
    }
    out.commit();
  });
}

// INDEX ON field TO name: character keys as they stand, numbers as the
// index format writes them.
void index_on(State& st, const std::string& table, const char* field, const std::string& index) {
  const std::string dos = on_drive(st.DD, table);
  std::optional<xb::DbfTable> t;
  open_retrying(st, dos, [&] { t.emplace(resolve(st, dos)); });
  const xb::FieldInfo* f = t->field(field);
  if (!f) throw xb::Error(xb::ErrorKind::Database, "Template has no field", field);
  const uint16_t width = f->def.length;
  std::vector<char> keys(static_cast<size_t>(width) * t->record_count());
  for (uint32_t r = 1; r <= t->record_count(); ++r) {
    std::string_view bytes = xb::field_bytes(t->record(r), *f);
    char* key = keys.data() + static_cast<size_t>(r - 1) * width;
    if (f->def.type == xb::FieldType::Numeric)
      xb::encode_numeric_key(xb::parse_number(bytes), width, f->def.decimals, key);
    else
      bytes.copy(key, width);
  }
  const std::string idx = on_drive(st.DD, index + ".NTX");
  open_retrying(st, idx, [&] {
    xb::NtxIndex::build(resolve(st, idx), field, width, f->def.decimals, keys.data(), t->record_count());
  });
}

}  // namespace

void create_data_files(State& st) {
  copy_template(st, "NEWUSER.DAT", st.SS);
  index_on(st, st.SS, "TNUM", st.TT);
  copy_template(st, "FEWUSER.DAT", st.FF);
  index_on(st, st.FF, "COUNT", st.FFN);
}

void import_old_settings(State& st) {
  constexpr const char* kOld = "COLOUR.OLD";
  std::optional<xb::DbfTable> old;
  open_retrying(st, kOld, [&] { old.emplace(resolve(st, kOld)); });
  CoreTables& t = core_tables(st);
  xb::DbfTable& settings = *t.settings;
  // The new record is put together first, so that the settings are never
  // left empty by a fault half way.
  std::vector<std::vector<char>> records;
  for (uint32_t r = 1; r <= old->record_count(); ++r) {
    const char* src = old->record(r);
    if (src[0] == '*') continue;
    std::vector<char> rec(settings.blank_record(), settings.blank_record() + settings.record_length());
    for (const xb::FieldInfo& f : settings.fields()) {
      const xb::FieldInfo* from = old->field(f.def.name);
      if (from) xb::store_value(rec.data(), f, xb::field_value(src, *from));
    }
    records.push_back(std::move(rec));
  }
  std::filesystem::path old_path = old->path();
  old.reset();
  settings.zap();
  for (const auto& rec : records) settings.append(rec.data());
  std::remove(old_path.c_str());
}

}  // namespace core
