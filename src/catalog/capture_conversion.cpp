#include "catalog/capture_conversion.h"

#include "catalog/columns.h"
#include "catalog/space_summary.h"
#include "core/catalog_schema.h"

namespace catalog {

namespace {

constexpr size_t kSubdirNameWidth = 8;
constexpr size_t kFirstReadRemainder = 50;
constexpr size_t kRereadRemainder = 60;

bool begins_with_blank(const StagedRecord& r) { return r.L1.empty() || r.L1[0] == ' '; }

// A listing of a subdirectory names its path on the directory line, from
// column 18 up to the three characters of file pattern at its end.
void add_subdirectory_to_title(StagedRecord& volume, const StagedRecord& directory) {
  size_t length = trim_right(directory.L1).size();
  std::string path = length > 20 ? columns(directory.L1, 18, length - 20) : std::string();
  std::string_view label = trim(volume.L1);
  std::string_view trimmed_path = trim(path);
  if (label.size() + trimmed_path.size() < static_cast<size_t>(core::kTitleWidth))
    volume.L1 = fit(std::string(label) + ":" + std::string(trimmed_path), core::kStagingLineWidth);
}

bool holds(const StagedRecord& r, std::string_view words) { return r.L1.find(words) != std::string::npos; }

// The shell ends every listing with its totals and the free count; a
// listing cut short by a failing shell or a pulled disk has neither.
bool ends_with_summary(const std::vector<StagedRecord>& records) {
  if (records.size() < 5) return false;  // the header, then at least the two summary lines
  return holds(records[records.size() - 2], " bytes in ") && holds(records.back(), " bytes free");
}

}  // namespace

std::string file_line_from_entry(std::string_view entry, ReadKind kind) {
  // The time of day (columns 32-38) is dropped, so the description moves
  // from column 40 to column 33.
  std::string line = upper(columns(entry, 1, 31)) + columns(entry, 39, 41);
  if (line[13] == '<') {
    size_t remainder = kind == ReadKind::First ? kFirstReadRemainder : kRereadRemainder;
    line = columns(line, 1, kSubdirNameWidth) + columns(line, 14, 5) + std::string(8, ' ') +
           columns(line, 22, remainder);
  }
  return fit(line, core::kStagingLineWidth);
}

CaptureOutcome convert_capture(std::vector<StagedRecord>& records, ReadKind kind) {
  // The fixed header: blank line, volume line, directory line, blank line.
  if (records.size() < 3 || records[2].L1[1] != 'D') return CaptureOutcome::NoFiles;
  if (!ends_with_summary(records)) return CaptureOutcome::CutShort;
  records[0].deleted = true;
  if (kind == ReadKind::First) {
    records[1].L1 = fit(columns(records[1].L1, 23, 13), core::kStagingLineWidth);
    records[1].DIT = core::RecordKind::Title;
  } else {
    records[1].deleted = true;
  }
  records[2].deleted = true;
  if (records.size() > 3) records[3].deleted = true;

  size_t i = 4;
  if (kind == ReadKind::First && i < records.size() && records[i].L1[0] == '.')
    add_subdirectory_to_title(records[1], records[2]);

  // The entries end at the first line that begins with a blank. The shell
  // right-aligns the byte total in 13 columns, so a total of a gigabyte or
  // more fills them and its line begins with a digit; the two summary lines
  // are always the last of the capture, and they end the entries too.
  size_t summary_at_latest = records.size() >= 2 ? records.size() - 2 : 0;
  for (; i < summary_at_latest && !begins_with_blank(records[i]); ++i) {
    StagedRecord& r = records[i];
    if (r.L1[0] == '.') r.deleted = true;
    r.DIT = core::RecordKind::FileLine;
    r.L1 = file_line_from_entry(r.L1, kind);
  }

  if (i < records.size()) {
    StagedRecord& totals = records[i];
    totals.DIT = core::RecordKind::FreeBytes;
    if (i + 1 < records.size()) {
      StagedRecord& free = records[i + 1];
      free.DIT = core::RecordKind::SpaceSummary;
      std::string count = free_count_columns(free.L1);
      free.L1 = fit(summary_text(totals.L1, free.L1), core::kStagingLineWidth);
      totals.L1 = fit(count, core::kStagingLineWidth);
    } else {
      totals.L1 = std::string(core::kStagingLineWidth, ' ');
    }
  }
  return CaptureOutcome::Converted;
}

}  // namespace catalog
