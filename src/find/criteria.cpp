/*
 * Keeps the Find menu's nine criteria in one constant table and works out where their questions
 * stand.
 */
#include "find/criteria.h"

#include "core/catalog_schema.h"
#include "core/screen_text.h"

namespace find {

namespace {

constexpr std::string_view kEscToExit = "{ESC To Exit}";

// The entries must stand in the order of their choice numbers, since criterion() takes the entry
// at choice - 1. A width of 0 makes the form ask for a number instead of text.
constexpr std::array<Criterion, 9> kCriteria = {{
    {core::search(kAll), kAll, "All Find!", "Find ALL Vosks", "", 0, 0, "", false},
    {core::search(kTitle), kTitle, "Title Find!", "Find Specific Titles", "Title?", core::kTitleWidth, 22, kEscToExit,
     true},
    {core::search(kNumber), kNumber, "Number Find!", "Find A Specific Number", "Vosk #?", core::kDiskNumberWidth, 5,
     kEscToExit, false},
    {core::search(kFile), kFile, "File Find!", "Find Specific Files", "File?", 13, 14, "{Extension(s) Allowed}", false},
    {core::search(kDescription), kDescription, "Description Find!", "Find Specific Description", "Description?", 40,
     41, kEscToExit, false},
    {core::search(kWhen), kWhen, "When Find!", "Find For A Specific Date", "Date?", 8, 9, "{Partial Date(s) Allowed}",
     false},
    {core::search(kRemark), kRemark, "Remark Find!", "Find Specific Remarks", "Remark? ", 61, 62, kEscToExit, false},
    {core::search(kCode), kCode, "Code Find!", "Find Specific Code", "Code?", core::kCodeWidth, 5, kEscToExit, true},
    {core::search(kSpace), kSpace, "Space Find!", "Find Free Space On Vosks", "Free Space > ", 0, 13, kEscToExit,
     false},
}};

}  // namespace

const std::array<Criterion, 9>& criteria() { return kCriteria; }

// A choice outside 1-9 throws std::out_of_range; 0 wraps to the largest size_t, which at()
// refuses.
const Criterion& criterion(int choice) { return kCriteria.at(static_cast<size_t>(choice - 1)); }

// "Title?" is centred as 6 + 22 = 28 columns, "Remark? " with its closing blank as 8 + 62 = 70.
int ask_column(const Criterion& c) { return core::centre_col(static_cast<int>(c.ask.size()), c.room); }

}  // namespace find
