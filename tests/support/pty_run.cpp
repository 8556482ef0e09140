/*
 * Forks a child onto a new pseudo-terminal, runs the program there and plays the user from the
 * parent through the master side. All output gathers in one string, which the waiting and the
 * driving callback share. The child reports its result as a last line of that output, because its
 * exit code is always 0.
 */
#include "support/pty_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal_program.h"

namespace testing_support {

bool read_until(int master, std::string& out, const std::string& text, size_t from) {
  while (out.find(text, from) == std::string::npos) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) return false;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    // Once the child has closed its side, read reports an error or the end, which ends the wait.
    if (n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
  }
  return true;
}

bool wait_until_read(int master) {
  // FIONREAD on the slave side counts input not yet read. O_NOCTTY keeps the terminal from
  // becoming the test's own controlling terminal.
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  int waiting = 1;
  for (int tries = 0; tries < 2000 && waiting > 0; ++tries) {
    if (ioctl(slave, FIONREAD, &waiting) != 0) break;
    if (waiting > 0) usleep(1000);
  }
  close(slave);
  usleep(50000);
  return waiting == 0;
}

PtyRun run_in_pty(const std::function<int(platform::Console&)>& program, const std::string& ready_text,
                  const std::function<void(pid_t, int, std::string&)>& drive) {
  int master;
  winsize ws{30, 100, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    termios before;
    tcgetattr(STDIN_FILENO, &before);
    int rc = platform::run_terminal_program(program);
    termios after;
    tcgetattr(STDIN_FILENO, &after);
    bool same = before.c_lflag == after.c_lflag && before.c_iflag == after.c_iflag &&
                before.c_oflag == after.c_oflag;
    std::printf("STATUS=%d TERMIOS=%s\n", rc, same ? "restored" : "changed");
    std::fflush(stdout);
    // Leaves without running the exit handlers and buffers inherited from the test process.
    _exit(0);
  }
  PtyRun r;
  r.ready = read_until(master, r.output, ready_text);
  if (r.ready) drive(pid, master, r.output);
  read_until(master, r.output, "\x04never");  // to the end of the output
  // With WNOHANG, 0 means the child is still running; it is then killed and waited for, so no
  // process is left behind.
  if (waitpid(pid, &r.status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &r.status, 0);
  }
  close(master);
  return r;
}

}  // namespace testing_support
