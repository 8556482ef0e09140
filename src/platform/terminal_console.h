// The Console on a real terminal: the screen model drawn by the diff
// renderer, typed keys and mouse reports from the input decoder. Typed
// keys go into the same type-ahead queue the mouse module fills (and are
// dropped when it is full); mouse reports drive the MouseDriver.
#pragma once
#include "platform/console.h"
#include "platform/input_decoder.h"
#include "platform/mouse_tracker.h"
#include "platform/screen_renderer.h"
#include "platform/tty.h"

namespace platform {

// Thrown out of the key wait when SIGTERM or SIGHUP asked the program to
// end; `signal` says which.
struct TerminalEnd : InputEnded {};

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(Tty& tty);
  int wait_key() override;
  // Shows the screen and reads the terminal at most once every
  // kPollInterval; a call in between answers from the queue alone.
  int poll_key() override;
  void flush() override;
  void release_terminal() override;
  void reclaim_terminal() override;

 private:
  void check_signals();
  // Reads what the terminal has sent, waiting at most `timeout_ms` (-1:
  // until something comes or a signal wakes us).
  void read_input(int timeout_ms);
  // A key into the type-ahead queue, a mouse report to the mouse driver.
  void deliver(const InputEvent& event);
  int take_key();

  static constexpr InputDecoder::Time kPollInterval{20};

  Tty& tty_;
  InputDecoder::Time last_look_{-kPollInterval};  // the last time poll_key read the terminal
  ScreenRenderer renderer_;
  InputDecoder decoder_;
  MouseTracker mouse_tracker_;
};

}  // namespace platform
