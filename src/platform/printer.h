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
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/page_setup.h"
#include "platform/printer_error.h"
#include "platform/printer_render.h"

namespace platform {

class ShellPipe;

// How a print job ended.
struct JobResult {
  std::string error;  // why the printer did not take the whole job; empty when it did
  bool ok() const { return error.empty(); }
};

class Printer {
 public:
  // `setting` is the value of the `printer =` line; a relative path in it
  // is taken from `program_dir`. Nothing is opened before the first write.
  // `paper` is what a drawn job is drawn on; a drawing printer is not ready
  // while the paper settings have an error.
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
  void open();
  void close_quietly();

  std::string setting_;
  std::filesystem::path program_dir_;
  int fd_ = -1;                      // the file or device; -1 while closed
  std::unique_ptr<ShellPipe> pipe_;  // the command of a "|command" printer while open
  std::optional<RenderTarget> render_;  // where a drawn job goes; none for raw bytes
  PaperSettings paper_;
  std::string job_;  // a drawn job's bytes until its release
};

// The `printer =` setting of platform.cfg in the program directory; empty
// when there is none (or no platform.cfg).
std::string configured_printer(const std::filesystem::path& program_dir);

}  // namespace platform
