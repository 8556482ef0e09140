// Giving out the sequence number (COUNT) of a new disk. COUNT ties a disk
// to its file lines, so it must never be given out twice while both are in
// the catalogue.
#pragma once
#include <span>
#include <string>

namespace core {

struct NewNumber {
  long count;          // the disk's COUNT
  std::string tnum;    // the disk number shown ("Vosk #"), for automatic numbering
  long used;           // the numbering high-water mark afterwards
  bool typed = false;  // the disk number is the user's to type: tnum is blank
};

// The highest disk number automatic numbering gives: TNUM holds 4 digits.
inline constexpr long kHighestAutomaticNumber = 9999;

// Automatic numbering: the first gap above the lowest COUNT in use (gaps
// below it are not reused), 1 in an empty catalogue. `counts` are the
// COUNTs of the disk table in ascending order. When that gap lies above
// kHighestAutomaticNumber the COUNT is still given out (it has room), but
// its number would not fit the disk number: the disk number is typed.
NewNumber automatic_number(std::span<const long> counts, long used);

// Manual numbering: always above every number given out so far; the disk
// number is whatever the user types.
NewNumber manual_number(long used);

}  // namespace core
