#include "platform/terminal_console.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {
InputDecoder::Time now_ms() {
  return std::chrono::duration_cast<InputDecoder::Time>(std::chrono::steady_clock::now().time_since_epoch());
}

// The same clock read the cheap way (a few milliseconds coarse): good
// enough to space out INKEY()'s looks at the terminal, and cheap enough to
// be read before each of a million report lines.
InputDecoder::Time coarse_now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return InputDecoder::Time(static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}
}  // namespace

namespace {

// A terminal that does not speak UTF-8 gets the screen in its own
// character set, and is told so once; with NO_COLOR set it gets the
// terminal's own colours and reverse video.
ScreenRenderer renderer_for_locale() {
  TerminalCharset charset = TerminalCharset::from_locale();
  const bool no_colour = no_colour_wanted();
  if (charset.is_utf8()) return ScreenRenderer(std::move(charset), {}, no_colour);
  std::string note = "Terminal character set " + charset.codeset() + ": lines and boxes drawn with + - |";
  return ScreenRenderer(std::move(charset), std::move(note), no_colour);
}

}  // namespace

TerminalConsole::TerminalConsole(Tty& tty) : tty_(tty), renderer_(renderer_for_locale()) {
  mouse_.set_present(tty_.mouse_reporting());
}

void TerminalConsole::flush() {
  int rows, cols;
  tty_.size(rows, cols);
  tty_.write(renderer_.render(screen_, rows, cols));
  shown_at_ = std::chrono::steady_clock::now();
}

void TerminalConsole::clear_typeahead() {
  check_signals();
  // What has come is decoded as always, so that the rest of a sequence
  // cut in two by a read does not arrive later as keys of its own.
  pollfd in{tty_.fd(), POLLIN, 0};
  while (::poll(&in, 1, 0) > 0 && (in.revents & POLLIN)) {
    char buf[512];
    const ssize_t got = ::read(tty_.fd(), buf, sizeof buf);
    if (got <= 0) break;
    input_.read(std::string_view(buf, static_cast<size_t>(got)), now_ms(), canvas_place());
  }
  input_.drop_waiting();
  queue_.clear();
}

void TerminalConsole::progress() {
  if (int signal = Tty::end_signal()) throw TerminalEnd{{signal}};
  if (std::chrono::steady_clock::now() - shown_at_ < kProgressInterval) return;
  check_signals();  // a resize meanwhile is drawn whole
  flush();
}

void TerminalConsole::check_signals() {
  Tty::Signals s = Tty::take_signals();
  if (s.end) throw TerminalEnd{{s.end}};
  if (s.continued && tty_.entered()) {
    // Stopped and continued (SIGTSTP gave the terminal back, SIGSTOP did
    // not): whoever had it in the meantime may have changed its mode.
    tty_.enter();
  }
  if (s.resized || s.continued) renderer_.invalidate();
}

CanvasPlace TerminalConsole::canvas_place() const {
  int rows, cols;
  tty_.size(rows, cols);
  return place_canvas(rows, cols);
}

void TerminalConsole::read_input(int timeout_ms) {
  if (auto deadline = input_.deadline()) {
    int left = static_cast<int>((*deadline - now_ms()).count());
    if (left < 0) left = 0;
    if (timeout_ms < 0 || left < timeout_ms) timeout_ms = left;
  }
  pollfd fds[2] = {{tty_.fd(), POLLIN, 0}, {Tty::wake_fd(), POLLIN, 0}};
  int n = ::poll(fds, Tty::wake_fd() >= 0 ? 2 : 1, timeout_ms);
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[512];
    ssize_t got = ::read(tty_.fd(), buf, sizeof buf);
    if (got > 0) {
      input_.read(std::string_view(buf, static_cast<size_t>(got)), now_ms(), canvas_place());
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      // The terminal is gone and no key will ever come: end as a hang-up does.
      throw TerminalEnd{{SIGHUP}};
    }
  }
  input_.tick(now_ms(), canvas_place());
}

int TerminalConsole::take_key() {
  while (auto word = queue_.take()) {
    int code = inkey_code(*word);
    if (code != 0) return code;  // a word the program has no code for is no key
  }
  return 0;
}

int TerminalConsole::next_key() {
  const CanvasPlace place = canvas_place();
  canvas_fits_ = place.fits;
  for (;;) {
    input_.deliver(place, queue_, mouse_);
    if (!place.fits) return 0;
    if (int key = take_key()) return key;
    // The queue held only words that mean nothing: room for what waits.
    if (input_.waiting() == 0) return 0;
  }
}

int TerminalConsole::wait_key() {
  for (;;) {
    check_signals();
    if (int key = next_key()) return key;
    flush();
    read_input(-1);
  }
}

int TerminalConsole::poll_key() {
  // A report looks for Esc before each of a million lines: the signals
  // (whose check reads the wake pipe), the screen and the terminal are
  // looked at once in a while, too often for a typist to tell; a signal to
  // end is seen at once, and a key already in the queue is given at once
  // (none while the canvas is hidden).
  if (int signal = Tty::end_signal()) throw TerminalEnd{{signal}};
  const InputDecoder::Time now = coarse_now_ms();
  if (now - last_look_ >= kPollInterval) {
    check_signals();
    flush();
    read_input(0);
    last_look_ = now;
    return next_key();
  }
  return canvas_fits_ ? take_key() : 0;
}

void TerminalConsole::release_terminal() {
  tty_.leave();
  mouse_.set_present(false);
}

void TerminalConsole::reclaim_terminal() {
  tty_.enter();
  mouse_.set_present(tty_.mouse_reporting());
  input_.forget_pointer();
  renderer_.invalidate();
  flush();
}

}  // namespace platform
