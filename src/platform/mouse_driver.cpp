#include "platform/mouse_driver.h"

#include <cstdlib>

namespace platform {

bool MouseDriver::reset() {
  mask_ = 0;
  handler_ = nullptr;
  motion_h_ = motion_v_ = 0;
  wheel_ = 0;
  return present_;
}

void MouseDriver::raise(unsigned events) {
  if (handler_ && (events & mask_)) handler_(events & mask_);
}

void MouseDriver::moved_cells(int dcols, int drows) {
  // A cell is 8 pointer positions; each position step is one driver event
  // carrying ratio/8 motion units in its direction.
  int steps_h = std::abs(dcols) * 8, steps_v = std::abs(drows) * 8;
  int unit_h = (dcols < 0 ? -1 : 1) * ratio_h_ / 8;
  int unit_v = (drows < 0 ? -1 : 1) * ratio_v_ / 8;
  int steps = steps_h > steps_v ? steps_h : steps_v;
  for (int i = 0; i < steps; ++i) {
    if (i < steps_h) motion_h_ += unit_h;
    if (i < steps_v) motion_v_ += unit_v;
    raise(mouse_event::Moved);
  }
}

void MouseDriver::pressed(unsigned button_event) { raise(button_event); }

void MouseDriver::turned_wheel(int notches) {
  const int step = notches < 0 ? -1 : 1;
  for (int i = std::abs(notches); i > 0; --i) {
    wheel_ += step;
    raise(mouse_event::Wheel);
  }
}

}  // namespace platform
