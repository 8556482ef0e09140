#include "core/main_menu.h"

#include <string>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/colours.h"
#include "core/form.h"
#include "core/key_wait.h"
#include "core/logo.h"
#include "core/main_screen.h"
#include "core/menu.h"
#include "core/message_window.h"
#include "core/mouse/mouse_module.h"
#include "core/program_end.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/keys.h"
#include "platform/line_output.h"
#include "xbase/errors.h"

namespace core {

namespace {

struct Choice {
  const char* prompt;
  const char* message;
};

constexpr Choice kChoices[6] = {
    {"Add         ", "Read In New Vosk"},
    {"Change      ", "Update An Existing Vosk"},
    {"Erase       ", "Delete A Vosk No Longer Needed"},
    {"Lists&Labels", "Prints Reports And Labels"},
    {"VellixFind! ", "Finds! Vosks For Specific Entries"},
    {"Utilities   ", "Indexing, Speed Up Sort, Chase Ghosts, Set Defaults, And Shell To 4DOS"},
};

int choose(State& st) {
  blank(st, 24, 0, 75);
  st.SELECTNUM = 0;
  say(st, 1, 4, "}Vellix{");
  Menu menu(st);
  for (int i = 0; i < 6; ++i) menu.prompt(2 + i, 2, kChoices[i].prompt, base::pad_right(kChoices[i].message, 70));
  repeat(st, 9, 2, 15, 176);
  say(st, 18, 2, "Date: " + today_text(st));
  // Five columns for the count after three blanks; a count of 6 or 7
  // digits takes the blanks and stays inside the box.
  say(st, 19, 2, "Vosks:" + base::pad_left(std::to_string(st.FILL), 8));
  repeat(st, 21, 2, 17, 176);
  return menu.choose(1);
}

void run(State& st, const std::function<void(State&)>& subsystem) {
  if (subsystem) subsystem(st);
}

}  // namespace

void main_menu(State& st) {
  for (;;) {
    st.SELECTNUM = choose(st);
    st.MAIN = st.con.screen().save();
    if (st.BEE == platform::key::Esc) {
      if (exit_question(st)) exit_sequence(st);
      st.SELECTNUM = 0;
    }
    try {
      switch (st.SELECTNUM) {
        case 1: read_disk_loop(st); break;
        case 2: run(st, st.UPDATE); break;
        case 3: run(st, st.DELETE); break;
        case 4: run(st, st.LNL); break;
        case 5: run(st, st.FIND); break;
        case 6: run(st, st.UTIL); break;
        default: break;
      }
    } catch (const xbase::IndexError& damaged) {
      // A walk met an index its checks could not see was damaged: the
      // choice ends here, as after Esc, with the index built anew.
      if (!rebuild_damaged_index(st, damaged.index())) throw;
    }
    // A journal that waited for a read-only drive is applied once it can be.
    if (st.journal_waits) recover_catalog_change(st);
    open_catalog_tables(st);
    if (st.SELECTNUM == 10) {
      set_normal_colours(st);
      clear_screen(st);
      OPN(st);
    } else {
      st.con.screen().restore(st.MAIN);
    }
  }
}

bool exit_question(State& st) {
  st.ANS = "Y";
  WIN2(st);
  Form form(st);
  form.say_get(11, centre_col(13, 3), "Exit Vellix? ", st.ANS);
  say_centred(st, 12, "{Y or N}");
  if (form.read() == platform::key::Esc) st.ANS = "n";
  return is_yes(st.ANS);
}

void exit_sequence(State& st) {
  LOGO(st);
  M_SET_OFF(st);
  if (!st.SAV.empty() && (st.SAV[0] == 'n' || st.SAV[0] == 'N')) {
    empty_catalog_tables(st);
    st.USED = 0;
    st.FILL = 0;
    store_setting(st, SettingField::NumberingMark, 0L);
    store_setting(st, SettingField::DiskCount, 0L);
  }
  if (st.out) {
    st.out->set_alternate(false);
    if (st.out->alternate_open()) st.out->close_alternate();
  }
  close_all_tables(st);
  st.catalog_lock.reset();  // the catalogue is another program's to open now
  set_colour(st, kEndColours);
  throw ProgramEnd{0};
}

void read_disk_loop(State& st) {
  if (!st.ADD) return;  // reading disks is not part of this build
  // Nothing is read from a disk that could not be stored.
  if (refuse_unwritable_catalog(st)) return;
  st.ANS = "Y";
  while (is_yes(st.ANS)) {
    message_window(st, "Insert Vosk In " + st.RED + ":", "Press Any Key When Ready...");
    int key = key_wait(st, "");
    platform::Screen::Saved insert_prompt = st.con.screen().save();
    if (key != platform::key::Esc) {
      select_area(st, Area::Disks);
      // A disk added was counted (FILL, USET) inside its own change; a
      // read that added none may still have given out a number.
      bool added = st.ADD(st);
      select_area(st, Area::Settings);
      if (!added) store_setting(st, SettingField::NumberingMark, st.USED);
    } else {
      st.ANS = "N";
    }
    st.con.screen().restore(insert_prompt);
  }
}

}  // namespace core
