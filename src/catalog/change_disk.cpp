#include "catalog/change_disk.h"

#include <string>

#include "catalog/disk_pick_list.h"
#include "catalog/disk_records.h"
#include "catalog/reread_disk.h"
#include "catalog/supplemental_screens.h"
#include "core/catalog_tables.h"
#include "core/message_window.h"
#include "core/pick_list_frames.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"

namespace catalog {

void UPDATE(core::State& st) {
  platform::Screen::Saved DADD = core::pick_list_background(st);
  while (open_disk_table(st, "You Have No Vosks To Change!")) {
    xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
    if (!pick_disk(st, "}Vellix Change{", DADD)) return;

    st.FILME = count_of(disks);
    std::string AF = " ";
    if (!core::ask(st, "Change {F}iles/Descriptions Or {S}upplemental Info?", AF, 2, "{ESC=Exit}") || AF == " ") {
      core::clear_screen(st);
      return;
    }
    if (AF == "F" || AF == "f")
      reread(st, DADD);
    else if (AF == "S" || AF == "s")
      supplemental_info(st);
    core::select_area(st, core::Area::Disks);
    core::WORK(st);
    st.con.screen().restore(DADD);
  }
}

}  // namespace catalog
