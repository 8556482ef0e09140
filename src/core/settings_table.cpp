#include "core/settings_table.h"

#include <memory>
#include <vector>

#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/fault_handlers.h"
#include "core/state.h"
#include "platform/drives.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace core {

namespace {

constexpr std::string_view kSettingsFile = "COLOUR.SET";

xb::DbfTable& table(State& st) {
  CoreTables& t = core_tables(st);
  if (!t.settings) open_settings(st);
  t.current_area = 4;
  return *t.settings;
}

std::string text_of(xb::DbfTable& t, const char* record, std::string_view name) {
  const xb::FieldInfo* f = t.field(name);
  return f ? std::string(xb::field_bytes(record, *f)) : std::string();
}

long number_of(xb::DbfTable& t, const char* record, std::string_view name) {
  const xb::FieldInfo* f = t.field(name);
  return f ? static_cast<long>(xb::parse_number(xb::field_bytes(record, *f))) : 0;
}

void store(xb::DbfTable& t, std::string_view name, const xb::Value& value) {
  const xb::FieldInfo* f = t.field(name);
  if (!f) throw xb::Error(xb::ErrorKind::Database, "Settings table has no field", std::string(name));
  const char* current = t.record(1);
  std::vector<char> rec(current, current + t.record_length());
  xb::store_value(rec.data(), *f, value);
  t.write_record(1, rec.data());
}

// A settings table without its record (emptied by an import that found
// nothing to bring in) starts over as on a first run: factory settings,
// no data files yet.
void give_factory_record(xb::DbfTable& t) {
  std::vector<char> rec(t.blank_record(), t.blank_record() + t.record_length());
  for (const FieldValue& v : factory_settings()) {
    const xb::FieldInfo* f = t.field(v.field);
    if (!f) continue;
    if (f->def.type == xb::FieldType::Numeric)
      xb::store_value(rec.data(), *f, xb::Value::number(xb::parse_number(v.text)));
    else
      xb::store_value(rec.data(), *f, xb::Value::text(v.text));
  }
  t.append(rec.data());
}

}  // namespace

void open_settings(State& st) {
  CoreTables& t = core_tables(st);
  t.current_area = 4;
  t.settings.reset();
  open_retrying(st, kSettingsFile, [&] { t.settings.emplace(resolve(st, kSettingsFile)); });
  if (t.settings->record_count() == 0) give_factory_record(*t.settings);
}

SettingsRecord read_settings(State& st) {
  xb::DbfTable& t = table(st);
  const char* r = t.record(1);
  SettingsRecord s;
  s.DAT = text_of(t, r, "DAT");
  s.FNAME = text_of(t, r, "FNAME");
  s.RED = text_of(t, r, "RED");
  s.AUTO = text_of(t, r, "AUTO");
  s.SAV = text_of(t, r, "SAV");
  s.ZWAP1 = text_of(t, r, "ZWAP1");
  s.ZWAPP = number_of(t, r, "ZWAPP");
  s.SYA = text_of(t, r, "SYA");
  s.SYAB = text_of(t, r, "SYAB");
  s.ENH = text_of(t, r, "ENH");
  s.BAK = text_of(t, r, "BAK");
  s.BOR = text_of(t, r, "BOR");
  s.FORM = text_of(t, r, "FORM");
  s.OPT = text_of(t, r, "OPT");
  s.FILL = number_of(t, r, "FILL");
  s.USET = number_of(t, r, "USET");
  const char* tips[6] = {"TIP1", "TIP2", "TIP3", "TIP4", "TIP5", "TIP6"};
  for (int i = 0; i < 6; ++i) s.TIP[i] = text_of(t, r, tips[i]);
  return s;
}

void store_setting(State& st, std::string_view field, const std::string& text) {
  store(table(st), field, xb::Value::text(text));
}

void store_setting(State& st, std::string_view field, long number) {
  store(table(st), field, xb::Value::number(static_cast<double>(number)));
}

}  // namespace core
