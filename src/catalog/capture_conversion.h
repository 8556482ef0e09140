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
// begins with a blank or is a folder's totals, and never into the last two
// lines, which are the summary lines whatever their first column holds. A
// capture whose last two lines are not the totals (" bytes in ") and the
// free count (" bytes free") is no whole listing. On NoFiles and CutShort
// the records are left for the caller to throw away.
//
// A listing of a tree (ndos's DIR /S) goes on after the top folder's
// entries and their totals with a section for each folder below: its
// heading (" Directory of  A:\PHOTOS\*.*") becomes the folder line
// (core/folder_lines.h), its entries file lines as the top folder's are;
// the empty lines, each folder's totals and the tree's "Total for:" line
// end up deleted. The two closing summary lines are the tree's.
CaptureOutcome convert_capture(std::vector<StagedRecord>& records, ReadKind kind);

// The folder line a section's heading gives: the path from the root
// ("\PHOTOS\2019\"), then, for a folder that could not be read,
// "Can not be read: " and the reason from column 33 (after one blank when
// the path is longer).
std::string folder_line_from_heading(std::string_view heading, std::string_view unreadable_reason = {});

// One entry line of the listing (as the 80 columns of L1) in the file-line
// layout: name and extension upper case in 1-12, size ending in 21, date in
// 23-31, the description from 33; a subdirectory with "<DIR>" in 9-13.
std::string file_line_from_entry(std::string_view entry, ReadKind kind);

}  // namespace catalog
