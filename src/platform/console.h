// What the program sees of the machine's screen and keyboard: the screen
// model it draws on, and a blocking wait for the next key that first shows
// the screen to the user. The terminal back end and the key scripts of the
// tests are the two implementations.
#pragma once
#include <chrono>
#include <optional>

#include "platform/key_queue.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

namespace platform {

// Thrown out of a key wait when no more input will come: the terminal was
// told to end (SIGTERM, SIGHUP), or a test's script of keys is used up.
// Everything on the way up (tables, files) closes normally. Deliberately
// not a std::exception: the handlers of unexpected faults let it pass.
struct InputEnded {
  int signal = 0;  // the signal that ended the terminal; 0 otherwise
};

class Console {
 public:
  virtual ~Console() = default;
  Screen& screen() { return screen_; }
  KeyQueue& queue() { return queue_; }

  // Shows the screen, then blocks until a key is in the queue and returns
  // its INKEY code.
  virtual int wait_key() = 0;
  // INKEY(): the next key if one is waiting, else 0; shows the screen first.
  virtual int poll_key() = 0;
  // Brings the user's view up to date with the screen model.
  virtual void flush() = 0;
  // CLEAR TYPEAHEAD: every key typed up to now, in the queue or still on
  // its way, is dropped. A message the user could not have expected (a
  // file put right at the start) is shown, then this, then the key wait:
  // a key pressed before it was on the screen does not answer it.
  virtual void clear_typeahead() { queue_.clear(); }
  // Called now and then while the program works without waiting for a key
  // (a long read, sort or pack): brings the user's view up to date when it
  // was last brought so `kProgressInterval` ago, and throws InputEnded when
  // the program has been asked to end. Nothing to do without a terminal.
  static constexpr std::chrono::milliseconds kProgressInterval{100};
  virtual void progress() {}
  MouseDriver& mouse() { return mouse_; }

  // A child process (an interactive shell) takes the terminal over: the
  // first puts the terminal back in its normal mode, the second takes it
  // again and draws the whole screen anew. Nothing to do without a terminal.
  virtual void release_terminal() {}
  virtual void reclaim_terminal() {}

 protected:
  Screen screen_;
  KeyQueue queue_;
  MouseDriver mouse_;
};

}  // namespace platform
