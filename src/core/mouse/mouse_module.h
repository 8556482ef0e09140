// The mouse as a keyboard: while it is on, motion becomes arrow keys (one
// for every tenth movement event in a direction class), the left button
// Enter, the right Esc and the middle F1, a wheel notch Up or Down, all put
// at the end of the same type-ahead queue typed keys go to (a full queue
// drops them). No pointer is shown.
#pragma once
#include <cstdint>

#include "platform/key_queue.h"
#include "platform/mouse_driver.h"

namespace core {

struct State;

class MouseModule {
 public:
  static constexpr uint8_t kCountdown = 10;
  // The events the handler is installed for: moved, left, right, middle,
  // wheel.
  static constexpr unsigned kEventMask = 0xAB;

  // The event handler: a fixed amount of work, no allocation, no output.
  void on_events(unsigned events, platform::MouseDriver& driver, platform::KeyQueue& queue);

  uint8_t horizontal_countdown() const { return horizontal_; }

 private:
  uint8_t vertical_ = kCountdown, horizontal_ = kCountdown;
  uint16_t horizontal_dir_ = 0;  // index into the scan codes: 0 right, 1 left
  uint16_t vertical_dir_ = 2;    // 2 down, 3 up
};

// Resets the driver; false when there is no mouse. Otherwise sets the ratio
// (400 horizontal, 800 vertical motion units per 8 positions), installs the
// handler for kEventMask and answers true. The countdowns live on across calls.
bool M_SET_ON(State& st);
// Resets the driver, which removes the handler; always true.
bool M_SET_OFF(State& st);

}  // namespace core
