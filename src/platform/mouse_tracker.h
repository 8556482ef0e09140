// Turns the terminal's mouse reports into what the mouse driver reports:
// movements by whole cells of the 80 x 25 canvas (wherever it lies in the
// terminal), button presses and wheel notches.
//
// Only movement with a button held counts: the terminal reports every
// pointer movement, and a pointer that merely crosses the window must not
// turn into arrow keys. A pointer moved with no button held is still
// followed, so that a later drag counts from where it really starts.
#pragma once
#include <optional>

#include "platform/input_decoder.h"
#include "platform/mouse_driver.h"
#include "platform/screen_renderer.h"

namespace platform {

class MouseTracker {
 public:
  // Tells `driver` what `report` (in terminal cells) means on the canvas
  // that lies at `place`: the cells dragged since the last report, a
  // press, a wheel notch.
  void report(const MouseReport& report, const CanvasPlace& place, MouseDriver& driver);
  // The next report only sets the position (after the terminal was away).
  void forget() { last_col_.reset(); last_row_.reset(); held_ = false; }

 private:
  std::optional<int> last_col_, last_row_;  // canvas cell of the last report
  bool held_ = false;  // a button was pressed and not yet released
};

}  // namespace platform
