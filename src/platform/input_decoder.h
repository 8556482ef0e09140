// The terminal's input bytes turned into keys and mouse reports. Pure: the
// caller passes the bytes and the time they arrived and does all I/O.
//
// An Esc byte may be the Esc key or the start of a key's escape sequence;
// the decoder holds it until the rest of a sequence arrives or `kEscWait`
// has passed without it (the caller then calls `tick`), so the Esc key
// acts at once for the user while split reads of a sequence still decode.
#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace platform {

// An SGR mouse report in terminal cells (zero-based).
struct MouseReport {
  enum Kind { Press, Release, Motion };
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

  // Decodes `bytes` that arrived at `now`, appending what they complete.
  void feed(std::string_view bytes, Time now, std::vector<InputEvent>& out);
  // Gives out a held Esc (and the bytes after it) once `kEscWait` has passed.
  void tick(Time now, std::vector<InputEvent>& out);
  // When `tick` should next be called; nullopt when nothing is held.
  std::optional<Time> deadline() const;

 private:
  // Done: `used` bytes of `s` gave their events (or none: dropped);
  // NeedMore: `s` is the start of something not yet whole; Invalid: an Esc
  // followed by a byte no sequence has there.
  enum class Match { Done, NeedMore, Invalid };
  Match decode_one(std::string_view s, size_t& used, std::vector<InputEvent>& out) const;
  void give_out_held(std::vector<InputEvent>& out);

  std::string held_;    // bytes of a sequence or character not yet whole
  Time held_since_{0};  // since when they have waited for the rest
};

}  // namespace platform
