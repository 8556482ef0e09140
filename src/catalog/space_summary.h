// The two summary lines at the end of a listing, turned into the disk's
// space summary (FREE) and its free byte count (FREEZ). The count stays a
// 64-bit integer all the way to the table, so today's terabyte media are
// stored exactly.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace catalog {

// The text of the "R" record: the first 34 columns of the totals line
// trimmed, " WITH ", then the free line without its leading blanks, all
// upper case. FREE is its first 70 characters.
std::string summary_text(std::string_view totals_line, std::string_view free_line);

// The text of the "Z" record: the first 13 columns of the free line, which
// hold the right-aligned count. A count too long for them (more than 13
// digits, which the shell writes without separators) runs on past column
// 13 and is taken whole, so that no digit is lost.
std::string free_count_columns(std::string_view free_line);

// The "Z" record's text with every comma removed.
std::string without_commas(std::string_view text);

// The free byte count of a "Z" record: commas removed, leading blanks
// skipped, digits read up to the first other character. A count past
// what FREEZ holds is taken as the most it holds (xbase::kLargestWhole).
int64_t free_bytes(std::string_view z_text);

// FREE as the disk table holds it.
std::string space_summary(std::string_view r_text);

}  // namespace catalog
