#include "platform/terminal_input.h"

namespace platform {

void TerminalInput::take(std::vector<InputEvent>& decoded, const CanvasPlace& place) {
  if (!place.fits) {
    // Typed blind: dropped. The pointer's place on a hidden canvas means nothing.
    if (!decoded.empty()) tracker_.forget();
    return;
  }
  waiting_.insert(waiting_.end(), decoded.begin(), decoded.end());
}

void TerminalInput::read(std::string_view bytes, Time now, const CanvasPlace& place) {
  std::vector<InputEvent> decoded;
  decoder_.feed(bytes, now, decoded);
  take(decoded, place);
}

void TerminalInput::tick(Time now, const CanvasPlace& place) {
  std::vector<InputEvent> decoded;
  decoder_.tick(now, decoded);
  take(decoded, place);
}

void TerminalInput::deliver(const CanvasPlace& place, KeyQueue& queue, MouseDriver& driver) {
  if (!place.fits) return;
  while (!waiting_.empty()) {
    const InputEvent& event = waiting_.front();
    if (event.is_mouse) {
      tracker_.report(event.mouse, place, driver);
    } else if (!queue.put(event.key)) {
      return;  // full: the key waits here for room
    }
    waiting_.pop_front();
  }
}

}  // namespace platform
