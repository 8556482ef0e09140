#include "platform/tty.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/posix_calls.h"

namespace platform {

namespace {

constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr char kMouseOnSequence[] = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// Mouse modes off in the reverse order they were switched on, colours
// reset, the cursor shown, the normal screen back.
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?25h\x1b[?1049l";

// What the signal handlers may touch.
int g_tty_fd = -1;
termios g_saved_mode;
volatile sig_atomic_t g_have_saved_mode = 0;
volatile sig_atomic_t g_resized = 0, g_continued = 0, g_end_signal = 0;
int g_wake_pipe[2] = {-1, -1};  // read end polled by the key wait, write end by the handlers

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kFlagSignals[] = {SIGWINCH, SIGCONT, SIGTERM, SIGHUP};
struct sigaction g_old_crash[std::size(kCrashSignals)];
struct sigaction g_old_flag[std::size(kFlagSignals)];
struct sigaction g_old_int, g_old_pipe;

void on_flag_signal(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) g_resized = 1;
  else if (sig == SIGCONT) g_continued = 1;
  else if (g_end_signal == 0) g_end_signal = sig;
  if (g_wake_pipe[1] >= 0) {
    ssize_t n = ::write(g_wake_pipe[1], "!", 1);
    (void)n;
  }
  errno = saved_errno;
}

void on_crash_signal(int sig) {
  if (g_tty_fd >= 0) {
    ssize_t n = ::write(g_tty_fd, kLeaveSequence, sizeof kLeaveSequence - 1);
    (void)n;
    if (g_have_saved_mode) tcsetattr(g_tty_fd, TCSANOW, &g_saved_mode);
  }
  // The handler was reset on entry: the signal now does what it always does.
  signal(sig, SIG_DFL);
  raise(sig);
}

bool wants_mouse() {
  // Terminals that cannot report the mouse leave the program to the keyboard.
  const char* term = std::getenv("TERM");
  if (!term || !*term) return false;
  return std::strcmp(term, "dumb") != 0 && std::strcmp(term, "linux") != 0;
}

}  // namespace

std::string_view leave_sequence() { return {kLeaveSequence, sizeof kLeaveSequence - 1}; }

std::unique_ptr<Tty> Tty::open(std::string* error) {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = std::string("cannot open the terminal: ") + std::strerror(errno);
    return nullptr;
  }
  if (!isatty(fd)) {
    ::close(fd);
    if (error) *error = "/dev/tty is not a terminal";
    return nullptr;
  }
  return std::unique_ptr<Tty>(new Tty(fd));
}

Tty::Tty(int fd) : fd_(fd) {
  tcgetattr(fd_, &saved_mode_);
  g_tty_fd = fd_;
  g_saved_mode = saved_mode_;
  g_have_saved_mode = 1;
  g_end_signal = 0;
  g_resized = 0;
  g_continued = 0;
  install_signals();
}

Tty::~Tty() {
  leave();
  restore_signals();
  g_have_saved_mode = 0;
  g_tty_fd = -1;
  ::close(fd_);
}

void Tty::install_signals() {
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_wake_pipe[0] = g_wake_pipe[1] = -1;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_flag_signal;
  sa.sa_flags = 0;  // no restart: a wait in progress sees the flag at once
  for (size_t i = 0; i < std::size(kFlagSignals); ++i) sigaction(kFlagSignals[i], &sa, &g_old_flag[i]);
  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_handler = on_crash_signal;
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &crash, &g_old_crash[i]);
  // The break key is off; a printer pipe or child that goes away is
  // reported by the write that fails.
  struct sigaction ignore {};
  sigemptyset(&ignore.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &g_old_int);
  sigaction(SIGPIPE, &ignore, &g_old_pipe);
}

void Tty::restore_signals() {
  for (size_t i = 0; i < std::size(kFlagSignals); ++i) sigaction(kFlagSignals[i], &g_old_flag[i], nullptr);
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &g_old_crash[i], nullptr);
  sigaction(SIGINT, &g_old_int, nullptr);
  sigaction(SIGPIPE, &g_old_pipe, nullptr);
}

void Tty::enter() {
  termios raw = saved_mode_;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
  mouse_reporting_ = wants_mouse();
  write(kEnterSequence);
  if (mouse_reporting_) write(kMouseOnSequence);
  entered_ = true;
}

void Tty::leave() {
  if (!entered_) return;
  write(leave_sequence());
  tcsetattr(fd_, TCSADRAIN, &saved_mode_);
  entered_ = false;
  mouse_reporting_ = false;
}

void Tty::size(int& rows, int& cols) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = 25;
    cols = 80;
  }
}

// A short write means the terminal has gone (a hang-up): there is nothing
// left to show anything on.
void Tty::write(std::string_view bytes) { write_all(fd_, bytes); }

int Tty::wake_fd() { return g_wake_pipe[0]; }

int Tty::end_signal() { return g_end_signal; }

Tty::Signals Tty::take_signals() {
  char buf[64];
  while (g_wake_pipe[0] >= 0 && ::read(g_wake_pipe[0], buf, sizeof buf) > 0) {
  }
  Signals s;
  s.resized = g_resized != 0;
  s.continued = g_continued != 0;
  s.end = g_end_signal;
  g_resized = 0;
  g_continued = 0;
  return s;
}

}  // namespace platform
