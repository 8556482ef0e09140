#include "platform/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.h"
#include "platform/platform_config.h"
#include "platform/shell_pipe.h"

namespace platform {

Printer::Printer(std::string setting, std::filesystem::path program_dir, PaperSettings paper)
    : setting_(std::move(setting)),
      program_dir_(std::move(program_dir)),
      render_(render_target(setting_)),
      paper_(std::move(paper)) {}

Printer::~Printer() { release(); }

void Printer::open() {
  if (fd_ >= 0 || pipe_) return;
  if (setting_.empty()) throw PrinterError("no printer configured");
  if (setting_[0] == '|') {
    pipe_ = std::make_unique<ShellPipe>(setting_.substr(1));
    return;
  }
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
  if (fd_ < 0) throw PrinterError(path.string() + ": " + base::reason(errno));
}

void Printer::close_quietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pipe_.reset();
}

void Printer::write(std::string_view bytes) {
  if (render_) {
    if (!paper_.error.empty()) throw PrinterError(paper_.error);
    job_ += bytes;
    return;
  }
  open();
  if (pipe_) {
    try {
      pipe_->write(bytes);
    } catch (const PrinterError&) {
      pipe_.reset();
      throw;
    }
    return;
  }
  // A file that takes part of the bytes and then fails (a full disk) is cut
  // back, so the retry after "Retry? Y" does not print that part twice.
  off_t start = -1;
  struct stat st;
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) start = st.st_size;
  PrinterWrite written = write_to_printer(fd_, bytes);
  if (written.error.empty()) return;
  if (start >= 0 && written.done > 0 && ::ftruncate(fd_, start) != 0) written.error += " (and could not be cut back)";
  close_quietly();
  throw PrinterError(written.error);
}

JobResult Printer::release() {
  JobResult result;
  if (render_) {
    if (job_.empty()) return result;
    std::string job = std::move(job_);
    job_.clear();
    try {
      deliver_rendered_job(job, *render_, paper_.setup, program_dir_);
    } catch (const PrinterError& e) {
      result.error = e.what();
    }
    return result;
  }
  if (pipe_) {
    std::unique_ptr<ShellPipe> pipe = std::move(pipe_);
    try {
      pipe->close();
    } catch (const PrinterError& e) {
      result.error = e.what();
    }
  }
  if (fd_ >= 0) {
    if (::close(fd_) != 0) result.error = "printer close failed: " + base::reason(errno);
    fd_ = -1;
  }
  return result;
}

std::string configured_printer(const std::filesystem::path& program_dir) {
  return PlatformConfig::load(platform_config_path(program_dir)).printer();
}

}  // namespace platform
