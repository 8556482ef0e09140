// What each way of finding disks looks for, apart from how it is asked
// for: the table its filter restricts, the filter itself, the columns of a
// file line it searches and how a typed text becomes the search text. The
// Find menu (find/criteria.h) and the command line's `vellix find` both
// search through these, so a criterion means the same in either place.
// The filters are expression texts over the table's fields and the
// variables SELECTN (the search text) and AF (the typed value); what the
// user typed is only ever the value of those variables.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace core {

enum class Searched { Disks, Lines };

struct Search {
  Searched table;
  std::string_view filter;   // empty: none (All Find!)
  std::string_view columns;  // ER of the file-line criteria: the columns the filter searches
  bool upper_cased;          // the search text is upper-cased
  // File Find!: the real names and folders' paths of the entry table are
  // searched as well (core/lines_found.h).
  bool real_names = false;
};

// The choices of the Find menu, 1-9.
constexpr int kAll = 1, kTitle = 2, kNumber = 3, kFile = 4, kDescription = 5, kWhen = 6, kRemark = 7,
              kCode = 8, kSpace = 9;

inline constexpr std::array<Search, 9> kSearches = {{
    {Searched::Disks, "", "", false},
    {Searched::Disks, "selectn$upper(title)", "", true},
    {Searched::Disks, "selectn$tnum", "", false},
    {Searched::Lines, "selectn$upper(substr(l1,1,13))", "upper(substr(l1,1,13))", true, true},
    {Searched::Lines, "selectn$upper(substr(l1,32,40))", "upper(substr(l1,32,40))", true},
    {Searched::Lines, "selectn$upper(substr(l1,24,9))", "upper(substr(l1,24,9))", true},
    {Searched::Disks, "selectn$upper(rmk) .or.selectn$upper(rmk2)", "", true},
    {Searched::Disks, "selectn$upper(code)", "", true},
    {Searched::Disks, "freez>af", "", false},
}};

// The file lines of one disk: those whose COUNT is AF's.
inline constexpr std::string_view kLinesOfDisk = "count=af";

// The search of a choice, 1-9 (std::out_of_range otherwise).
constexpr const Search& search(int choice) { return kSearches.at(static_cast<size_t>(choice - 1)); }

// SELECTN from a typed text: trailing blanks removed, leading ones kept,
// upper-cased unless the search compares as typed.
std::string search_text(const Search& s, std::string_view typed);
// SELECTN of Space Find!: the wording, then the number right-aligned in 13.
std::string space_search_text(long bytes);

}  // namespace core
