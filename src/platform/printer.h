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
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/page_setup.h"
#include "platform/printer_render.h"

namespace platform {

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

  // All the bytes or false (not ready); `error()` then says why.
  bool write(std::string_view bytes);
  // Ends the print job: closes the file, or closes the pipe and waits for
  // its command. False when the close failed or the command did not end
  // well (it could not take all the output). Also done on destruction.
  // A drawn job is drawn and delivered here, and ends whether or not that
  // works (the next job starts afresh); false, with error(), when it fails.
  bool release();
  const std::string& error() const { return error_; }

 private:
  bool open();
  void close_quietly();

  std::string setting_;
  std::filesystem::path program_dir_;
  int fd_ = -1;             // the file, device or pipe; -1 while closed
  pid_t command_pid_ = -1;  // the command of a "|command" printer
  std::string error_;
  std::optional<RenderTarget> render_;  // where a drawn job goes; none for raw bytes
  PaperSettings paper_;
  std::string job_;  // a drawn job's bytes until its release
};

// The `printer =` setting of platform.cfg in the program directory; empty
// when there is none (or no platform.cfg).
std::string configured_printer(const std::filesystem::path& program_dir);

}  // namespace platform
