#include "platform/mouse_tracker.h"

namespace platform {

void MouseTracker::report(const MouseReport& m, const CanvasPlace& place, MouseDriver& driver) {
  int col = m.col - place.left, row = m.row - place.top;
  // The first report has nothing to move from: it only says where we are.
  if (col_ && (col != *col_ || row != *row_)) driver.moved_cells(col - *col_, row - *row_);
  col_ = col;
  row_ = row;
  if (m.kind != MouseReport::Press) return;
  switch (m.button) {
    case MouseReport::Left: driver.pressed(mouse_event::LeftPressed); break;
    case MouseReport::Right: driver.pressed(mouse_event::RightPressed); break;
    case MouseReport::Middle: driver.pressed(mouse_event::MiddlePressed); break;
    case MouseReport::None: break;
  }
}

}  // namespace platform
