/*
 * Both edits rebuild the whole line at the staging width, so the caller must assign the result.
 */
#include "catalog/description_edit.h"

#include "catalog/columns.h"
#include "catalog/staged_record.h"

namespace catalog {

std::string with_description(std::string_view line, std::string_view description) {
  return fit(columns(line, 1, 32) + fit(description, 40), core::kStagingLineWidth);
}

std::string with_omit_toggled(std::string_view line) {
  // A line too short to reach the omit column counts as not omitted.
  bool omitted = line.size() >= kOmitColumn && line[kOmitColumn - 1] == kOmitMark;
  return fit(columns(line, 1, core::kLineWidth) + (omitted ? ' ' : kOmitMark), core::kStagingLineWidth);
}

}  // namespace catalog
