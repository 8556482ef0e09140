#include "core/setup_screen.h"

#include <optional>
#include <string>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_names.h"
#include "core/colours.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/keys.h"

namespace core {

namespace {

bool is_z(std::string_view dat) { return !dat.empty() && dat[0] == 'Z'; }
bool is_blank(std::string_view dat) { return base::trim(dat).empty(); }

bool upgrade_requested(std::string_view fname) { return base::upper(base::trim(fname)).starts_with("UPGRADE"); }

void draw_frame(State& st) {
  blank(st, 24, 0, 78);
  box(st, 1, 28, 5, 76);
  shadow(st, 1, 28, 5, 76, shade::Medium);
  for (int row = 2; row <= 4; ++row) blank(st, row, 29, 47);
  say(st, 2, 29, "Colours: N=Black   B=Blue   GR=Brown   BG=Cyan ");
  say(st, 3, 29, "         N+=Gray   RB=Magenta   R=Red   W=White");
  say(st, 4, 29, "ESC=Abort       PageUp=Test       PageDown=Done");
  box(st, 6, 15, 21, 49);
  shadow(st, 6, 15, 21, 49, shade::Solid);  // row 22 from column 16: 36 solid blocks
  for (int row = 7; row <= 20; ++row) blank(st, row, 16, 32);
  say(st, 6, 24, "}Default SetUp{");
}

// The form's rows: every label padded so that its field ends in column 48.
struct SetupField {
  int row;
  const char* label;
  int pad;
  SettingField field;
  std::string SettingsRecord::*text;  // nullptr: the one number, ZWAPP
};

constexpr SetupField kFields[] = {
    {7, "Data Drive:", 31, SettingField::DataDrive, &SettingsRecord::data_drive},
    {8, "File Name:", 24, SettingField::BaseName, &SettingsRecord::base_name},
    {9, "Read Drive:", 31, SettingField::ReadDrive, &SettingsRecord::read_drive},
    {10, "Auto Number?", 31, SettingField::AutoNumber, &SettingsRecord::auto_number},
    {11, "Save Data?", 31, SettingField::SaveData, &SettingsRecord::save_data},
    {12, "Use EXTENDED Memory?", 31, SettingField::ExtendedMemory, &SettingsRecord::extended_memory},
    {13, "K To Protect?", 29, SettingField::KilobytesKept, nullptr},
    {14, "Text:", 30, SettingField::TextColour, &SettingsRecord::text_colour},
    {15, "Text Background:", 30, SettingField::TextBackground, &SettingsRecord::text_background},
    {16, "Inputs:", 30, SettingField::InputColour, &SettingsRecord::input_colour},
    {17, "Input Background:", 30, SettingField::InputBackground, &SettingsRecord::input_background},
    {18, "Border:", 30, SettingField::Border, &SettingsRecord::border},
    {19, "Date Format:", 31, SettingField::DateFormat, &SettingsRecord::date_format},
    {20, "Sort Files By:", 30, SettingField::FileOrder, &SettingsRecord::file_order},
};

void refuse_base_name(State& st, std::string_view fname) {
  message_and_wait(st, "You Have Chosen An Invalid File Name {" + std::string(base::trim(fname)) + "} ! ", "{Try Again}");
}

// A base name that names no DOS file never reaches the record: it is
// refused as it leaves its field, which is then edited again.
bool base_name_accepted(State& st, const std::string& fname) {
  if (valid_base_name(fname)) return true;
  platform::Screen::Saved form_screen = st.con.screen().save();
  refuse_base_name(st, fname);
  st.con.screen().restore(form_screen);
  return false;
}

// Each field goes to the record the moment the cursor leaves it; with
// `held`, to that copy instead (see COLOUR).
int read_form(State& st, const SettingsRecord& rec, SettingsRecord* held) {
  Form form(st);
  for (const SetupField& f : kFields) {
    say(st, f.row, 16, base::pad_right(f.label, f.pad));
    int col = 16 + f.pad + 1;
    const SettingField name = f.field;
    if (f.text)
      form.get(f.row, col, rec.*f.text, [&st, name, held, text = f.text](const std::string& v) {
        if (held) held->*text = v;
        else store_setting(st, name, v);
      });
    else
      form.get_number(f.row, col, rec.kilobytes_kept, "###", [&st, name, held](long v) {
        if (held) held->kilobytes_kept = v;
        else store_setting(st, name, v);
      });
    if (f.text == &SettingsRecord::base_name) form.valid([&st](const std::string& v) { return base_name_accepted(st, v); });
  }
  return form.read();
}

// The fields of the form, as held, written into the record.
void store_form_fields(State& st, const SettingsRecord& rec) {
  for (const SetupField& f : kFields) {
    if (f.text)
      store_setting(st, f.field, rec.*f.text);
    else
      store_setting(st, f.field, rec.kilobytes_kept);
  }
}

void colours_from(State& st, const SettingsRecord& rec) {
  st.SB = rec.text_background;
  st.S = rec.text_colour;
  st.E = rec.input_colour;
  st.BAC = rec.input_background;
  st.B = rec.border;
}

// A colour code that names no colour would leave the screen in colours
// nobody chose: the form is shown again, as for any other refused value.
bool colours_usable(State& st) {
  std::string bad;
  if (set_normal_colours(st, &bad)) return true;
  message_and_wait(st, "Unknown Colour Code {" + std::string(base::trim(bad)) + "} ! ", "{Try Again}");
  return false;
}

}  // namespace

bool refused_base_name(State& st, std::string_view fname) {
  if (!valid_base_name(fname)) {
    refuse_base_name(st, fname);
    return true;
  }
  if (reserved_base_name(fname)) {
    message_and_wait(st, "You Have Chosen A Reserved File Name {" + std::string(base::trim(fname)) + "} ! ", "{Try Again}");
    return true;
  }
  return false;
}

void COLOUR(State& st) {
  // Until the data files exist, what the form takes is held in memory and
  // written to the record only once they have been made: a first SetUp
  // cut short (the terminal closed after the data drive was typed) leaves
  // the settings as they were, so the next start runs it again instead of
  // looking for files that were never made.
  std::optional<SettingsRecord> held;
  for (;;) {
    open_settings(st);
    SettingsRecord rec = read_settings(st);
    if (is_z(rec.data_drive)) st.DD = "Z";
    if (is_z(st.DD)) {
      if (!held) held = rec;
      rec = *held;
    }
    draw_frame(st);
    read_form(st, rec, held ? &*held : nullptr);
    int last = st.BEE;
    platform::Screen::Saved saved = st.con.screen().save();
    rec = held ? *held : read_settings(st);

    if (upgrade_requested(rec.base_name)) {
      import_old_settings(st);
      return;
    }
    if (last == platform::key::Esc && !is_z(rec.data_drive) && !is_blank(rec.data_drive)) return;

    if (last == platform::key::PgUp) {
      colours_from(st, rec);
      colours_usable(st);
      st.con.screen().restore(saved);
      continue;
    }

    st.SAV = rec.save_data;
    apply_swapping(st, rec);
    st.OPT = rec.file_order;
    st.RED = rec.read_drive;
    st.FRM = rec.date_format;
    set_date_format(st, rec.date_format);
    st.AUDO = is_yes(rec.auto_number) ? 1 : 0;
    colours_from(st, rec);

    // A record that holds such a name already (an old file) is refused
    // as well, though the field was not visited.
    if (refused_base_name(st, rec.base_name)) {
      st.con.screen().restore(saved);
      continue;
    }
    set_file_names(st, rec.base_name);
    if (!colours_usable(st)) {
      st.con.screen().restore(saved);
      continue;
    }

    if (is_blank(rec.data_drive)) {
      rec.data_drive = "Z";
      if (held) held->data_drive = rec.data_drive;
      else store_setting(st, SettingField::DataDrive, rec.data_drive);
      st.DD = "Z";
    }
    if (is_z(st.DD)) {
      if (is_z(rec.data_drive)) {
        message_and_wait(st, "You Can Not Specify 'Z' As The Default Data Drive!", "{Try Again}");
      } else {
        WORK(st);
        st.DD = rec.data_drive;
        create_data_files(st);
        open_settings(st);
        if (held) store_form_fields(st, *held);
        held.reset();
      }
    }
    if (!is_z(rec.data_drive)) {
      st.DD = rec.data_drive;
      return;
    }
    st.con.screen().restore(saved);
  }
}

}  // namespace core
