#include "platform/mouse_tracker.h"

namespace platform {

void MouseTracker::report(const MouseReport& report, const CanvasPlace& place, MouseDriver& driver) {
  int col = report.col - place.left, row = report.row - place.top;
  // The first report has nothing to move from: it only says where we are.
  if (last_col_ && (col != *last_col_ || row != *last_row_)) driver.moved_cells(col - *last_col_, row - *last_row_);
  last_col_ = col;
  last_row_ = row;
  if (report.kind != MouseReport::Press) return;
  switch (report.button) {
    case MouseReport::Left: driver.pressed(mouse_event::LeftPressed); break;
    case MouseReport::Right: driver.pressed(mouse_event::RightPressed); break;
    case MouseReport::Middle: driver.pressed(mouse_event::MiddlePressed); break;
    case MouseReport::None: break;
  }
}

}  // namespace platform
