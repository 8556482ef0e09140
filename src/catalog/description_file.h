// The description file written for a disk (first to Z.Z, then copied onto
// the disk as DESCRIPT.ION): CR LF before every line, an empty first line,
// the heading line, one line per staged file line, a final CR LF and the
// end-of-file byte.
#pragma once
#include <span>
#include <string>

#include "catalog/staged_record.h"

namespace catalog {

enum class DescriptionLines {
  AllUpper,          // the common description was given: every line, names upper case
  DescribedLower,    // the editor was left: described lines only, names lower case
};

// The file's bytes from the live "F" records, in table order. Omitted
// lines are written like the others: the omit mark is the catalogue's
// business, not the disk's.
std::string description_file(std::span<const StagedRecord> records, DescriptionLines which);

// The name a file line is known by on the disk: columns 1-8 for a
// subdirectory (column 9 holds "<"), columns 1-13 otherwise, trimmed.
std::string described_name(std::string_view line);

// Columns 33-72 of a file line.
std::string description_of(std::string_view line);

}  // namespace catalog
