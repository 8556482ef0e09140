/*
 * Lets the user pick a disk, shows it and, once confirmed, removes it from the catalogue. DELETE
 * drives the loop: a refusal leads back to the pick list, while an erased disk or Esc in the list
 * ends it. The disk's COUNT, kept in FILME, links its record, file lines and entries.
 */
#include "catalog/erase_disk.h"

#include <string>
#include <string_view>

#include "catalog/disk_pick_list.h"
#include "catalog/disk_records.h"
#include "catalog/supplemental_screens.h"
#include "core/boxes.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/catalog_writes.h"
#include "core/core_tables.h"
#include "core/disk_screen_frame.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/pick_list_frames.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

namespace {

// "Are You Sure?" on row 22 of the erase screen, pre-set to Y.
bool sure(core::State& st) {
  std::string answer = "Y";
  core::Form form(st);
  form.say_get(22, core::centre_col(13, 2), "Are You Sure?", answer);
  // Esc can leave the preset Y in the answer, so the key is tested as well as the text.
  return form.read() != platform::key::Esc && core::is_yes(answer);
}

}  // namespace

// Draws whichever disk is current in the disk area, so the caller must leave the record pointer on
// it.
void UNIDEL(core::State& st, uint32_t first_line) {
  const core::DiskArea disks(st.ws.area(core::Area::Disks));
  const core::DiskRecord disk = disks.current();
  for (int row : {3, 7, 20}) core::say(st, row, 1, st.LINE1);
  core::say(st, 2, 6, "Vosk #:" + std::string(disk.number()));
  core::say(st, 2, 26, "Title:" + std::string(disk.title()));
  core::say(st, 2, 64, "Code:" + std::string(disk.code()));
  core::say(st, 4, 37, "Remarks");
  core::say(st, 5, 8, disk.remark());
  core::say(st, 6, 8, disk.second_remark());
  core::say(st, 8, 37, " Files");
  show_disk_lines(st, first_line, 9, 19, 3, 73);
}

void erase_disk(core::State& st, long count) {
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  // Opened before the first deletion, so that the marks, both packs and the lowered counter are
  // committed together.
  core::CatalogChange change(st);
  if (go_to_disk(core::DiskArea(disks), count)) disks.delete_record();
  delete_lines(core::LineArea(lines), count);
  core::delete_disk_entries(st, count);
  // Until here the records are only marked; packing drops them and renumbers those behind, so
  // record numbers taken earlier no longer hold.
  disks.pack();
  lines.pack();
  change.store_counters(st.FILL - 1, st.USED);
  change.commit();
  core::open_catalog_tables(st);
}

void DELETE(core::State& st) {
  if (core::refuse_unwritable_catalog(st)) return;
  platform::Screen::Saved list_screen = core::pick_list_background(st);
  // Each round opens the disk table afresh at its first disk, as pick_disk needs a current disk on
  // entry.
  while (open_disk_table(st, "You Have No Vosks To Erase!")) {
    xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
    if (!pick_disk(st, "}Vellix Erase{", list_screen)) return;

    core::WORK(st);
    st.FILME = core::DiskArea(disks).current().count();
    core::open_file_lines(st);
    const uint32_t first_line = first_line_of(st.ws.area(core::Area::FileLines), st.FILME);
    core::select_area(st, core::Area::Disks);

    core::clear_screen(st);
    core::disk_screen_frame(st, "}Vellix Erase{");
    UNIDEL(st, first_line);
    if (sure(st)) {
      core::WORK(st);
      erase_disk(st, st.FILME);
      core::select_area(st, core::Area::Settings);
      return;
    }
    st.con.screen().restore(list_screen);
  }
}

}  // namespace catalog
