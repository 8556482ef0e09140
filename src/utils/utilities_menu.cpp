#include <string>

#include "base/text.h"
#include "core/boxes.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/core_tables.h"
#include "core/menu.h"
#include "core/screen_text.h"
#include "core/setup_screen.h"
#include "core/state.h"
#include "utils/file_sorting.h"
#include "utils/indexing.h"
#include "utils/quik_info_setup.h"
#include "utils/rebuild.h"
#include "utils/shell.h"
#include "utils/upgrade.h"
#include "utils/utils.h"

namespace utils {

namespace {

struct Task {
  const char* prompt;
  const char* message;
};

constexpr Task kTasks[] = {
    {"Indexing       ", "Puts File In Vosk Number, Title Or Code Order For Printouts"},
    {"File Sorting   ", "Resorts Files By A New Order"},
    {"Build For Speed", "Reorganizes Entire Data File For Speed"},
    {"Chase Ghosts   ", "Eliminates Empty Records"},
    {"Default SetUp  ", "Change Colours Or Data Drive"},
    {"Printer SetUp  ", "Configure Program For Your Printer"},
    {"Quik Info SetUp", "Enter Quik Info Data"},
    {"Shell To NDOS  ", "Shell To NDOS Temporarily (256K)"},
    {"Upgrade To 2.10", "Update Files From Orbelt To 2.10"},
};

// The numbers follow the rows of kTasks counted from 1, and 0 means no choice. A row added or
// moved in one list must be added or moved in the other, or a prompt starts the wrong task.
enum Choice {
  Indexing = 1,
  FileSorting,
  BuildForSpeed,
  ChaseGhosts,
  DefaultSetUp,
  PrinterSetUp,
  QuikInfoSetUp,
  ShellToNdos,
  UpgradeTo210,
};

int choose(core::State& st) {
  st.SELECTNU = 0;
  core::box(st, 5, 10, 15, 26);
  core::shadow(st, 5, 10, 15, 26, core::shade::Medium);
  core::say(st, 5, 13, "}Utilities{");
  core::Menu menu(st);
  int row = 6;
  // Nine rows starting at 6 end at 14, just inside the bottom edge of the box at 15; a tenth task
  // needs a taller box and shadow.
  for (const Task& t : kTasks) menu.prompt(row++, 11, t.prompt, base::pad_right(t.message, 73));
  return menu.choose(1);
}

// The tasks that write the catalogue: on a data drive that cannot be
// written they are refused before they ask or draw anything.
bool writes_catalogue(int choice) {
  return choice == Indexing || choice == FileSorting || choice == BuildForSpeed || choice == ChaseGhosts ||
         choice == UpgradeTo210;
}

// Runs the chosen task; false when it asks to leave for the main menu.
bool run(core::State& st, int choice) {
  if (writes_catalogue(choice) && core::refuse_unwritable_catalog(st, "{Returning To Utilities Menu}")) return true;
  switch (choice) {
    case Indexing: indexing(st); break;
    case FileSorting: file_sorting(st); break;
    case BuildForSpeed: build_for_speed(st); break;
    case ChaseGhosts: chase_ghosts(st); break;
    case DefaultSetUp:
      core::select_area(st, core::Area::Settings);
      core::COLOUR(st);
      st.SELECTNUM = 10;  // the main screen is drawn afresh, in the colours now set
      core::select_area(st, core::Area::Disks);
      break;
    case PrinterSetUp:
      core::select_area(st, core::Area::PrinterCodes);
      if (st.PRINT) st.PRINT(st);
      core::select_area(st, core::Area::Disks);
      break;
    case QuikInfoSetUp:
      core::select_area(st, core::Area::Settings);
      QUIK(st);
      core::select_area(st, core::Area::Disks);
      break;
    case ShellToNdos: return shell_to_ndos(st);
    case UpgradeTo210: upgrade(st); break;
    default: break;
  }
  return true;
}

}  // namespace

void UTIL(core::State& st) {
  for (;;) {
    st.SELECTNU = choose(st);
    if (st.SELECTNU == 0) return;
    const platform::Screen::Saved menu_screen = st.con.screen().save();  // UTIL, the menu as it stood
    // A false result returns at once, with neither the screen restored nor the disk tables
    // reopened.
    if (!run(st, st.SELECTNU)) return;
    // After Default SetUp the menu is drawn again over the main screen.
    st.con.screen().restore(st.SELECTNU == DefaultSetUp ? st.MAIN : menu_screen);
    core::open_disks(st);
  }
}

void link(core::State& st) { st.UTIL = UTIL; }

}  // namespace utils
