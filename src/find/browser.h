// The two browsers of what a criterion found: FOUND lists found disks,
// FFOUND found file lines with the numbers of their disks. Both alternate
// between a pick list of 32 entries a page and the disk screens, where the
// user steps from found disk to found disk and pages through its lines.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/catalog_entries.h"
#include "core/disk_screen_frame.h"
#include "find/catalog_view.h"
#include "find/found_lines.h"
#include "platform/screen.h"

namespace core {
class Menu;
}

namespace find {

// Called with the tables positioned as the criterion leaves them: FOUND
// with the disk table on the first found disk and the file lines on its
// first line; FFOUND with the file lines on the first found line, FILME
// its COUNT, ER its columns and the disk table on its disk.
void FOUND(core::State& st, CatalogView& cat);
void FFOUND(core::State& st, CatalogView& cat, FoundLines& lines);

class Browser {
 public:
  static constexpr int kPage = 32;

  // `lines` is FFOUND's file-line table with the criterion's filter;
  // nullptr for FOUND.
  Browser(core::State& st, CatalogView& cat, FoundLines* lines);
  void run();  // the pick-list loop, until Esc

 private:
  enum class Screen { Primary, Secondary };

  // The table the pick list lists: found disks or found lines.
  bool listed_eof() const { return files_ ? lines_->eof() : cat_.disks.eof(); }
  void listed_top() { files_ ? lines_->go_top() : cat_.disks.go_top(); }
  void listed_skip() { files_ ? lines_->skip() : cat_.disks.skip(); }
  uint32_t listed_recno() const { return files_ ? lines_->recno() : cat_.disks.recno(); }
  void listed_go_to(uint32_t r) { files_ ? lines_->go_to(r) : cat_.disks.go_to(r); }

  // Pick list (pick_list.cpp).
  void draw_page(core::Menu& menu);        // IFLIP4 / IFLIP5
  void shade_empty_slots(int first_slot);  // the slots from `first_slot` to the last
  std::string disk_number_of_line();       // the TNUM of FILME's disk
  // The real name and folder of the highlighted found line, for the
  // message row: empty when its disk has no entries.
  std::string line_message();
  // The entries of the disk with this COUNT (the last disk asked for is kept).
  const core::DiskEntries& entries_of(long count);

  // Disk screens (disk_screens.cpp).
  void disk_screens();
  void find_first_line();        // first_line_, and the disk record of FILME
  void show(Screen which);       // UNIFND / UNIFND2 / UNIALT / UNIALT2
  void list_lines(uint32_t from, int first_row, int clear_col, int clear_len, int last_clear_row);
  void leave_disk_screens();
  void HANGON();

  // Moving between found disks (disk_moves.cpp).
  void previous_disk();
  void next_disk();
  void first_disk();
  void last_disk();
  void end_disk(bool first);
  void after_disk_move();        // FOUND: the file lines of the disk reached
  void disk_of_line_reached();   // FFOUND: FILME and the disk record

  core::State& st_;
  CatalogView& cat_;
  FoundLines* lines_;
  const bool files_;

  platform::Screen::Saved list_screen_{};  // the pick list as last shown
  std::array<uint32_t, kPage> page_records_{};
  std::string disk_number_;  // of the lines being listed
  core::DiskEntries entries_;  // of the disk entries_count_ names
  long entries_count_ = -1;
  Screen next_ = Screen::Primary;
  core::BarPrompt bar_choice_ = core::BarPrompt::None;  // the menu-bar prompt chosen last
  uint32_t first_line_ = 0;  // record number of the disk's first file line
  uint32_t more_lines_ = 0;  // record number of the first line not shown, 0 when all were
  bool leaving_ = false;     // the disk screens are over
};

}  // namespace find
