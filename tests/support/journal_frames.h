// The frames of a change journal as their length fields lay them out, for
// tests that damage one frame of a real journal (the format's named
// offsets from xbase/journal_format.h; nothing is checked).
#pragma once
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "xbase/journal_format.h"

namespace testing_support {

struct JournalFrame {
  char type;
  size_t at, size;  // where the whole frame lies in the file
};

inline std::vector<JournalFrame> journal_frames(const std::string& bytes) {
  std::vector<JournalFrame> frames;
  for (size_t at = 0; at + xbase::journal::kFrameBytes <= bytes.size();) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at + xbase::journal::kLengthAt, 4);
    frames.push_back({bytes[at], at, xbase::journal::kFrameBytes + length});
    at += xbase::journal::kFrameBytes + length;
  }
  return frames;
}

// Frame `n` (from 1) of `type`; std::runtime_error when there is none.
inline JournalFrame journal_frame(const std::string& bytes, char type, int n) {
  for (const JournalFrame& f : journal_frames(bytes))
    if (f.type == type && --n == 0) return f;
  throw std::runtime_error(std::string("the journal has no such frame: ") + type);
}

}  // namespace testing_support
