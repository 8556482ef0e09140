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
  void report(const MouseReport& m, const CanvasPlace& place, MouseDriver& driver);
  // The next report only sets the position (after the terminal was away).
  void forget() { col_.reset(); row_.reset(); }

 private:
  std::optional<int> col_, row_;
};

}  // namespace platform
