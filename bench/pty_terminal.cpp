/*
 * Runs a program on a pseudo-terminal and times how long its screen takes to answer keys.
 * Everything read from the master side is appended to one growing buffer, and a position in that
 * buffer, the mark, separates old output from new. A caller sends keys, keeps the time and mark it
 * gets back, and waits for output past that mark. Reading happens only inside the waiting calls
 * and the destructor, so the child's output is not drained between them.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "xbase/value.h"
#include "xbase/workspace.h"

namespace bench {

namespace fs = std::filesystem;
using Clock = TerminalClock;

Terminal::Terminal(const fs::path& vellix, const fs::path& home, int cpu) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Returns in both processes: the child gets 0 with the terminal as its standard streams, the
  // parent gets the child's pid and the master descriptor.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("no pseudo-terminal");
  if (pid_ == 0) {
    if (cpu >= 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    setenv("VELLIX_HOME", home.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execl(vellix.c_str(), vellix.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
}

Terminal::~Terminal() {
  ::kill(pid_, SIGTERM);
  // What it writes while it ends is read, so that it never waits on a full terminal.
  for (int status = 0; waitpid(pid_, &status, WNOHANG) == 0;) read_for(20);
  ::close(master_);
}

Clock::time_point Terminal::answer(const std::string& text, size_t mark) {
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(60);
  // The deadline is checked only after a read brought nothing, so a screen that keeps writing is
  // not cut off at 60 seconds.
  while (!seen(text, mark))
    if (!read_for(1000) && Clock::now() > give_up)
      throw std::runtime_error("no \"" + text + "\" on the screen after byte " + std::to_string(mark) + " (found at " +
                               std::to_string(static_cast<long>(shown(out_, 0).find(shown(text, 0)))) + " of " +
                               std::to_string(out_.size()) + "); it shows: " + tail());
  while (read_for(50)) {
  }
  // The time of the last byte, so the 50 ms of silence that ended the loop is not counted.
  return last_byte_;
}

Clock::time_point Terminal::answer_any(size_t mark, const char* after) {
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(60);
  while (out_.size() <= mark)
    if (!read_for(1000) && Clock::now() > give_up)
      throw std::runtime_error(std::string("no answer on the screen after ") + after + "; it shows: " + tail());
  while (read_for(50)) {
  }
  return last_byte_;
}

void Terminal::settle(int ms) {
  while (read_for(ms)) {
  }
}

std::pair<Clock::time_point, size_t> Terminal::type(const std::string& keys) {
  // Taken before the write; output arriving right after the keys then lies past the mark.
  const size_t mark = out_.size();
  if (::write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    throw std::runtime_error("the terminal took no keys");
  return {Clock::now(), mark};
}

bool Terminal::seen(const std::string& text, size_t mark) const {
  // Both sides lose their blanks, so "Read In New Vosk" is sought as "ReadInNewVosk".
  return shown(out_, mark).find(shown(text, 0)) != std::string::npos;
}

// Drops escape sequences and blanks: "\x1b[5;9HNew Vosk" skips to the final H and gives "NewVosk".
std::string Terminal::shown(const std::string& bytes, size_t from) {
  std::string text;
  for (size_t i = from; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b') {
      ++i;
      // Without this step the O of "\x1bOP" would count as the final letter and P would be kept as
      // text.
      if (i < bytes.size() && (bytes[i] == '[' || bytes[i] == 'O')) ++i;
      while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i])) && bytes[i] != '~') ++i;
    } else if (bytes[i] != ' ') {
      text += bytes[i];
    }
  }
  return text;
}

std::string Terminal::tail() const {
  std::string text;
  for (size_t i = out_.size() > 4000 ? out_.size() - 4000 : 0; i < out_.size(); ++i) {
    if (out_[i] == '\x1b') {
      while (i < out_.size() && !std::isalpha(static_cast<unsigned char>(out_[i]))) ++i;
      // A blank stands for each escape, keeping apart words that only a cursor move separated.
      text += ' ';
    } else if (static_cast<unsigned char>(out_[i]) >= ' ' && static_cast<unsigned char>(out_[i]) < 0x80) {
      text += out_[i];
    }
  }
  return text;
}

// Makes at most one read; a timeout, an error and a closed terminal all give false.
bool Terminal::read_for(int ms) {
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return false;
  char buffer[65536];
  const ssize_t got = ::read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;
  last_byte_ = Clock::now();
  out_.append(buffer, static_cast<size_t>(got));
  return true;
}

void point_settings(const fs::path& dir, uint32_t disks) {
  xbase::Workspace ws;
  xbase::WorkArea& a = ws.area(4);
  a.use(dir / "COLOUR.SET");
  a.go_to(1);
  a.replace("DAT", xbase::Value::text("C"));
  a.replace("FNAME", xbase::Value::text("DISKS"));
  a.replace("FILL", xbase::Value::number(disks));
}

double find_ms(const fs::path& vellix, const fs::path& home, char letter, const std::string& typed,
               const std::string& answer, int cpu) {
  Terminal t(vellix, home, cpu);
  t.answer(kSplash, 0);
  t.answer(kMainMenu, t.type(" ").second);
  t.answer("}VellixFind!{", t.type("V").second);
  t.answer("Allowed}", t.type(std::string(1, letter)).second);
  // Waits for the typing's redraw to go quiet, so that it is not taken for the answer to Enter.
  t.answer_any(t.type(typed).second);
  const auto [written, mark] = t.type(kEnterKey);
  return ms_between(written, t.answer(answer, mark));
}

void print_figure(const std::string& figure, const Spread& ours, const Spread* peer, const Spread* ratio,
                  const char* target, bool met) {
  std::printf("%-50s %9.2f ms [%.2f-%.2f]", figure.c_str(), ours.median(), ours.low(), ours.high());
  if (peer) std::printf("  peer %9.2f ms [%.2f-%.2f]", peer->median(), peer->low(), peer->high());
  if (ratio) std::printf("  ratio %.2fx [%.2f-%.2f]", ratio->median(), ratio->low(), ratio->high());
  // The verdict is printed only with a target; without one, `met` is ignored.
  if (target) std::printf("  %s %s", target, met ? "met" : "NOT MET");
  std::printf("\n");
}

}  // namespace bench
