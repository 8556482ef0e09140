// What the printer says when it does not take a job: the open or a write
// failed (it is "not ready"), or a drawn job could not be delivered. The
// text says why in plain words and names the file or command.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every byte of `bytes` to a printer's file, device or pipe, with SIGPIPE
// ignored meanwhile: a reader that has gone is a printer that is not ready,
// not the end of us. `done` is how many were taken; `error` says why not
// all of them, empty when they were.
struct PrinterWrite {
  size_t done = 0;
  std::string error;
};
PrinterWrite write_to_printer(int fd, std::string_view bytes);

}  // namespace platform
