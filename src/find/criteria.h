// The nine ways of finding disks as the Find menu shows them: the prompt
// and message of each, what its question asks and where it stands. What
// each one looks for (its table, its filter, the search text) is core's
// (core/search_criteria.h), shared with the command line's `vellix find`.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/search_criteria.h"

namespace find {

using core::Searched;
using core::kAll, core::kTitle, core::kNumber, core::kFile, core::kDescription, core::kWhen, core::kRemark,
    core::kCode, core::kSpace;
using core::search_text, core::space_search_text;

struct Criterion : core::Search {
  int choice;                   // 1-9 on the Find menu
  std::string_view prompt;      // the menu prompt
  std::string_view message;     // its row-24 message
  std::string_view ask;         // the text before the input field; empty for All Find!
  int width;                    // of the input field; 0 for the number of Space Find!
  int room;                     // what centring the prompt leaves for the field
  std::string_view hint;        // row 12 under the prompt
  bool working_twice;           // the Working notice again before the browser
};

const std::array<Criterion, 9>& criteria();
const Criterion& criterion(int choice);  // 1-9

// The column of the prompt on row 11: centred on its length plus the room
// its field needs, the fraction dropped.
int ask_column(const Criterion& c);

}  // namespace find
