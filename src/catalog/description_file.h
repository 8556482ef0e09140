// The description file written for a disk (first to Z.Z, then copied onto
// the disk as DESCRIPT.ION): CR LF before every line, an empty first line,
// the heading line, one line per description, a final CR LF and the
// end-of-file byte.
//
// The disk's own file is merged, never thrown away: the listing shows only
// 40 columns of a description, leaves out hidden files and knows nothing of
// the information other programs keep after a Ctrl-D. So every entry of the
// existing file comes first, in its order and byte for byte, unless the
// user edited that file's description (then it gets the new text and keeps
// what followed its Ctrl-D), entries of files no longer there included;
// the staged lines the file has no entry for follow.
//
// A disk read with its folders has a description file in each folder:
// the lines under each folder line are that folder's, and each line is
// written under its real name (quoted when it holds a blank, as the shell
// writes such a name), matched with the disk's entries by it or by its
// 8.3 name.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "catalog/staged_record.h"
#include "platform/entry_capture.h"

namespace catalog {

enum class DescriptionLines {
  AllUpper,          // the common description was given: every line, names upper case
  DescribedLower,    // the editor was left: described lines only, names lower case
};

// The file's bytes from the live "F" records of the top folder (those before
// the first folder line), in table order, merged with
// `existing`, the bytes of the disk's description file (empty when it has
// none). Omitted lines are written like the others: the omit mark is the
// catalogue's business, not the disk's. Under DescribedLower an edited
// entry whose new text is blank is left out (its Ctrl-D information stays).
std::string description_file(std::span<const StagedRecord> records, DescriptionLines which,
                             std::string_view existing = {});

// The live "F" records by folder, in table order: the top folder first
// (with or without lines), then each folder line's own lines.
struct DescribedFolder {
  const StagedRecord* folder_line = nullptr;  // nullptr for the top folder
  std::vector<const StagedRecord*> lines;
};
std::vector<DescribedFolder> described_folders(std::span<const StagedRecord> records);

// One folder's file from its lines, merged with its `existing` one. With
// `entries` (the read's capture, which the lines are tied to) each line is
// written under its real name, as it stands (no case changed), and a
// description that is only the long name the shell showed in its place
// (one the user did not edit) counts as none.
std::string folder_description_file(std::span<const StagedRecord* const> lines, DescriptionLines which,
                                    std::string_view existing, const platform::CapturedEntries* entries);

// The file with no entry at all: what an empty folder's description file
// holds.
std::string empty_description_file();

// The name a file line is known by on the disk: columns 1-8 for a
// subdirectory (column 9 holds "<"), columns 1-13 otherwise, trimmed.
std::string described_name(std::string_view line);

// Columns 33-72 of a file line.
std::string description_of(std::string_view line);

}  // namespace catalog
