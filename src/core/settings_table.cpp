#include "core/settings_table.h"

#include "base/files.h"
#include "core/catalog_schema.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/settings_repair.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/program_dir.h"
#include "xbase/errors.h"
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

std::string text_of(xbase::WorkArea& a, SettingField field) { return a.value(field_name(field)).text(); }
long number_of(xbase::WorkArea& a, SettingField field) { return xbase::whole_number(a.value(field_name(field)).number()); }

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

constexpr const char* kSettings = "COLOUR.SET";
constexpr const char* kDamagedSettings = "COLOUR.BAK";

// The settings table made anew from the program's own copy with every field
// of the damaged one that can still be read, the damaged file kept as
// COLOUR.BAK, and a note saying so. False when there is no own copy to
// make it from.
bool make_settings_anew(State& st, const std::filesystem::path& path, std::string fault) {
  const std::optional<std::string> own = base::read_whole_file(platform::shipped_files_dir() / kSettings);
  const std::optional<std::string> found = base::read_whole_file(path);
  if (!own || !found) return false;
  st.ws.area(Area::Settings).close();
  const SettingsMadeAnew made = settings_made_anew(*found, *own);
  base::replace_file(resolve(st, kDamagedSettings), *found);
  base::replace_file(path, made.table);
  if (!fault.empty() && fault.back() == ':') fault.pop_back();
  std::string detail = "{" + fault + "; The Old File Is Kept As " + kDamagedSettings + "}";
  if (detail.size() > 72) detail = "{" + fault + "}";
  repair_note(st,
              std::string("Settings Table ") + kSettings + " Was Damaged: Made Anew, " + std::to_string(made.kept) +
                  " Of " + std::to_string(made.fields) + " Fields Kept",
              detail);
  return true;
}

}  // namespace

void open_settings(State& st) {
  // The file itself is looked at first: a table the engine would open may
  // still lack a field the program reads, or hold one of another type.
  if (st.drives) {
    const platform::DosPath found = st.drives->resolve(kSettings);
    const std::optional<std::string> own = base::read_whole_file(platform::shipped_files_dir() / kSettings);
    const std::optional<std::string> bytes = found.exists ? base::read_whole_file(found.path) : std::nullopt;
    if (own && bytes) {
      const std::string fault = settings_fault(*bytes, *own);
      if (!fault.empty()) make_settings_anew(st, found.path, fault);
    }
  }
  try {
    open_table(st, Area::Settings, kSettings);
  } catch (const xbase::OpenError&) {
    throw;
  } catch (const xbase::Error& damaged) {
    if (damaged.kind() != xbase::ErrorKind::Database || !make_settings_anew(st, resolve(st, kSettings), damaged.info()))
      throw;
    open_table(st, Area::Settings, kSettings);
  }
  xbase::WorkArea& a = st.ws.area(Area::Settings);
  if (a.lastrec() == 0) give_factory_record(a);
}

SettingsRecord read_settings(State& st) {
  xbase::WorkArea& a = record(st);
  using F = SettingField;
  SettingsRecord s;
  s.data_drive = text_of(a, F::DataDrive);
  s.base_name = text_of(a, F::BaseName);
  s.read_drive = text_of(a, F::ReadDrive);
  s.auto_number = text_of(a, F::AutoNumber);
  s.save_data = text_of(a, F::SaveData);
  s.extended_memory = text_of(a, F::ExtendedMemory);
  s.kilobytes_kept = number_of(a, F::KilobytesKept);
  s.text_colour = text_of(a, F::TextColour);
  s.text_background = text_of(a, F::TextBackground);
  s.input_colour = text_of(a, F::InputColour);
  s.input_background = text_of(a, F::InputBackground);
  s.border = text_of(a, F::Border);
  s.date_format = text_of(a, F::DateFormat);
  s.file_order = text_of(a, F::FileOrder);
  s.disk_count = number_of(a, F::DiskCount);
  s.numbering_mark = number_of(a, F::NumberingMark);
  for (int i = 0; i < kTips; ++i) s.tips[i] = text_of(a, tip_field(i));
  return s;
}

void store_setting(State& st, SettingField field, const std::string& text) {
  record(st).replace(field_name(field), xbase::Value::text(text));
}

void store_setting(State& st, SettingField field, long number) {
  record(st).replace(field_name(field), xbase::Value::number(static_cast<double>(number)));
}

}  // namespace core
