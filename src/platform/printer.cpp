#include "platform/printer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform_config.h"
#include "platform/posix_calls.h"
#include "platform/shell_pipe.h"

namespace platform {

Printer::Printer(std::string setting, std::filesystem::path program_dir, PaperSettings paper)
    : setting_(std::move(setting)),
      program_dir_(std::move(program_dir)),
      render_(render_target(setting_)),
      paper_(std::move(paper)) {}

Printer::~Printer() { release(); }

bool Printer::open() {
  if (fd_ >= 0) return true;
  if (setting_.empty()) {
    error_ = "no printer configured";
    return false;
  }
  if (setting_[0] == '|') return start_shell_pipe(setting_.substr(1), &fd_, &command_pid_, &error_);
  std::filesystem::path path = setting_;
  if (path.is_relative()) path = program_dir_ / path;
  struct stat st;
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
  // A device must already be there (a printer that is not plugged in is not
  // ready); only a plain file is made on demand.
  bool exists = ::stat(path.c_str(), &st) == 0;
  bool device_path = path.lexically_normal().string().starts_with("/dev/");
  if (exists ? S_ISREG(st.st_mode) : !device_path) flags |= O_CREAT;
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) {
    error_ = path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void Printer::close_quietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (command_pid_ > 0) wait_for_exit(command_pid_);
  command_pid_ = -1;
}

bool Printer::write(std::string_view bytes) {
  if (render_) {
    if (!paper_.error.empty()) {
      error_ = paper_.error;
      return false;
    }
    job_ += bytes;
    return true;
  }
  if (!open()) return false;
  // A file that takes part of the bytes and then fails (a full disk) is cut
  // back, so the retry after "Retry? Y" does not print that part twice.
  off_t start = -1;
  struct stat st;
  if (command_pid_ < 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) start = st.st_size;
  size_t done;
  int write_error;
  {
    // A printer command that has gone away must give "not ready", not kill us.
    IgnoredSignals ignored({SIGPIPE});
    done = write_all(fd_, bytes);
    write_error = errno;
  }
  if (done < bytes.size()) {
    error_ = std::string("printer write failed: ") + (write_error != 0 ? std::strerror(write_error) : "no progress");
    if (start >= 0 && done > 0 && ::ftruncate(fd_, start) != 0) error_ += " (and could not be cut back)";
    close_quietly();
    return false;
  }
  return true;
}

bool Printer::release() {
  if (render_) {
    if (job_.empty()) return true;
    std::string job = std::move(job_);
    job_.clear();
    return deliver_rendered_job(job, *render_, paper_.setup, program_dir_, &error_);
  }
  if (fd_ < 0) return true;
  bool ok = ::close(fd_) == 0;
  fd_ = -1;
  if (command_pid_ > 0) {
    int status = wait_for_exit(command_pid_);
    command_pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      error_ = "printer command failed";
      ok = false;
    }
  }
  return ok;
}

std::string configured_printer(const std::filesystem::path& program_dir) {
  return PlatformConfig::load(platform_config_path(program_dir)).printer();
}

}  // namespace platform
