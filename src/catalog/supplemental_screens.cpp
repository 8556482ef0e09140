#include "catalog/supplemental_screens.h"

#include <string>
#include <string_view>

#include "catalog/columns.h"
#include "catalog/disk_records.h"
#include "catalog/disk_pick_list.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/disk_screen_frame.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"

namespace catalog {

namespace {

namespace k = platform::key;
using core::BarPrompt;

enum class Screen { Primary, Secondary };

// A field of the disk record, stored there as it is left. A changed value
// is one catalogue change: replacing a key field takes the disk's entry out
// of the index and puts it back elsewhere, and a kill in between must not
// lose the disk from the index. A field left as it was writes nothing.
void record_field(core::State& st, core::Form& form, const core::DiskArea& disks, int row, int col,
                  core::DiskField field) {
  form.get(row, col, std::string(disks.current().text(field)), [&st, &disks, field](const std::string& v) {
    if (disks.current().text(field) == v) return;
    core::CatalogChange change(st);
    core::replace(disks.area(), field, v);
    change.commit();
  });
}

void frame(core::State& st) {
  core::WIPE(st);
  core::disk_screen_frame(st, "}Vellix Change{");
  core::say_centred(st, 22, "Page Down=Done");
}

}  // namespace

LinesShown show_disk_lines(core::State& st, uint32_t from, int first, int last, int blank_col, int blank_width) {
  const core::LineArea lines(st.ws.area(core::Area::FileLines));
  xbase::WorkArea& line_area = lines.area();
  line_area.go_to(from);
  auto on_disk_line = [&] { return !line_area.eof() && lines.current().count() == st.FILME; };
  int row = first;
  while (row <= last && on_disk_line()) {
    core::say(st, row, 4, lines.current().text());
    line_area.skip();
    ++row;
  }
  LinesShown shown;
  if (on_disk_line()) {
    shown.more_lines = line_area.recno();
  } else if (row <= last) {
    core::say_centred(st, row, trim(core::DiskArea(st.ws.area(core::Area::Disks)).current().space_summary()));
    for (int r = row + 1; r <= last; ++r) core::blank(st, r, blank_col, blank_width);
  }
  return shown;
}

LinesShown UNI(core::State& st, uint32_t from, int& key) {
  const core::DiskArea disks(st.ws.area(core::Area::Disks));
  using F = core::DiskField;
  for (int row : {3, 7, 20}) core::say(st, row, 1, st.LINE1);
  core::Form form(st);
  if (st.AUDO == 1) {
    core::say(st, 2, 6, "Vosk #: " + std::string(disks.current().number()));
  } else {
    core::say(st, 2, 6, "Vosk #:");
    record_field(st, form, disks, 2, 14, F::Number);
  }
  core::say(st, 2, 26, "Title:");
  record_field(st, form, disks, 2, 33, F::Title);
  core::say(st, 2, 64, "Code:");
  record_field(st, form, disks, 2, 70, F::Code);
  core::say(st, 4, 37, "Remarks");
  record_field(st, form, disks, 5, 8, F::Remark);
  record_field(st, form, disks, 6, 8, F::SecondRemark);
  core::say(st, 8, 37, " Files");
  for (int row = 9; row <= 19; ++row) core::blank(st, row, 3, 76);
  LinesShown shown = show_disk_lines(st, from, 9, 19, 3, 73);
  key = form.read();
  return shown;
}

LinesShown UNI2(core::State& st, uint32_t from) {
  core::say(st, 3, 1, st.LINE1);
  core::say(st, 2, 22, "Title: " + std::string(core::DiskArea(st.ws.area(core::Area::Disks)).current().title()));
  core::say_centred(st, 3, "}More Files{");
  for (int row = 4; row <= 20; ++row) core::blank(st, row, 3, 76);
  return show_disk_lines(st, from, 4, 20, 4, 72);
}

void supplemental_info(core::State& st) {
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  const core::DiskArea disk_records(disks);
  core::WORK(st);
  Screen active = Screen::Primary;
  st.FILME = disk_records.current().count();
  uint32_t first_line = first_line_of(st.ws.area(core::Area::FileLines), st.FILME);
  core::select_area(st, core::Area::Disks);
  core::clear_screen(st);
  uint32_t more_lines = 0, secondary_from = 0;
  bool done = false;
  while (!done) {
    frame(st);
    int key = 0;
    if (active == Screen::Primary)
      more_lines = UNI(st, first_line, key).more_lines;
    else
      more_lines = UNI2(st, secondary_from).more_lines;
    // A choice of the menu bar counts only for the prompt just shown: Esc
    // on the fields must not repeat the choice made before them. So the
    // highlight starts on the first prompt each time. PgUp and PgDn end
    // the bar as they end the fields, and page as they do without a mouse.
    BarPrompt bar_choice = BarPrompt::None;
    if (key != k::Esc) key = core::disk_screen_keys(st, bar_choice, BarPrompt::Primary, {k::PgUp, k::PgDn});

    if (key == k::Home || bar_choice == BarPrompt::Top) {
      active = Screen::Primary;
      disks.go_top();
    } else if (key == k::PgUp || bar_choice == BarPrompt::Prev) {
      active = Screen::Primary;
      disks.skip(-1);
    } else if (key == k::End || bar_choice == BarPrompt::End) {
      active = Screen::Primary;
      disks.go_bottom();
    } else if (key == k::PgDn || bar_choice == BarPrompt::Next) {
      active = Screen::Primary;
      disks.skip();
      done = disks.eof();
    } else if (key == k::Esc) {
      done = true;
    } else if (key == k::Up || bar_choice == BarPrompt::Primary) {
      active = Screen::Primary;
    } else if (key == k::Down || bar_choice == BarPrompt::Secondary) {
      active = more_lines != 0 ? Screen::Secondary : Screen::Primary;
      secondary_from = more_lines;
    }
    if (done) {
      core::message_window(st, "T-t-t-thats All Folks", "{No More For That Input}");
      brief_pause(st);
    }
    core::WORK(st);
    st.FILME = disk_records.current().count();
    first_line = first_line_of(st.ws.area(core::Area::FileLines), st.FILME);
    core::select_area(st, core::Area::Disks);
  }
}

}  // namespace catalog
