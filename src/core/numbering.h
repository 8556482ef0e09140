// Giving out the sequence number (COUNT) of a new disk. COUNT ties a disk
// to its file lines, so it must never be given out twice while both are in
// the catalogue.
#pragma once
#include <span>
#include <string>

namespace core {

struct NewNumber {
  long count;        // the disk's COUNT
  std::string tnum;  // the disk number shown ("Vosk #"), for automatic numbering
  long used;         // the numbering high-water mark afterwards
};

// Automatic numbering: the first gap above the lowest COUNT in use (gaps
// below it are not reused), 1 in an empty catalogue. `counts` are the
// COUNTs of the disk table in ascending order.
NewNumber automatic_number(std::span<const long> counts, long used);

// Manual numbering: always above every number given out so far; the disk
// number is whatever the user types.
NewNumber manual_number(long used);

}  // namespace core
