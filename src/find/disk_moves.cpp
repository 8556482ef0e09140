// Stepping from found disk to found disk on the disk screens. FOUND moves
// through the filtered disk table; FFOUND through the filtered file lines,
// from the matching lines of one disk to those of the next.
#include "core/state.h"
#include "find/browser.h"

namespace find {

void Browser::after_disk_move() {
  st_.FILME = cat_.disk_count();
  cat_.lines.seek(xbase::Value::number(static_cast<double>(st_.FILME)));
}

void Browser::disk_of_line_reached() {
  st_.FILME = cat_.line_count();
  cat_.find_disk(st_.FILME);
}

void Browser::previous_disk() {
  HANGON();
  if (!files_) {
    cat_.disks.skip(-1);
    return after_disk_move();
  }
  FoundLines& lines = *lines_;
  lines.reapply();
  // The first found line of the disk (what a walk from the first found
  // line would reach), then one step back from it.
  lines.seek(st_.FILME);
  while (!lines.eof() && cat_.line_count() == st_.FILME) {
    lines.skip(-1);
    if (lines.bof()) break;
  }
  disk_of_line_reached();
}

void Browser::next_disk() {
  HANGON();
  if (!files_) {
    cat_.disks.skip();
    return after_disk_move();
  }
  FoundLines& lines = *lines_;
  lines.reapply();
  // A found line of the disk (the list is in COUNT order, so wherever the
  // walk for one starts it meets the disk's first), then past the disk's
  // found lines: the first found line of the next disk.
  if (cat_.line_count() != st_.FILME) lines.seek(st_.FILME);
  if (!lines.eof()) lines.seek_past(st_.FILME);
  disk_of_line_reached();
}

void Browser::first_disk() { end_disk(true); }
void Browser::last_disk() { end_disk(false); }

void Browser::end_disk(bool first) {
  if (!files_) {
    first ? cat_.disks.go_top() : cat_.disks.go_bottom();
    return after_disk_move();
  }
  HANGON();
  lines_->reapply();
  first ? lines_->go_top() : lines_->go_bottom();
  disk_of_line_reached();
}

}  // namespace find
