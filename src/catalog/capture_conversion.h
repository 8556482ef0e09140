// The captured directory listing (BLICK.TXT) turned into staged records:
// the title record (kind "V"), one file line ("F") per entry in the
// file-line layout, the free bytes ("Z") and the space summary ("R").
// Header lines and the "." and ".." entries end up deleted.
#pragma once
#include <string_view>
#include <vector>

#include "catalog/staged_record.h"

namespace catalog {

// A first read takes the volume label as the disk's title (and adds the
// subdirectory to it); a re-read keeps the title the disk already has and
// takes a longer remainder of a subdirectory line.
enum class ReadKind { First, Reread };

enum class CaptureOutcome {
  Converted,
  NoFiles,   // third line without "D" in column 2: no listing, an error text
  CutShort,  // a listing without its two closing summary lines: the shell
             // failed or the disk was pulled while it listed
};

// Converts the records in place. The entries run to the first line that
// begins with a blank, and never into the last two lines, which are the
// summary lines whatever their first column holds. A capture whose last
// two lines are not the totals (" bytes in ") and the free count
// (" bytes free") is no whole listing. On NoFiles and CutShort the
// records are left for the caller to throw away.
CaptureOutcome convert_capture(std::vector<StagedRecord>& records, ReadKind kind);

// One entry line of the listing (as the 80 columns of L1) in the file-line
// layout: name and extension upper case in 1-12, size ending in 21, date in
// 23-31, the description from 33; a subdirectory with "<DIR>" in 9-13.
std::string file_line_from_entry(std::string_view entry, ReadKind kind);

}  // namespace catalog
