// The line printer: raw bytes to whatever platform.cfg's `printer =` names.
// A plain path is a file or device written in append mode (a relative path
// lies in the program directory); "|command" pipes the bytes into a command
// run by /bin/sh. The printer is "not ready" when the open or a write fails;
// the next write opens it afresh, so a retry after the user has fixed the
// cause simply writes again.
//
// "pdf:FILE", "pdf|command" and "png:DIR" draw each job on the paper of
// platform.cfg instead (printer_render.h): the bytes are kept until the
// release, which draws and delivers them.
//
// The settings are read at the start of every job, and again at the retry
// of a job the printer did not take, as the drive letters are read at every
// use: a platform.cfg put right while the program runs counts at once.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/page_setup.h"
#include "platform/printer_error.h"
#include "platform/printer_layout.h"
#include "platform/printer_render.h"

namespace platform {

class ShellPipe;

// What one print job is printed with.
struct PrinterSettings {
  std::string printer;  // the `printer =` value; empty: no printer line
  // Why that value cannot be used (platform.cfg's line and what is wrong
  // with it); empty when it can.
  std::string problem;
  PaperSettings paper;  // for a drawn job
};

// The settings platform.cfg gives; the problem of a `printer =` line that
// names nothing to print to ("pdf:" without a file) is the line's.
PrinterSettings printer_settings(const PlatformConfig& config);
std::optional<ConfigProblem> printer_line_problem(const PlatformConfig& config);

// How a print job ended.
struct JobResult {
  std::string error;  // why the printer did not take the whole job; empty when it did
  SheetOverflow overflow;  // of a drawn job: what fell off the sheet
  bool ok() const { return error.empty(); }
};

class Printer {
 public:
  // The printer of platform.cfg in `program_dir`, read at every job.
  explicit Printer(std::filesystem::path program_dir);
  // A printer with fixed settings: `setting` is a `printer =` value, a
  // relative path in it taken from `program_dir`; `paper` is what a drawn
  // job is drawn on. Nothing is opened before the first write.
  Printer(std::string setting, std::filesystem::path program_dir, PaperSettings paper = {});
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // All the bytes, or PrinterError (not ready) saying why; nothing of a
  // failed write stays in a file.
  void write(std::string_view bytes);
  // Ends the print job: closes the file, or closes the pipe and waits for
  // its command, which fails the job when the close failed or the command
  // did not end well (it could not take all the output). A drawn job is
  // drawn and delivered here. The job ends whatever the result: the next
  // one starts afresh. Also done on destruction.
  JobResult release();

 private:
  void begin_job();
  void open();
  void close_quietly();

  std::filesystem::path program_dir_;
  std::optional<PrinterSettings> fixed_;  // none: platform.cfg's, read at every job
  bool in_job_ = false;                   // settings_ are the job's
  PrinterSettings settings_;
  int fd_ = -1;                      // the file or device; -1 while closed
  std::unique_ptr<ShellPipe> pipe_;  // the command of a "|command" printer while open
  std::optional<RenderTarget> render_;  // where a drawn job goes; none for raw bytes
  std::string job_;  // a drawn job's bytes until its release
};

}  // namespace platform
