/*
 * Sends a job's bytes to a file, a device or a command, or collects them to be drawn when the job
 * ends. The first write of a job settles its settings, later writes reuse them, and release() ends
 * the job. A failed write clears in_job_, so the next one reads the settings again. Printer
 * failures in release() come back in its result, not as exceptions.
 */
#include "platform/printer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/files.h"
#include "platform/platform_config.h"
#include "platform/shell_pipe.h"

namespace platform {

namespace {

// What a `printer =` value names nothing of, when it names nothing.
std::string_view missing_part(std::string_view value) {
  if (value.empty()) return "names no printer";
  if (value == "|" || value == "pdf|") return "names no command";
  if (value == "pdf:") return "names no file";
  if (value == "png:") return "names no directory";
  return {};
}

}  // namespace

std::optional<ConfigProblem> printer_line_problem(const PlatformConfig& config) {
  std::optional<ConfigSetting> printer = config.setting("printer");
  if (!printer) return std::nullopt;
  std::string_view missing = missing_part(printer->value);
  if (missing.empty()) return std::nullopt;
  return printer->problem(std::string(missing) + ": nothing is printed until it names one");
}

PrinterSettings printer_settings(const PlatformConfig& config) {
  PrinterSettings settings;
  settings.printer = config.printer();
  if (std::optional<ConfigProblem> problem = printer_line_problem(config)) {
    settings.problem = std::string(kPlatformConfigName) + " line " + std::to_string(problem->line) + " (" + problem->text +
                       "): " + std::string(missing_part(settings.printer));
  } else if (!config.setting("printer")) {
    settings.problem = "no printer configured (" + std::string(kPlatformConfigName) + " has no printer line)";
  }
  settings.paper = paper_settings(config);
  return settings;
}

Printer::Printer(std::filesystem::path program_dir) : program_dir_(std::move(program_dir)) {}

Printer::Printer(std::string setting, std::filesystem::path program_dir, PaperSettings paper)
    : program_dir_(std::move(program_dir)),
      fixed_(PrinterSettings{std::move(setting), {}, std::move(paper)}) {
  // Reads fixed_->printer because setting has been moved from by now.
  if (std::string_view missing = missing_part(fixed_->printer); !missing.empty())
    fixed_->problem = fixed_->printer.empty() ? "no printer configured" : std::string(missing);
}

// The result is dropped here; a caller who needs the error must call release() first.
Printer::~Printer() { release(); }

void Printer::begin_job() {
  if (in_job_) return;
  if (fixed_) {
    settings_ = *fixed_;
  } else {
    try {
      settings_ = printer_settings(PlatformConfig::load(platform_config_path(program_dir_)));
    } catch (const base::FileError& e) {
      throw PrinterError(e.what());
    }
  }
  // With a problem there is no render target, so write() goes on to open(), which throws the
  // problem.
  render_ = settings_.problem.empty() ? render_target(settings_.printer) : std::nullopt;
  in_job_ = true;
}

void Printer::open() {
  if (fd_ >= 0 || pipe_) return;
  const std::string& setting = settings_.printer;
  // Must come before setting[0] is read: an empty setting always has a problem.
  if (!settings_.problem.empty()) throw PrinterError(settings_.problem);
  if (setting[0] == '|') {
    pipe_ = std::make_unique<ShellPipe>(setting.substr(1));
    return;
  }
  std::filesystem::path path = setting;
  if (path.is_relative()) path = program_dir_ / path;
  struct stat st;
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
  // A device must already be there (a printer that is not plugged in is not
  // ready); only a plain file is made on demand.
  bool exists = ::stat(path.c_str(), &st) == 0;
  // Normalised first, so "/tmp/../dev/lp0" counts as a device path and "/dev/../tmp/x" does not.
  bool device_path = path.lexically_normal().string().starts_with("/dev/");
  if (exists ? S_ISREG(st.st_mode) : !device_path) flags |= O_CREAT;
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) throw PrinterError(path.string() + ": " + base::reason(errno));
}

// Used after a failed write, whose error is the one reported, so a close error is ignored.
void Printer::close_quietly() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pipe_.reset();
}

void Printer::write(std::string_view bytes) {
  begin_job();
  if (render_) {
    job_ += bytes;
    return;
  }
  try {
    open();
  } catch (const PrinterError&) {
    in_job_ = false;  // the retry reads the settings again
    throw;
  }
  if (pipe_) {
    try {
      pipe_->write(bytes);
    } catch (const PrinterError&) {
      pipe_.reset();
      in_job_ = false;
      throw;
    }
    return;
  }
  // A file that takes part of the bytes and then fails (a full disk) is cut
  // back, so the retry after "Retry? Y" does not print that part twice.
  off_t start = -1;
  struct stat st;
  // For a device start stays -1, which rules out cutting back. If a file of 1000 bytes takes 120
  // of 300 and then fails, it is cut from 1120 back to 1000.
  if (::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) start = st.st_size;
  PrinterWrite written = write_to_printer(fd_, bytes);
  if (written.error.empty()) return;
  if (start >= 0 && written.done > 0 && ::ftruncate(fd_, start) != 0) written.error += " (and could not be cut back)";
  close_quietly();
  in_job_ = false;
  throw PrinterError(written.error);
}

JobResult Printer::release() {
  JobResult result;
  in_job_ = false;
  if (render_) {
    // A job without bytes delivers nothing, so an earlier output is not replaced by an empty one.
    if (job_.empty()) return result;
    std::string job = std::move(job_);
    // Emptied before delivery, so a job that fails is not delivered again by the next release.
    job_.clear();
    try {
      result.overflow = deliver_rendered_job(job, *render_, settings_.paper.setup, program_dir_);
    } catch (const PrinterError& e) {
      result.error = e.what();
    }
    return result;
  }
  if (pipe_) {
    // Moved out first, so pipe_ is empty even when close() throws.
    std::unique_ptr<ShellPipe> pipe = std::move(pipe_);
    try {
      pipe->close();
    } catch (const PrinterError& e) {
      result.error = e.what();
    }
  }
  if (fd_ >= 0) {
    // close() can report a write error that came late. The descriptor is given up either way and
    // must not be closed twice.
    if (::close(fd_) != 0) result.error = "printer close failed: " + base::reason(errno);
    fd_ = -1;
  }
  return result;
}

}  // namespace platform
