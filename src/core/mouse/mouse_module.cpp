#include "core/mouse/mouse_module.h"

#include "core/state.h"
#include "platform/keys.h"

namespace core {

namespace {
constexpr uint8_t kArrowScan[4] = {0x4D, 0x4B, 0x50, 0x48};  // right, left, down, up
}

void MouseModule::on_events(unsigned events, platform::MouseDriver& driver, platform::KeyQueue& queue) {
  namespace ev = platform::mouse_event;
  // A press that comes with a movement counts alone; the movement is lost.
  if (events & ev::LeftPressed) {
    queue.put(platform::keyword::Enter);
    return;
  }
  if (events & ev::RightPressed) {
    queue.put(platform::keyword::Esc);
    return;
  }
  if (events & ev::MiddlePressed) {
    queue.put(platform::keyword::F1);
    return;
  }
  if (events & ev::Wheel) {
    // One arrow per notch, straight away: the countdowns are the pointer's.
    int notches = driver.read_wheel();
    for (; notches < 0; ++notches) queue.put(platform::keyword::Up);
    for (; notches > 0; --notches) queue.put(platform::keyword::Down);
    return;
  }
  int h = 0, v = 0;
  driver.read_motion(h, v);
  horizontal_dir_ = 0;
  vertical_dir_ = 2;
  if (h < 0) {
    horizontal_dir_ = 1;
    h = -h;
  }
  if (v < 0) {
    vertical_dir_ = 3;
    v = -v;
  }
  uint16_t dir;
  if (h >= v) {
    if (--horizontal_ != 0) return;
    dir = horizontal_dir_;
  } else {
    if (--vertical_ != 0) return;
    dir = vertical_dir_;
  }
  horizontal_ = vertical_ = kCountdown;
  // A full queue drops the key; the keys already waiting are kept.
  queue.put(static_cast<platform::KeyWord>(kArrowScan[dir] << 8));
}

bool M_SET_ON(State& st) {
  platform::MouseDriver& driver = st.con.mouse();
  if (!driver.reset()) return false;
  driver.set_ratio(400, 800);
  MouseModule* module = &st.mouse;
  platform::KeyQueue* queue = &st.con.queue();
  driver.install(MouseModule::kEventMask,
                 [module, &driver, queue](unsigned events) { module->on_events(events, driver, *queue); });
  return true;
}

bool M_SET_OFF(State& st) {
  st.con.mouse().reset();
  return true;
}

}  // namespace core
