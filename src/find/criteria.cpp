/*
 * Holds the table that drives the Find menu and its searches, and turns typed input into SELECTN.
 * A menu choice picks a row, and the row sizes and places the prompt. Its filter text then reads
 * SELECTN or AF by name when the tables are searched.
 */
#include "find/criteria.h"

#include "base/text.h"
#include "core/catalog_schema.h"
#include "core/screen_text.h"

namespace find {

namespace {

constexpr std::string_view kEscToExit = "{ESC To Exit}";

// Rows must stay in choice order, because criterion() indexes by choice - 1. In a filter, a$b is
// true when a occurs in b. substr counts from 1, so substr(l1,32,40) covers columns 32 to 71.
constexpr std::array<Criterion, 9> kCriteria = {{
    {kAll, "All Find!", "Find ALL Vosks", "", 0, 0, "", Searched::Disks, "", "", false, false},
    {kTitle, "Title Find!", "Find Specific Titles", "Title?", core::kTitleWidth, 22, kEscToExit, Searched::Disks,
     "selectn$upper(title)", "", true, true},
    {kNumber, "Number Find!", "Find A Specific Number", "Vosk #?", core::kDiskNumberWidth, 5, kEscToExit, Searched::Disks,
     "selectn$tnum", "", false, false},
    {kFile, "File Find!", "Find Specific Files", "File?", 13, 14, "{Extension(s) Allowed}", Searched::Lines,
     "selectn$upper(substr(l1,1,13))", "upper(substr(l1,1,13))", true, false},
    {kDescription, "Description Find!", "Find Specific Description", "Description?", 40, 41, kEscToExit,
     Searched::Lines, "selectn$upper(substr(l1,32,40))", "upper(substr(l1,32,40))", true, false},
    {kWhen, "When Find!", "Find For A Specific Date", "Date?", 8, 9, "{Partial Date(s) Allowed}", Searched::Lines,
     "selectn$upper(substr(l1,24,9))", "upper(substr(l1,24,9))", true, false},
    {kRemark, "Remark Find!", "Find Specific Remarks", "Remark? ", 61, 62, kEscToExit, Searched::Disks,
     "selectn$upper(rmk) .or.selectn$upper(rmk2)", "", true, false},
    {kCode, "Code Find!", "Find Specific Code", "Code?", core::kCodeWidth, 5, kEscToExit, Searched::Disks,
     "selectn$upper(code)", "", true, true},
    {kSpace, "Space Find!", "Find Free Space On Vosks", "Free Space > ", 0, 13, kEscToExit, Searched::Disks,
     "freez>af", "", false, false},
}};

}  // namespace

const std::array<Criterion, 9>& criteria() { return kCriteria; }

// A choice of 0 becomes a huge index, so at() throws std::out_of_range.
const Criterion& criterion(int choice) { return kCriteria.at(static_cast<size_t>(choice - 1)); }

int ask_column(const Criterion& c) { return core::centre_col(static_cast<int>(c.ask.size()), c.room); }

// Trailing blanks are the field's padding; if kept, they would have to occur in the record too.
std::string search_text(const Criterion& c, std::string_view typed) {
  const std::string_view kept = base::trim_right(typed);
  return c.upper_cased ? base::upper(kept) : std::string(kept);
}

// The Space Find! filter tests AF, not this text. 5000 gets nine blanks before it.
std::string space_search_text(long bytes) {
  return "Free Space > " + base::pad_left(std::to_string(bytes), 13);
}

}  // namespace find
