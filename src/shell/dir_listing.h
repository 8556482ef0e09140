// What DIR writes, as pure functions of the entries it was given. vellix
// reads these lines back by column, so the layout is fixed (columns from 1):
//
//   (empty line)
//    Volume in drive A is LABEL        (label padded to 12)
//    Directory of  A:\GAMES\*.*        (this line and the empty one after it
//   (empty line)                        only when something is listed)
//   readme.txt       1234   1-05-97  14:30 Read me first
//   GAMES        <DIR>     12-31-96  23:59
//          46,912 bytes in 2 files    and 1 dir    47,616 bytes allocated
//       1,407,488 bytes free
//
// Entry: name 1-12 (files lower case, directories upper case), size right
// in 13-21 (in K, M, G or T when the bytes need more digits) or <DIR> in 14-18, date mm-dd-yy in 24-31 with a blank for a
// leading zero of the month, time hh:mm in 34-38, description from 40.
// Totals: the count right in 13 columns, " bytes in N files" padded to
// column 34 so that those columns stand alone. The free count always has
// its separators, right in 13 columns or running on past them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace shell {

struct DosTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto operator<=>(const DosTime&) const = default;
};

struct DirEntry {
  std::string name;  // the DOS name, any case ("." and ".." for the directory and its parent)
  bool is_dir = false;
  std::uint64_t size = 0;
  DosTime time;
  std::string description;
  std::string real_name;    // the Linux name (empty for "." and "..")
  bool is_link = false;     // a symbolic link, listed as `is_dir`, `size` and `time` say
  std::string link_target;  // where a link leads, as it reads
};

// What the summary lines count.
struct Totals {
  std::uint64_t files = 0, dirs = 0, bytes = 0, allocated = 0;
  void add(const DirEntry& entry);  // a file's bytes, or one more dir
  void add(const Totals& more);
};

struct DirListing {
  std::string drive;    // "A", or the place shown for a directory with no letter
  std::string label;    // empty: "unlabeled"
  std::string pattern;  // "A:\GAMES\*.*"
  std::vector<DirEntry> entries;
  std::uint64_t allocated = 0;
  std::uint64_t free_bytes = 0;
};

// The size column: 9 wide; more than 9 digits in K, then in M, G and T.
std::string size_column(std::uint64_t size);
// A total right-aligned in 13 columns, with separators when they fit.
std::string total_column(std::uint64_t n);
// One entry as its listing line, without the line end.
std::string entry_line(const DirEntry& entry);
// The lines of a listing, each with its LF: the volume line (after the
// empty line that opens a listing), the directory line, the totals
// (`allocated` the bytes the files take on the medium) and the free count.
std::string volume_lines(std::string_view drive, std::string_view label);
std::string directory_line(std::string_view pattern);
std::string totals_line(const Totals& totals);
std::string free_line(std::uint64_t free_bytes);
// The whole listing, as above; every line ends in LF.
std::string format_listing(const DirListing& listing);

// The letters after /O: n name, e extension, s size, d date and time,
// g directories first, i description, a plain ASCII names (otherwise digits
// compare by value), u unsorted, r reverse every key, "-" reverse the next.
// Ties go to directories first, then to the name.
struct SortOrder {
  struct Key {
    char letter;
    bool reverse;
  };
  std::vector<Key> keys;
  bool unsorted = false;
  bool ascii = false;
};

class BadSortOrder : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

SortOrder parse_sort_order(std::string_view letters);  // throws BadSortOrder
// Sorts in place; "." and ".." stay in front.
void sort_entries(std::vector<DirEntry>& entries, const SortOrder& order);

}  // namespace shell
