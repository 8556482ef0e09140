// The line printer: raw bytes to whatever platform.cfg's `printer =` names.
// A plain path is a file or device written in append mode (a relative path
// lies in the program directory); "|command" pipes the bytes into a command
// run by /bin/sh. The printer is "not ready" when the open or a write fails;
// the next write opens it afresh, so a retry after the user has fixed the
// cause simply writes again.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

class Printer {
 public:
  // `setting` is the value of the `printer =` line; `base` the directory a
  // relative path is taken from (the program directory).
  Printer(std::string setting, std::filesystem::path base);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // All the bytes or false (not ready); `error()` then says why.
  bool write(std::string_view bytes);
  // Ends the print job: closes the file, or closes the pipe and waits for
  // its command. False when the command could not take all the output.
  bool release();
  const std::string& error() const { return error_; }

 private:
  bool open();
  void close_quietly();

  std::string setting_;
  std::filesystem::path base_;
  int fd_ = -1;
  pid_t child_ = -1;
  std::string error_;
};

// The `printer =` setting of platform.cfg in the program directory; empty
// when there is none (or no platform.cfg).
std::string configured_printer(const std::filesystem::path& program_dir);

}  // namespace platform
