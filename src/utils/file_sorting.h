// File Sorting: the file-line table rewritten so that each disk's lines
// stand in a new order (name, description, extension, size or date,
// ascending or descending). The index on COUNT lists equal keys in record
// order, so every reader of a disk's lines meets them in the new order.
#pragma once
#include <string>
#include <string_view>

namespace core {
struct State;
}

namespace utils {

// The answer to "What New Order?" read as the sort it asks for.
struct FileOrder {
  std::string letters;      // the letters given, upper case, in the order N, I, E, S, D
  bool descending = false;  // the answer starts with "-"
  bool valid() const { return !letters.empty(); }
};

// Letters in either case; anything else is passed over.
FileOrder file_order(std::string_view answer);

// The sort key of a stored line under `order`: the key of each letter in
// turn, a line without an extension keeping the key it had for E (blanks,
// unless an earlier letter set one). core::kSorterWidth characters.
std::string sorter_key(const FileOrder& order, std::string_view l1);

// The screen: the question, then the rewrite unless the answer is Esc,
// blank or holds none of the letters.
void file_sorting(core::State& st);

// Rewrites the file-line table DD:FF in the order, each disk's lines
// together by COUNT, each folder's lines under its folder line and the
// folders in the order they stood (so a disk without folders is sorted as
// a whole), equal keys in the order they stood; deleted lines come along
// as they are. The entry table follows the lines (utils/entry_rewrite.h).
// One change to the catalogue: the sorted tables are written beside the
// old ones and take their places at the commit, with their indexes
// rebuilt. Area 2 is left open on it with its index.
void sort_file_lines(core::State& st, const FileOrder& order);

}  // namespace utils
