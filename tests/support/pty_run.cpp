/*
 * Forks a child on a new pseudo-terminal, lets the test drive it through the master side and
 * gathers what it prints. The child either runs the program directly or acts as a small shell that
 * runs it as a job. Each reports on its standard output, which is the terminal, so the reports
 * arrive in the same output as the screens.
 */
#include "support/pty_run.h"

#include <cerrno>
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

#include <string>

#include "platform/terminal_program.h"

namespace testing_support {

bool read_until(int master, std::string& out, const std::string& text, size_t from) {
  while (out.find(text, from) == std::string::npos) {
    pollfd p{master, POLLIN, 0};
    // The 20 seconds start again with each chunk read, so they limit silence and not the whole
    // run.
    if (poll(&p, 1, 20000) <= 0) return false;
    char buf[4096];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return false;
    out.append(buf, static_cast<size_t>(n));
  }
  return true;
}

bool wait_until_read(int master) {
  // The slave side is opened because FIONREAD there counts the input the program has yet to read.
  // O_NOCTTY keeps this terminal from becoming the controlling one of the test process.
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) return false;
  int waiting = 1;
  // At most 2000 waits of 1 ms, so about two seconds before giving up with false.
  for (int tries = 0; tries < 2000 && waiting > 0; ++tries) {
    if (ioctl(slave, FIONREAD, &waiting) != 0) break;
    if (waiting > 0) usleep(1000);
  }
  close(slave);
  usleep(50000);
  return waiting == 0;
}

namespace {

bool same_mode(const termios& a, const termios& b) {
  return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag;
}

// In the child on the terminal: the program, then how it ended.
[[noreturn]] void run_and_report(const std::function<int(platform::Console&)>& program) {
  termios before;
  tcgetattr(STDIN_FILENO, &before);
  int rc = platform::run_terminal_program(program);
  termios after;
  tcgetattr(STDIN_FILENO, &after);
  std::printf("STATUS=%d TERMIOS=%s\n", rc, same_mode(before, after) ? "restored" : "changed");
  std::fflush(stdout);
  // _exit skips the exit handlers and static destructors inherited from the test process, and
  // stdio's flush with them, hence the fflush above.
  _exit(0);
}

// In the child on the terminal: a shell's part for one job.
[[noreturn]] void run_as_job(const std::function<int(platform::Console&)>& program) {
  termios before;
  tcgetattr(STDIN_FILENO, &before);
  signal(SIGTTOU, SIG_IGN);  // taking the terminal back from the background
  pid_t job = fork();
  if (job == 0) {
    // Parent and child both set the group and the foreground, so it does not matter which of them
    // runs first after the fork.
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    // An ignored signal stays ignored across fork, so the job puts back the default a shell's job
    // would have.
    signal(SIGTTOU, SIG_DFL);
    run_and_report(program);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  for (;;) {
    int status = 0;
    // WUNTRACED makes waitpid return when the job stops, not just when it ends.
    if (waitpid(job, &status, WUNTRACED) < 0 && errno == EINTR) continue;
    if (!WIFSTOPPED(status)) break;
    tcsetpgrp(STDIN_FILENO, getpgrp());
    termios now;
    tcgetattr(STDIN_FILENO, &now);
    std::printf("JOB STOPPED TERMIOS=%s\n", same_mode(before, now) ? "restored" : "changed");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) && std::string(line) != "fg\n") {
    }
    tcsetpgrp(STDIN_FILENO, job);
    // The negative number signals the job's whole group. The terminal is handed over first, so
    // that the job does not wake in the background.
    kill(-job, SIGCONT);
  }
  _exit(0);
}

PtyRun run_on_pty(const std::function<void()>& child, const std::string& ready_text,
                  const std::function<void(pid_t, int, std::string&)>& drive) {
  int master;
  // Rows come first: 30 lines of 100 columns.
  winsize ws{30, 100, 0, 0};
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    child();
    _exit(0);
  }
  PtyRun r;
  r.ready = read_until(master, r.output, ready_text);
  if (r.ready) drive(pid, master, r.output);
  read_until(master, r.output, "\x04never");  // to the end of the output
  // Zero means the child is still running. The second waitpid then reaps it, and `status` shows
  // the kill.
  if (waitpid(pid, &r.status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &r.status, 0);
  }
  close(master);
  return r;
}

}  // namespace

PtyRun run_in_pty(const std::function<int(platform::Console&)>& program, const std::string& ready_text,
                  const std::function<void(pid_t, int, std::string&)>& drive) {
  return run_on_pty([&] { run_and_report(program); }, ready_text, drive);
}

PtyRun run_in_pty_as_job(const std::function<int(platform::Console&)>& program, const std::string& ready_text,
                         const std::function<void(pid_t, int, std::string&)>& drive) {
  return run_on_pty([&] { run_as_job(program); }, ready_text, drive);
}

}  // namespace testing_support
