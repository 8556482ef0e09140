// What the terminal has sent and the program has not yet taken: the
// console's own buffer between the key decoder and the type-ahead queue.
//
// Typed keys wait here, in the order they came, and move into the queue
// as it has room, so a paste of any length arrives whole; the queue's 15
// keys are still all the program can see ahead. Mouse reports wait in the
// same line and go to the mouse driver when their turn comes; the keys
// the mouse module puts into a full queue are dropped, as they always were.
//
// While the terminal is too small for the canvas the user sees only the
// "needs 80 x 25" notice and cannot tell what a key would answer: what is
// typed then is dropped, and nothing moves into the queue until the canvas
// fits again (what waited from before stays and follows then).
#pragma once
#include <deque>
#include <optional>
#include <string_view>

#include "platform/input_decoder.h"
#include "platform/key_queue.h"
#include "platform/mouse_driver.h"
#include "platform/mouse_tracker.h"
#include "platform/screen_renderer.h"

namespace platform {

class TerminalInput {
 public:
  using Time = InputDecoder::Time;

  // Bytes the terminal sent at `now`, when the canvas lay at `place`.
  void read(std::string_view bytes, Time now, const CanvasPlace& place);
  // Lets the decoder give out a lone Esc whose wait has passed.
  void tick(Time now, const CanvasPlace& place);
  // When `tick` should next be called; nullopt when nothing is held.
  std::optional<Time> deadline() const { return decoder_.deadline(); }

  // Moves what waits into `queue` (keys, while it has room) and to
  // `driver` (mouse reports, which may put keys into the queue), in the
  // order it came; nothing while the canvas does not fit.
  void deliver(const CanvasPlace& place, KeyQueue& queue, MouseDriver& driver);
  // Keys and reports still waiting for their turn.
  size_t waiting() const { return waiting_.size(); }
  // Drops them all (CLEAR TYPEAHEAD); a sequence half received stays with
  // the decoder.
  void drop_waiting() { waiting_.clear(); }

  // The pointer's next report only sets its position (after the terminal
  // was handed to another program).
  void forget_pointer() { tracker_.forget(); }

 private:
  void take(std::vector<InputEvent>& decoded, const CanvasPlace& place);

  InputDecoder decoder_;
  MouseTracker tracker_;
  std::deque<InputEvent> waiting_;
};

}  // namespace platform
