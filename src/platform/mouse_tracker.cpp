#include "platform/mouse_tracker.h"

namespace platform {

void MouseTracker::report(const MouseReport& report, const CanvasPlace& place, MouseDriver& driver) {
  switch (report.kind) {
    case MouseReport::WheelUp: driver.turned_wheel(-1); return;
    case MouseReport::WheelDown: driver.turned_wheel(1); return;
    default: break;
  }
  int col = report.col - place.left, row = report.row - place.top;
  // A motion report names the button held during it; a release ends a
  // drag that the terminal may not have reported step by step.
  const bool dragged = report.kind == MouseReport::Motion ? report.button != MouseReport::None
                                                          : report.kind == MouseReport::Release && held_;
  // The first report has nothing to move from: it only says where we are.
  if (dragged && last_col_ && (col != *last_col_ || row != *last_row_))
    driver.moved_cells(col - *last_col_, row - *last_row_);
  last_col_ = col;
  last_row_ = row;
  if (report.kind == MouseReport::Release) held_ = false;
  if (report.kind != MouseReport::Press) return;
  held_ = true;
  switch (report.button) {
    case MouseReport::Left: driver.pressed(mouse_event::LeftPressed); break;
    case MouseReport::Right: driver.pressed(mouse_event::RightPressed); break;
    case MouseReport::Middle: driver.pressed(mouse_event::MiddlePressed); break;
    case MouseReport::None: break;
  }
}

}  // namespace platform
