// The Console of the tests: keys come from a script instead of a keyboard.
// A key of the script arrives when the program waits for one (as if the
// user typed it then); a typed-ahead key arrives as soon as the program
// next waits or polls, so INKEY() sees it; a mouse step feeds the mouse
// driver at that point (its handler may queue keys). When the script is
// used up and the queue is empty, wait_key throws ScriptEnded. The screen
// model is the whole truth of what the user would see.
#pragma once
#include <deque>
#include <functional>
#include <string_view>

#include "platform/console.h"

namespace testing_support {

using platform::MouseDriver;

// Thrown by wait_key when the script is used up.
struct ScriptEnded : platform::InputEnded {};

// Runs `fn` on the script: false when the script ran out while it still
// waited for a key.
template <class Fn>
bool runs_to_its_end(Fn&& fn) {
  try {
    fn();
  } catch (const ScriptEnded&) {
    return false;
  }
  return true;
}

class ScriptConsole : public platform::Console {
 public:
  ScriptConsole() = default;
  explicit ScriptConsole(std::initializer_list<int> codes) { keys(codes); }

  // INKEY codes, each delivered to one wait for a key.
  ScriptConsole& keys(std::initializer_list<int> codes);
  ScriptConsole& key(int code);
  // Each character of `text` (CP437 bytes) as a key.
  ScriptConsole& text(std::string_view text);
  // A key already in the queue when the program next looks (wait or poll).
  ScriptConsole& type_ahead(int code);
  // Runs `action` on the mouse driver when the script reaches it.
  ScriptConsole& mouse_step(std::function<void(MouseDriver&)> action);

  int wait_key() override;
  int poll_key() override;
  void flush() override { ++flushes_; }
  // The type-ahead keys up to the next scripted key were typed before now:
  // they are dropped with the queue.
  void clear_typeahead() override;

  bool script_done() const { return steps_.empty(); }
  int waits() const { return waits_; }
  int flushes() const { return flushes_; }

 private:
  struct Step {
    enum Kind { Key, TypeAhead, Mouse } kind;
    int code = 0;
    std::function<void(MouseDriver&)> action;
  };
  // Runs the steps that happen without a wait (type-ahead keys, mouse).
  void run_immediate_steps();
  int take_key();

  std::deque<Step> steps_;
  int waits_ = 0, flushes_ = 0;
};

}  // namespace testing_support
