/*
 * Writes bytes to a printer's descriptor and turns a short count into an error text.
 */
#include "platform/printer_error.h"

#include <cerrno>
#include <csignal>

#include "base/files.h"
#include "platform/posix_calls.h"

namespace platform {

PrinterWrite write_to_printer(int fd, std::string_view bytes) {
  PrinterWrite result;
  int write_error;
  {
    IgnoredSignals ignored({SIGPIPE});
    result.done = write_all(fd, bytes);
    // Saved inside the block, since putting the signals back may change errno.
    write_error = errno;
  }
  if (result.done < bytes.size())
    result.error = "printer write failed: " + (write_error != 0 ? base::reason(write_error) : "no progress");
  return result;
}

}  // namespace platform
