// Giving out the sequence number (COUNT) of a new disk. COUNT ties a disk
// to its file lines, so it must never be given out twice while both are in
// the catalogue.
#pragma once
#include <functional>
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

// Whether file lines hold a COUNT. A disk may be removed and its lines
// kept (Chase Ghosts removes a disk without a title and keeps what is
// catalogued under it; an old program's data may have lines of no disk):
// a COUNT lines still hold is never given out again, or the new disk would
// show those lines as its own.
using HeldByLines = std::function<bool(long count)>;

// Automatic numbering: the first gap above the lowest COUNT in use (gaps
// below it are not reused), 1 in an empty catalogue. `counts` are the
// COUNTs of the disk table in ascending order. A COUNT `held` says lines
// hold is passed over, with the disks' own after it. When the number lies
// above kHighestAutomaticNumber the COUNT is still given out (it has
// room), but its number would not fit the disk number: the disk number is
// typed.
NewNumber automatic_number(std::span<const long> counts, long used, const HeldByLines& held = {});

// Manual numbering: always above every number given out so far, and above
// the COUNTs lines hold just above them; the disk number is whatever the
// user types.
NewNumber manual_number(long used, const HeldByLines& held = {});

}  // namespace core
