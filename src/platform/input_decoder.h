// The terminal's input bytes turned into keys and mouse reports. Pure: the
// caller passes the bytes and the time they arrived and does all I/O.
//
// An Esc byte may be the Esc key, the start of a key's escape sequence, or
// the Alt of the character after it (a terminal sends Alt-c as Esc c). The
// decoder holds it until the rest of a sequence arrives or `kEscWait` has
// passed without it (the caller then calls `tick`), so the Esc key acts at
// once for the user while split reads of a sequence still decode.
//
// What the decoder gives out depends only on the bytes and on whether the
// wait passed between them, never on how the reads cut them:
// `split_decodes_alike` is that promise as a check.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform {

// An SGR mouse report in terminal cells (zero-based). A wheel notch is a
// report of its own; it carries no button.
struct MouseReport {
  enum Kind { Press, Release, Motion, WheelUp, WheelDown };
  enum Button { Left, Middle, Right, None };
  Kind kind = Motion;
  Button button = None;
  int col = 0, row = 0;
  bool operator==(const MouseReport&) const = default;
};

// A typed key (as the key word the type-ahead queue holds) or a mouse report.
struct InputEvent {
  bool is_mouse = false;
  KeyWord key = 0;      // when !is_mouse
  MouseReport mouse{};  // when is_mouse
  bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
 public:
  using Time = std::chrono::milliseconds;  // since any fixed origin
  static constexpr Time kEscWait{40};
  // The most bytes a sequence may have before its final byte. A longer one
  // is no key of ours: it is passed over to its final byte, however it
  // arrives.
  static constexpr size_t kLongestSequence = 40;

  // Decodes `bytes` that arrived at `now`, appending what they complete.
  void feed(std::string_view bytes, Time now, std::vector<InputEvent>& out);
  // Gives out a held Esc (and the bytes after it) once `kEscWait` has passed.
  void tick(Time now, std::vector<InputEvent>& out);
  // When `tick` should next be called; nullopt when nothing is held.
  std::optional<Time> deadline() const;

 private:
  // Done: `used` bytes of `s` gave their events (or none: dropped);
  // NeedMore: `s` is the start of something not yet whole; Invalid: no
  // sequence after all; Overlong: the start of a sequence too long to be a
  // key, `used` bytes of it taken.
  enum class Match { Done, NeedMore, Invalid, Overlong };
  static Match decode_csi(std::string_view s, size_t& used, std::vector<InputEvent>& out);
  // `more_may_come` is false once the wait has passed: what is held then
  // is all there is, and nothing is NeedMore.
  static Match decode_one(std::string_view s, bool more_may_come, size_t& used, std::vector<InputEvent>& out);
  // Decodes what is held, as far as it is whole (or all of it).
  void decode_held(bool more_may_come, Time now, std::vector<InputEvent>& out);
  bool waited(Time now) const;

  std::string held_;               // bytes of a sequence or character not yet whole
  bool in_long_sequence_ = false;  // passing over an overlong sequence
  Time held_since_{0};             // since when they have waited for the rest
};

// The events of `bytes` read in pieces that end at `cuts` (ascending
// offsets into `bytes`), all well within the Esc wait of one another, and
// the wait let pass after the last.
std::vector<InputEvent> decode_in_pieces(std::string_view bytes, const std::vector<size_t>& cuts);
// True when those pieces give exactly what one read of `bytes` gives: the
// decoder's promise, checked by its tests and its fuzz target.
bool split_decodes_alike(std::string_view bytes, const std::vector<size_t>& cuts);

}  // namespace platform
