#include "catalog/capture_conversion.h"

#include "catalog/columns.h"
#include "catalog/space_summary.h"
#include "core/catalog_schema.h"
#include "core/folder_lines.h"

namespace catalog {

namespace {

constexpr size_t kFirstReadRemainder = 50;
constexpr size_t kRereadRemainder = 60;

bool begins_with_blank(const StagedRecord& r) { return r.text.empty() || r.text[0] == ' '; }

// A listing of a subdirectory names its path on the directory line, from
// column 18 up to the three characters of file pattern at its end.
void add_subdirectory_to_title(StagedRecord& volume, const StagedRecord& directory) {
  size_t length = trim_right(directory.text).size();
  std::string path = length > 20 ? columns(directory.text, 18, length - 20) : std::string();
  std::string_view label = trim(volume.text);
  std::string_view trimmed_path = trim(path);
  if (label.size() + trimmed_path.size() < static_cast<size_t>(core::kTitleWidth))
    volume.text = fit(std::string(label) + ":" + std::string(trimmed_path), core::kStagingLineWidth);
}

bool holds(const StagedRecord& r, std::string_view words) { return r.text.find(words) != std::string::npos; }

// A folder's totals: the byte count (digits and commas after blanks), then
// " bytes in ". No entry line has them there: its columns 14-23 hold the
// size's end and blanks.
bool is_totals_line(std::string_view line) {
  std::string_view rest = trim_left(line);
  size_t digits = rest.find_first_not_of("0123456789,");
  return digits > 0 && digits != std::string_view::npos && rest.substr(digits).starts_with(" bytes in ");
}

constexpr std::string_view kHeading = " Directory of  ";
constexpr std::string_view kUnreadable = " Can not be read: ";  // ndos's words
constexpr size_t kHeadingPathColumn = 18;  // after " Directory of  A:"
constexpr size_t kNoteColumn = 33;

bool is_blank(const StagedRecord& r) { return trim(r.text).empty(); }

// The shell ends every listing with its totals and the free count; a
// listing cut short by a failing shell or a pulled disk has neither.
bool ends_with_summary(const std::vector<StagedRecord>& records) {
  if (records.size() < 5) return false;  // the header, then at least the two summary lines
  return holds(records[records.size() - 2], " bytes in ") && holds(records.back(), " bytes free");
}

// The entry lines from `i` on (to the first line that begins with a blank
// or is a folder's totals, and never into the summary lines) converted in
// place; returns the first line after them.
size_t convert_entries(std::vector<StagedRecord>& records, size_t i, size_t summary_at, ReadKind kind) {
  for (; i < summary_at && !begins_with_blank(records[i]) && !is_totals_line(records[i].text); ++i) {
    StagedRecord& r = records[i];
    if (r.text[0] == '.') r.deleted = true;
    r.kind = core::RecordKind::FileLine;
    r.text = file_line_from_entry(r.text, kind);
  }
  return i;
}

// The sections of the folders below the top one, from `i` to the summary
// lines.
void convert_sections(std::vector<StagedRecord>& records, size_t i, size_t summary_at, ReadKind kind) {
  while (i < summary_at) {
    StagedRecord& r = records[i];
    if (!r.text.starts_with(kHeading)) {
      r.deleted = true;  // an empty line, a folder's totals, the tree's "Total for:"
      ++i;
      continue;
    }
    const StagedRecord* reason = i + 1 < summary_at && records[i + 1].text.starts_with(kUnreadable) ? &records[i + 1] : nullptr;
    r.kind = core::RecordKind::FileLine;
    r.text = folder_line_from_heading(r.text, reason ? trim(std::string_view(reason->text).substr(kUnreadable.size())) : "");
    ++i;
    if (reason) {
      records[i++].deleted = true;
      continue;
    }
    if (i < summary_at && is_blank(records[i])) records[i++].deleted = true;
    i = convert_entries(records, i, summary_at, kind);
  }
}

}  // namespace

std::string folder_line_from_heading(std::string_view heading, std::string_view unreadable_reason) {
  std::string path(trim_right(heading.substr(std::min(heading.size(), kHeadingPathColumn - 1))));
  if (path.ends_with("*.*")) path.resize(path.size() - 3);
  if (!unreadable_reason.empty()) {
    const std::string note = "Can not be read: " + std::string(unreadable_reason);
    path = path.size() < kNoteColumn - 1 ? fit(path, kNoteColumn - 1) + note : path + " " + note;
  }
  return fit(path, core::kStagingLineWidth);
}

std::string file_line_from_entry(std::string_view entry, ReadKind kind) {
  // The time of day (columns 32-38) is dropped, so the description moves
  // from column 40 to column 33.
  std::string line = upper(columns(entry, 1, 31)) + columns(entry, 39, 41);
  if (line[13] == '<') {
    size_t remainder = kind == ReadKind::First ? kFirstReadRemainder : kRereadRemainder;
    line = columns(line, 1, core::kFolderNameWidth) + columns(line, 14, 5) + std::string(8, ' ') +
           columns(line, 22, remainder);
  }
  return fit(line, core::kStagingLineWidth);
}

CaptureOutcome convert_capture(std::vector<StagedRecord>& records, ReadKind kind) {
  // The fixed header: blank line, volume line, directory line, blank line.
  if (records.size() < 3 || records[2].text[1] != 'D') return CaptureOutcome::NoFiles;
  if (!ends_with_summary(records)) return CaptureOutcome::CutShort;
  records[0].deleted = true;
  if (kind == ReadKind::First) {
    records[1].text = fit(columns(records[1].text, 23, 13), core::kStagingLineWidth);
    records[1].kind = core::RecordKind::Title;
  } else {
    records[1].deleted = true;
  }
  records[2].deleted = true;
  if (records.size() > 3) records[3].deleted = true;

  size_t i = 4;
  if (kind == ReadKind::First && i < records.size() && records[i].text[0] == '.')
    add_subdirectory_to_title(records[1], records[2]);

  // The entries end at the first line that begins with a blank. The shell
  // right-aligns the byte total in 13 columns, so a total of a gigabyte or
  // more fills them and its line begins with a digit; the two summary lines
  // are always the last of the capture, and they end the entries too.
  const size_t summary_at = records.size() - 2;
  i = convert_entries(records, i, summary_at, kind);
  // A tree: the top folder's totals, then the sections of the folders below.
  if (i < summary_at) convert_sections(records, i, summary_at, kind);
  i = std::max(i, summary_at);

  if (i < records.size()) {
    StagedRecord& totals = records[i];
    totals.kind = core::RecordKind::FreeBytes;
    if (i + 1 < records.size()) {
      StagedRecord& free = records[i + 1];
      free.kind = core::RecordKind::SpaceSummary;
      std::string count = free_count_columns(free.text);
      free.text = fit(summary_text(totals.text, free.text), core::kStagingLineWidth);
      totals.text = fit(count, core::kStagingLineWidth);
    } else {
      totals.text = std::string(core::kStagingLineWidth, ' ');
    }
  }
  return CaptureOutcome::Converted;
}

}  // namespace catalog
