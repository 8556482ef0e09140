// Turns the terminal's mouse reports into what the mouse driver reports:
// movements by whole cells of the 80 x 25 canvas (wherever it lies in the
// terminal) and button presses. Releases only move the pointer.
#pragma once
#include <optional>

#include "platform/input_decoder.h"
#include "platform/mouse_driver.h"
#include "platform/screen_renderer.h"

namespace platform {

class MouseTracker {
 public:
  // Tells `driver` what `report` (in terminal cells) means on the canvas
  // that lies at `place`: the cells moved since the last report, a press.
  void report(const MouseReport& report, const CanvasPlace& place, MouseDriver& driver);
  // The next report only sets the position (after the terminal was away).
  void forget() { last_col_.reset(); last_row_.reset(); }

 private:
  std::optional<int> last_col_, last_row_;  // canvas cell of the last report
};

}  // namespace platform
