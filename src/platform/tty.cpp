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
volatile sig_atomic_t g_in_our_mode = 0;   // the terminal is in our mode (entered)
volatile sig_atomic_t g_writing = 0;       // a write to the terminal is under way
volatile sig_atomic_t g_stop_pending = 0;  // SIGTSTP came during that write
int g_wake_pipe[2] = {-1, -1};  // read end polled by the key wait, write end by the handlers

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// SIGQUIT ends the program as SIGTERM does: tables closed, terminal back.
constexpr int kFlagSignals[] = {SIGWINCH, SIGCONT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_old_crash[std::size(kCrashSignals)];
struct sigaction g_old_flag[std::size(kFlagSignals)];
struct sigaction g_old_int, g_old_pipe, g_old_stop;

void wake() {
  if (g_wake_pipe[1] >= 0) {
    ssize_t n = ::write(g_wake_pipe[1], "!", 1);
    (void)n;
  }
}

void on_flag_signal(int sig) {
  int saved_errno = errno;
  if (sig == SIGWINCH) g_resized = 1;
  else if (sig == SIGCONT) g_continued = 1;
  else if (g_end_signal == 0) g_end_signal = sig;
  wake();
  errno = saved_errno;
}

// The stop that SIGTSTP asks for (a `kill -TSTP`, the shell's suspend of
// a job): the terminal as we found it, then stopped as the signal's own
// action stops us; once continued, the key wait is woken to take the
// terminal again and draw the whole screen. All of it async-signal-safe.
void stop_here() {
  if (g_tty_fd >= 0 && g_in_our_mode) {
    ssize_t n = ::write(g_tty_fd, kLeaveSequence, sizeof kLeaveSequence - 1);
    (void)n;
    if (g_have_saved_mode) tcsetattr(g_tty_fd, TCSADRAIN, &g_saved_mode);
  }
  struct sigaction stop {}, ours;
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stopped here; a process nobody could continue is not stopped
  sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 1;
  wake();
}

void on_stop_signal(int) {
  int saved_errno = errno;
  // Half an escape sequence must not reach the shell's screen: the write
  // under way ends first and stops us then.
  if (g_writing) g_stop_pending = 1;
  else stop_here();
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
  struct sigaction stop {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &stop, &g_old_stop);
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
  sigaction(SIGTSTP, &g_old_stop, nullptr);
}

void Tty::enter() {
  g_in_our_mode = 1;  // from here on a stop puts the terminal back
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
  g_in_our_mode = 0;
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
void Tty::write(std::string_view bytes) {
  g_writing = 1;
  write_all(fd_, bytes);
  g_writing = 0;
  if (g_stop_pending) {
    g_stop_pending = 0;
    raise(SIGTSTP);
  }
}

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
