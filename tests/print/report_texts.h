// Pieces of the expected report texts, written out as the page layouts
// give them: every line is a line break (CR LF) and its text.
#pragma once
#include <string>

#include "print_fixture.h"

namespace print_test {

inline const std::string NL = "\r\n";
inline const std::string kFooter = "         Printed by Vellix 2.10\x12";

// `n` times `piece`.
inline std::string times(int n, const std::string& piece) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The Listing's two lines of a disk of numbered_disks().
inline std::string listing_disk(long n) {
  const std::string k = std::to_string(n);
  return NL + right(n) + " " + padded("Title " + k, 21) + " " + padded("C" + k.substr(0, 2), 3) + " " +
         padded("Remark " + k, 65) + NL + std::string(31, ' ') + padded("Second remark " + k, 65);
}
inline std::string listing_disks(long first, long last) {
  std::string out;
  for (long n = first; n <= last; ++n) out += listing_disk(n);
  return out;
}

inline const std::string kListingHeading = "Vosk        Title         Code Remarks";

}  // namespace print_test
