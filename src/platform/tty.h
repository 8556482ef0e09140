// The controlling terminal (/dev/tty) in the program's own mode: raw
// input, the alternate screen, mouse reporting. Also the signal plumbing
// that goes with owning a terminal: resize and end-of-program signals
// (SIGTERM, SIGHUP, SIGQUIT) are turned into flags and a wake-up of the
// input wait, and a crash puts the terminal back (from the signal handler,
// with bytes prepared beforehand) before the program dies of the signal.
// SIGTSTP puts the terminal back from its handler and stops the program
// there, whatever it is doing (a write under way ends first); once
// continued, the input wait is woken with the `continued` flag set, and
// the console takes the terminal again and draws the whole screen. Ctrl-Z
// typed at the keyboard is no signal: raw input makes it a key (26).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <termios.h>

namespace platform {

class Tty {
 public:
  // The terminal, or null with `*error` (when given) saying why there is none.
  static std::unique_ptr<Tty> open(std::string* error);
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Our mode: raw input, alternate screen, mouse reports (when wanted).
  // Again when already in it: after a stop, whoever had the terminal may
  // have changed it.
  void enter();
  // The terminal as we found it: mouse off, normal screen, cursor shown,
  // the saved termios. Safe to call more than once.
  void leave();
  bool entered() const { return entered_; }
  bool mouse_reporting() const { return mouse_reporting_; }

  int fd() const { return fd_; }
  // Rows and columns (25 x 80 when the terminal cannot say).
  void size(int& rows, int& cols) const;
  // Writes everything, retrying short writes; a terminal that has gone
  // away makes it give up quietly.
  void write(std::string_view bytes);

  // The descriptor a signal handler writes to when a flag has been set;
  // the input wait polls it beside the terminal.
  static int wake_fd();
  // Drains the wake-up bytes and takes the flags.
  struct Signals {
    bool resized = false, continued = false;
    int end = 0;  // SIGTERM, SIGHUP or SIGQUIT once one has come; it stays set
  };
  static Signals take_signals();
  // SIGTERM, SIGHUP or SIGQUIT once one has come, else 0; a flag read, cheap enough
  // for the loops of long work (the flags are taken by take_signals).
  static int end_signal();

 private:
  explicit Tty(int fd);
  void install_signals();
  void restore_signals();

  int fd_;
  termios saved_mode_{};  // the terminal's mode as we found it
  bool entered_ = false;
  bool mouse_reporting_ = false;
};

// The bytes that leave our mode (also written by the crash handler).
std::string_view leave_sequence();

}  // namespace platform
