/*
 * Runs a loop that shows the disk list, asks which half of the chosen disk to change, hands over
 * to the re-read or the supplemental screen, and then puts the list screen back for the next
 * choice. It ends when there is no disk table to open, no disk is picked, or the question is left
 * unanswered.
 */
#include "catalog/change_disk.h"

#include <string>

#include "catalog/disk_pick_list.h"
#include "catalog/disk_records.h"
#include "catalog/reread_disk.h"
#include "catalog/supplemental_screens.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/message_window.h"
#include "core/pick_list_frames.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace catalog {

void UPDATE(core::State& st) {
  if (core::refuse_unwritable_catalog(st)) return;
  platform::Screen::Saved list_screen = core::pick_list_background(st);
  while (open_disk_table(st, "You Have No Vosks To Change!")) {
    if (!pick_disk(st, "}Vellix Change{", list_screen)) return;

    st.FILME = core::DiskArea(st.ws.area(core::Area::Disks)).current().count();
    std::string answer = " ";
    // The answer starts as a blank, so leaving it untouched exits just as a refused question does;
    // a letter other than F or S changes nothing and returns to the list.
    if (!core::ask(st, "Change {F}iles/Descriptions Or {S}upplemental Info?", answer, 2, "{ESC=Exit}") || answer == " ") {
      core::clear_screen(st);
      return;
    }
    if (answer == "F" || answer == "f")
      reread(st, list_screen);
    else if (answer == "S" || answer == "s")
      supplemental_info(st);
    core::select_area(st, core::Area::Disks);
    core::WORK(st);
    st.con.screen().restore(list_screen);
  }
}

}  // namespace catalog
