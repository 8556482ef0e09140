/*
 * Runs a shell command fed through a pipe and turns its failure into a PrinterError that carries
 * the command's own last words. The constructor starts the shell with its standard error going to
 * an in-memory file, write() feeds the pipe, and close() ends the input, waits for the exit and
 * only then reads that file back. close() sets fd_ and pid_ to -1, which keeps a second close()
 * and the destructor from closing or waiting twice.
 */
#include "platform/shell_pipe.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "base/files.h"
#include "base/text.h"
#include "platform/child_process.h"
#include "platform/posix_calls.h"
#include "platform/printer_error.h"

namespace platform {

namespace {

// How much of the end of the command's standard error is read back: more
// than any one line a command gives as its reason.
constexpr off_t kErrorTail = 4096;

std::string read_tail(int fd) {
  // With 10000 bytes written, reading starts at offset 5904. The first line may then be cut, which
  // does no harm since the last one is wanted.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return {};
  const off_t from = size > kErrorTail ? size - kErrorTail : 0;
  std::string tail(static_cast<size_t>(size - from), '\0');
  ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
  tail.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return tail;
}

std::string how_it_ended(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "ended by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")";
  }
  return "status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

std::string last_error_line(std::string_view written) {
  std::string last;
  for (std::string_view line : base::split_lines(written)) {
    // A progress line ends in CR and is written over: its last piece counts.
    if (size_t cr = line.rfind('\r'); cr != std::string_view::npos) line = line.substr(cr + 1);
    std::string_view text = base::trim(line, " \t");
    if (!text.empty()) last = std::string(text);
  }
  return last;
}

ShellPipe::ShellPipe(std::string command) : command_(std::move(command)) {
  int pipe_fds[2];
  // Close-on-exec keeps our writing end out of the executed command; holding a copy of it, the
  // command would never see its input end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw PrinterError("pipe: " + base::reason(errno));
  errors_fd_ = memfd_create("printer-command-errors", MFD_CLOEXEC);
  ChildStart start;
  start.arguments = {"/bin/sh", "-c", command_};
  start.stdin_fd = pipe_fds[0];
  start.stderr_fd = errors_fd_;
  try {
    pid_ = start_child(start);
  } catch (const std::system_error& e) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (errors_fd_ >= 0) ::close(errors_fd_);
    throw PrinterError("cannot start printer command: " + base::reason(e.code().value()));
  }
  ::close(pipe_fds[0]);
  fd_ = pipe_fds[1];
}

ShellPipe::~ShellPipe() {
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) wait_for_exit(pid_);
  if (errors_fd_ >= 0) ::close(errors_fd_);
}

void ShellPipe::write(std::string_view bytes) {
  PrinterWrite written = write_to_printer(fd_, bytes);
  if (written.error.empty()) return;
  // The command stopped reading: how it ended says more than the write.
  close();
  // Reached only when close() did not throw: the command ended with status 0 but left input
  // unread.
  throw PrinterError(written.error);
}

void ShellPipe::close() {
  if (pid_ < 0) return;
  // The pipe is closed before the wait: a command that reads to the end of its input would
  // otherwise never exit, and both sides would wait forever.
  bool closed = ::close(fd_) == 0;
  fd_ = -1;
  int status = wait_for_exit(pid_);
  pid_ = -1;
  const bool ended_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (ended_well && closed) return;
  std::string why = "printer command failed";
  if (!ended_well) {
    why += " (" + how_it_ended(status) + ")";
    if (std::string line = errors_fd_ >= 0 ? last_error_line(read_tail(errors_fd_)) : ""; !line.empty())
      why += ": " + line;
  } else {
    // The command itself reported success and only closing the pipe failed, so the message names
    // the command instead.
    why += ": " + command_;
  }
  throw PrinterError(why);
}

}  // namespace platform
