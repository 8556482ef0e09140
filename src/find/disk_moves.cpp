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
  lines.go_top();
  while (!lines.eof() && cat_.line_count() != st_.FILME) lines.skip();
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
  if (cat_.line_count() != st_.FILME) {
    while (!lines.eof() && cat_.line_count() != st_.FILME) lines.skip();
    if (lines.eof())
      for (lines.go_top(); !lines.eof() && cat_.line_count() != st_.FILME;) lines.skip();
  }
  while (!lines.eof() && cat_.line_count() == st_.FILME) lines.skip();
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
