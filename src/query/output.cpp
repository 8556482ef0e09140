/*
 * Moves filled row buffers to the spool and takes empty ones back.
 */
#include "query/output.h"

#include <utility>

namespace query {

Output::Output(int fd) : spool_(fd) { buffer_.reserve(kHandOnBytes + (64 << 10)); }

void Output::hand_on() {
  spool_.write(std::move(buffer_));
  buffer_ = spool_.empty_buffer();
  // The 64 KiB beyond the megabyte let the row that crosses the limit usually fit without
  // reallocating.
  if (buffer_.capacity() < kHandOnBytes) buffer_.reserve(kHandOnBytes + (64 << 10));
}

bool Output::finish() {
  const bool written = spool_.finish_with(std::move(buffer_));
  buffer_.clear();
  return written;
}

}  // namespace query
