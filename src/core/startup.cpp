#include "core/startup.h"

#include <string>

#include "core/boxes.h"
#include "core/catalog_change.h"
#include "core/catalog_counters.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/colours.h"
#include "core/config_notes.h"
#include "core/fault_handlers.h"
#include "core/key_wait.h"
#include "core/left_overs.h"
#include "core/logo.h"
#include "core/main_menu.h"
#include "core/main_screen.h"
#include "core/mouse/mouse_module.h"
#include "core/screen_text.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/setup_screen.h"
#include "core/state.h"

namespace core {

namespace {

// Colour codes that name no colour must not leave the main screen in
// whatever the splash left: the factory colours stand in, and the user is
// told where to put it right.
void draw_main_screen(State& st) {
  std::string bad;
  bool usable = set_normal_colours(st, &bad);
  if (!usable) set_colour(st, "W+/B,N/W,B");
  clear_screen(st);
  OPN(st);
  if (!usable) say(st, 0, 0, "Unknown Colour Code " + bad + " In The Settings: Utilities, Set Defaults Corrects It");
}

void run_setup(State& st) {
  select_area(st, Area::Settings);
  set_normal_colours(st);
  COLOUR(st);
  draw_main_screen(st);
}

// The refusal over the main screen, which comes back after the key.
bool stored_base_name_refused(State& st) {
  const platform::Screen::Saved shown = st.con.screen().save();
  const bool refused = refused_base_name(st, st.TT);
  st.con.screen().restore(shown);
  return refused;
}

// A blank data drive means no data files, as "Z" does.
bool no_data_files(const std::string& dat) { return dat.empty() || dat[0] == 'Z' || dat[0] == ' '; }

}  // namespace

void startup(State& st) {
  // A change a killed run left is put right before any table is opened.
  recover_catalog_change(st);
  LOGO(st);
  M_SET_ON(st);
  st.QQ = 18;
  st.LINE = std::string(80, '\xCD');
  st.LINE1 = std::string(78, '\xCD');
  st.FRAME = std::string(kDoubleFrame);

  empty_work_tables(st);

  open_settings(st);
  SettingsRecord rec = read_settings(st);
  apply_swapping(st, rec);
  apply_settings(st, rec);
  tell_room_wanted(st);  // a change that waits for room on the data drive says how much

  blank(st, 24, 0, 80);
  st.con.screen().set_cursor(23, 0);
  key_wait(st);

  draw_main_screen(st);
  tell_platform_config_problems(st);
  if (no_data_files(rec.data_drive)) {
    run_setup(st);
  } else {
    // The base name from the record is checked as a typed one is: one that
    // names no file of the data drive ("..\..\X") or both tables as one
    // file never reaches a file name; the SetUp screen takes a better one.
    while (stored_base_name_refused(st)) run_setup(st);
  }
  open_catalog_tables(st);
  remove_left_overs(st);
  // Tables that a waiting journal has yet to put right do not count.
  if (!st.journal_waits && correct_counters(st).marked > 0) clear_selection_marks(st);
}

void run_program(State& st) {
  try {
    startup(st);
    main_menu(st);
  } catch (...) {
    report_fault(st);
  }
}

}  // namespace core
