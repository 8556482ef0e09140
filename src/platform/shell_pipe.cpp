/*
 * Spawns the shell on the read end of a new pipe and leaves the caller owning the write end and
 * the pid.
 */
#include "platform/shell_pipe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace platform {

bool start_shell_pipe(const std::string& command, int* fd, pid_t* pid, std::string* error) {
  int pipe_fds[2];
  // Close-on-exec keeps our write end out of the child; otherwise the command would hold its own
  // input open and never see end of file.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  int spawn_error = posix_spawn(pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[0]);
  // posix_spawn returns the error number itself; a command the shell cannot find still counts as
  // started.
  if (spawn_error != 0) {
    ::close(pipe_fds[1]);
    *pid = -1;
    *error = std::string("cannot start printer command: ") + std::strerror(spawn_error);
    return false;
  }
  *fd = pipe_fds[1];
  return true;
}

}  // namespace platform
