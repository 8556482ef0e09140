#include "platform/shell_pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/files.h"
#include "platform/posix_calls.h"
#include "platform/printer_error.h"

extern char** environ;

namespace platform {

ShellPipe::ShellPipe(std::string command) : command_(std::move(command)) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw PrinterError("pipe: " + base::reason(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
  int spawn_error = posix_spawn(&pid_, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  if (spawn_error != 0) {
    ::close(pipe_fds[1]);
    pid_ = -1;
    throw PrinterError("cannot start printer command: " + base::reason(spawn_error));
  }
  fd_ = pipe_fds[1];
}

ShellPipe::~ShellPipe() {
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) wait_for_exit(pid_);
}

void ShellPipe::write(std::string_view bytes) {
  PrinterWrite written = write_to_printer(fd_, bytes);
  if (written.error.empty()) return;
  // The command stopped reading: how it ended says more than the write.
  close();
  throw PrinterError(written.error);
}

void ShellPipe::close() {
  if (pid_ < 0) return;
  bool closed = ::close(fd_) == 0;
  fd_ = -1;
  int status = wait_for_exit(pid_);
  pid_ = -1;
  if (!closed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw PrinterError("printer command failed: " + command_);
}

}  // namespace platform
