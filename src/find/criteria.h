// The nine ways of finding disks: what the Find menu shows for each, what
// its prompt asks, and which table its filter restricts. The filters are
// expression texts over the table's fields and the variables SELECTN (the
// search text) and AF (the typed value); what the user typed is only ever
// the value of those variables.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace find {

enum class Searched { Disks, Lines };

struct Criterion {
  int choice;                   // 1-9 on the Find menu
  std::string_view prompt;      // the menu prompt
  std::string_view message;     // its row-24 message
  std::string_view ask;         // the text before the input field; empty for All Find!
  int width;                    // of the input field; 0 for the number of Space Find!
  int room;                     // what centring the prompt leaves for the field
  std::string_view hint;        // row 12 under the prompt
  Searched table;
  std::string_view filter;      // empty: none (All Find!)
  std::string_view columns;     // ER of the file-line criteria
  bool upper_cased;             // the search text is upper-cased
  bool working_twice;           // the Working notice again before the browser
};

constexpr int kAll = 1, kTitle = 2, kNumber = 3, kFile = 4, kDescription = 5, kWhen = 6, kRemark = 7,
              kCode = 8, kSpace = 9;

const std::array<Criterion, 9>& criteria();
const Criterion& criterion(int choice);  // 1-9

// The column of the prompt on row 11: centred on its length plus the room
// its field needs, the fraction dropped.
int ask_column(const Criterion& c);

// SELECTN from a typed text: trailing blanks removed, leading ones kept,
// upper-cased unless the criterion compares as typed.
std::string search_text(const Criterion& c, std::string_view typed);
// SELECTN of Space Find!: the wording, then the number right-aligned in 13.
std::string space_search_text(long bytes);

}  // namespace find
