/*
 * Plays a list of steps to the program as if a user were at the keyboard. Keys pass through the
 * console's queue as key words and are turned back into INKEY codes when taken, so typed-ahead and
 * scripted keys, and those a mouse handler queues, come out by one path.
 */
#include "support/script_console.h"

namespace testing_support {

using platform::inkey_code;
using platform::key_word;

ScriptConsole& ScriptConsole::keys(std::initializer_list<int> codes) {
  for (int c : codes) key(c);
  return *this;
}

ScriptConsole& ScriptConsole::key(int code) {
  steps_.push_back({Step::Key, code, nullptr});
  return *this;
}

ScriptConsole& ScriptConsole::text(std::string_view text) {
  for (char ch : text) key(static_cast<unsigned char>(ch));
  return *this;
}

ScriptConsole& ScriptConsole::type_ahead(int code) {
  steps_.push_back({Step::TypeAhead, code, nullptr});
  return *this;
}

ScriptConsole& ScriptConsole::mouse_step(std::function<void(MouseDriver&)> action) {
  steps_.push_back({Step::Mouse, 0, std::move(action)});
  return *this;
}

// Stops at the first Key step, which is left for wait_key to deliver.
void ScriptConsole::run_immediate_steps() {
  while (!steps_.empty() && steps_.front().kind != Step::Key) {
    Step s = std::move(steps_.front());
    steps_.pop_front();
    if (s.kind == Step::TypeAhead)
      queue_.put(key_word(s.code));
    else
      s.action(mouse_);
  }
}

// Words without an INKEY code are dropped, which leaves 0 to mean an empty queue.
int ScriptConsole::take_key() {
  while (auto w = queue_.take()) {
    if (int code = inkey_code(*w)) return code;
  }
  return 0;
}

int ScriptConsole::wait_key() {
  ++waits_;
  flush();
  for (;;) {
    run_immediate_steps();
    if (int k = take_key()) return k;
    if (steps_.empty()) throw ScriptEnded{};
    // The front step is a Key here, as the immediate ones have just run. With type_ahead(65) and
    // key(66) in the script, the first wait takes the queued key and 66 stays for a later wait.
    Step s = std::move(steps_.front());
    steps_.pop_front();
    queue_.put(key_word(s.code));
  }
}

void ScriptConsole::clear_typeahead() {
  run_immediate_steps();
  queue_.clear();
}

int ScriptConsole::poll_key() {
  flush();
  run_immediate_steps();
  return take_key();
}

}  // namespace testing_support
