// Where a query's text goes: a buffer the rows are appended to, handed on
// a megabyte at a time to a spooled file descriptor (standard output, or
// an export file), so that the reading never waits for the writing.
#pragma once
#include <string>

#include "platform/spooled_output.h"

namespace query {

class Output {
 public:
  explicit Output(int fd);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  std::string& text() { return buffer_; }
  // After each row: hands the text on once it has grown large.
  void row_done() {
    if (buffer_.size() >= kHandOnBytes) hand_on();
  }
  // Hands on what is left and waits until all is written. False when a
  // write failed; error_number() is its errno.
  bool finish();
  int error_number() const { return spool_.error_number(); }

 private:
  static constexpr size_t kHandOnBytes = 1 << 20;
  void hand_on();

  platform::SpooledOutput spool_;
  std::string buffer_;
};

}  // namespace query
