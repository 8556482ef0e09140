// The mouse driver the mouse module talks to, standing in for the DOS
// driver: reset, motion-to-position ratio, an event handler for a mask of
// events, the motion counters and the wheel counter since the last read
// (the wheel as the wheel-aware DOS drivers report it: event bit 7). The
// terminal back end feeds it from the terminal's mouse reports; tests feed
// it directly.
#pragma once
#include <cstdint>
#include <functional>

namespace platform {

namespace mouse_event {
constexpr unsigned Moved = 0x01, LeftPressed = 0x02, RightPressed = 0x08, MiddlePressed = 0x20, Wheel = 0x80;
}

class MouseDriver {
 public:
  using Handler = std::function<void(unsigned events)>;

  // Removes any handler; true when a mouse is present.
  bool reset();
  void set_ratio(int horizontal, int vertical) { ratio_h_ = horizontal; ratio_v_ = vertical; }
  void install(unsigned mask, Handler handler) { mask_ = mask; handler_ = std::move(handler); }
  // Motion units since the previous read (signed), then zero.
  void read_motion(int& h, int& v) { h = motion_h_; v = motion_v_; motion_h_ = motion_v_ = 0; }
  // Wheel notches since the previous read (negative: up, away from the
  // user), then zero.
  int read_wheel() { int notches = wheel_; wheel_ = 0; return notches; }

  // Fed by the terminal back end (or a test).
  void set_present(bool present) { present_ = present; }
  // The pointer moved by whole cells: 8 position events per cell, each
  // with ratio/8 motion units.
  void moved_cells(int dcols, int drows);
  void pressed(unsigned button_event);  // one of LeftPressed, RightPressed, MiddlePressed
  // The wheel turned by `notches` (negative: up): one Wheel event each.
  void turned_wheel(int notches);

 private:
  void raise(unsigned events);
  bool present_ = false;
  int ratio_h_ = 8, ratio_v_ = 16;
  int motion_h_ = 0, motion_v_ = 0;
  int wheel_ = 0;
  unsigned mask_ = 0;
  Handler handler_;
};

}  // namespace platform
