// The Console on a real terminal: the screen model drawn by the diff
// renderer, typed keys and mouse reports from the input decoder. Both
// wait in the console's own buffer (TerminalInput) and go on in the order
// they came: typed keys into the type-ahead queue the mouse module fills,
// as it has room; mouse reports to the MouseDriver. While the terminal is
// too small for the canvas no key reaches the program.
#pragma once
#include "platform/console.h"
#include "platform/screen_renderer.h"
#include "platform/terminal_input.h"
#include "platform/tty.h"

namespace platform {

// Thrown out of the key wait when SIGTERM, SIGHUP or SIGQUIT asked the
// program to end; `signal` says which.
struct TerminalEnd : InputEnded {};

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(Tty& tty);
  int wait_key() override;
  // Takes the signals, shows the screen and reads the terminal at most once
  // every kPollInterval; a call in between answers from the queue alone
  // (with nothing while the terminal was too small at the last look). A
  // signal to end the program (TerminalEnd) is seen by every call.
  int poll_key() override;
  void flush() override;
  // Reads what the terminal has sent so far, without waiting, and drops it
  // with the queue.
  void clear_typeahead() override;
  void progress() override;
  void release_terminal() override;
  void reclaim_terminal() override;

 private:
  void check_signals();
  // Where the canvas lies in the terminal as it is now.
  CanvasPlace canvas_place() const;
  // Reads what the terminal has sent, waiting at most `timeout_ms` (-1:
  // until something comes or a signal wakes us).
  void read_input(int timeout_ms);
  // The next key for the program: waiting input moved into the queue,
  // then taken from it; 0 when there is none (or the canvas is hidden).
  int next_key();
  int take_key();

  static constexpr InputDecoder::Time kPollInterval{20};

  Tty& tty_;
  InputDecoder::Time last_look_{-kPollInterval};  // the last time poll_key read the terminal
  ScreenRenderer renderer_;
  TerminalInput input_;
  bool canvas_fits_ = true;  // at the last look at the terminal's size
  std::chrono::steady_clock::time_point shown_at_{};  // of the last flush
};

}  // namespace platform
