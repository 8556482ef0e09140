#include "core/settings_table.h"

#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/state.h"
#include "xbase/field_codec.h"

namespace core {

namespace {


// The one record, current in area 4 (which becomes the current area).
xbase::WorkArea& record(State& st) {
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  if (!a.is_open()) open_settings(st);
  st.ws.select(Area::Settings);
  if (a.recno() != 1) a.go_to(1);
  return a;
}

std::string text_of(xbase::WorkArea& a, std::string_view field) { return a.value(field).text(); }
long number_of(xbase::WorkArea& a, std::string_view field) { return xbase::whole_number(a.value(field).number()); }

// A settings table without its record (emptied by an import that found
// nothing to bring in) starts over as on a first run: factory settings,
// no data files yet.
void give_factory_record(xbase::WorkArea& a) {
  a.append_blank();
  for (const FieldValue& v : factory_settings()) {
    if (!a.binding(v.field)) continue;
    bool numeric = a.binding(v.field)->type == xbase::FieldType::Numeric;
    a.replace(v.field, numeric ? xbase::Value::number(xbase::parse_number(v.text)) : xbase::Value::text(v.text));
  }
}

}  // namespace

void open_settings(State& st) {
  open_table(st, Area::Settings, "COLOUR.SET");
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  if (a.lastrec() == 0) give_factory_record(a);
}

SettingsRecord read_settings(State& st) {
  xbase::WorkArea& a = record(st);
  SettingsRecord s;
  s.DAT = text_of(a, "DAT");
  s.FNAME = text_of(a, "FNAME");
  s.RED = text_of(a, "RED");
  s.AUTO = text_of(a, "AUTO");
  s.SAV = text_of(a, "SAV");
  s.ZWAP1 = text_of(a, "ZWAP1");
  s.ZWAPP = number_of(a, "ZWAPP");
  s.SYA = text_of(a, "SYA");
  s.SYAB = text_of(a, "SYAB");
  s.ENH = text_of(a, "ENH");
  s.BAK = text_of(a, "BAK");
  s.BOR = text_of(a, "BOR");
  s.FORM = text_of(a, "FORM");
  s.OPT = text_of(a, "OPT");
  s.FILL = number_of(a, "FILL");
  s.USET = number_of(a, "USET");
  const char* tips[6] = {"TIP1", "TIP2", "TIP3", "TIP4", "TIP5", "TIP6"};
  for (int i = 0; i < 6; ++i) s.TIP[i] = text_of(a, tips[i]);
  return s;
}

void store_setting(State& st, std::string_view field, const std::string& text) {
  record(st).replace(field, xbase::Value::text(text));
}

void store_setting(State& st, std::string_view field, long number) {
  record(st).replace(field, xbase::Value::number(static_cast<double>(number)));
}

}  // namespace core
