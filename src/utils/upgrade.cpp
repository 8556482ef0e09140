#include "utils/upgrade.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/form.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/settings_table.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"

namespace utils {

namespace fs = std::filesystem;

std::string old_files_location(std::string_view typed) {
  std::string location(base::trim(typed));
  if (!location.empty() && location.back() != '\\') location += '\\';
  return location;
}

int64_t free_space_parse(std::string_view space_summary) {
  constexpr size_t kClosingWords = 11;  // " BYTES FREE"
  const std::string_view text = base::trim_right(space_summary);
  if (text.size() <= kClosingWords) return 0;
  // From the last digit back to the blank before the number (or the start
  // of the text), commas left out.
  size_t start = text.size() - kClosingWords;
  while (start > 0 && text[start - 1] != ' ') --start;
  int64_t value = 0;
  int digits = 0;
  for (char c : text.substr(start, text.size() - kClosingWords - start)) {
    if (c == ',') continue;
    if (c < '0' || c > '9' || ++digits > 18) break;  // a number reads up to its first other character
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

constexpr std::string_view kNothingChanged = "{Nothing Was Changed}";

// The first `count` characters of a text (all of a shorter one).
std::string_view leading(std::string_view text, size_t count) { return text.substr(0, std::min(count, text.size())); }

// An old file on its drive: its path, or a message saying what is wrong
// with it (and nothing is changed).
std::optional<fs::path> old_table(core::State& st, const std::string& location, const std::string& dos) {
  platform::DosPath found;
  try {
    found = st.drives->resolve(dos);
  } catch (const platform::DriveError&) {
    core::message_and_wait(st, "Location Not Found: " + location, kNothingChanged);
    return std::nullopt;
  }
  if (!found.exists) {
    core::message_and_wait(st, "File Not Found: " + dos, kNothingChanged);
    return std::nullopt;
  }
  try {
    xbase::DbfTable table(found.path);
  } catch (const xbase::Error&) {
    core::message_and_wait(st, "Not A Data File: " + dos, kNothingChanged);
    return std::nullopt;
  }
  return found.path;
}

// Before 2.61 the main table holds typed lines, in the staging table's
// layout; it needs their fields.
bool holds_typed_lines(const fs::path& table) { return core::StagingLayout::fits(xbase::DbfTable(table)); }

// The COUNT an old disk or line takes in the merged catalogue: its own,
// moved up by `shift`; 0 (a line of no disk) stays 0.
int64_t shifted(int64_t count, long shift) { return count > 0 ? count + shift : count; }

// COUNT of the disk table's and of the file-line table's records.
constexpr core::DiskField kDiskCount = core::DiskField::Count;
constexpr core::LineField kLineCount = core::LineField::Count;

// The COUNTs of the records a catalogue table has after `before`, moved up
// by `shift`.
template <class Layout, class Field>
void shift_counts(xbase::WorkArea& area, Field count_field, uint32_t before, long shift) {
  if (shift == 0) return;
  const Layout layout(area);
  for (uint32_t r = before + 1; r <= area.lastrec(); ++r) {
    area.go_to(r);
    const long count = layout.number(area.record(), count_field);
    if (count > 0) core::replace(area, count_field, int64_t{shifted(count, shift)});
  }
}

// The highest COUNT in a catalogue table (0 when it is empty).
template <class Layout, class Field>
long highest_count(xbase::WorkArea& area, Field count_field) {
  const Layout layout(area);
  long highest = 0;
  for (uint32_t r = 1; r <= area.lastrec(); ++r) {
    area.go_to(r);
    highest = std::max<long>(highest, layout.number(area.record(), count_field));
  }
  return highest;
}

// The lowest and the highest COUNT above 0 in an old table, of disks or of
// lines alike (0 when there is none, or no COUNT).
struct CountRange {
  int64_t lowest = 0, highest = 0;
};
CountRange old_counts(const fs::path& table) {
  xbase::DbfTable old(table);
  const xbase::FieldInfo* count_field = old.field(core::field_name(kDiskCount));
  CountRange range;
  if (!count_field) return range;
  for (uint32_t r = 1; r <= old.record_count(); ++r) {
    const int64_t count = xbase::whole_number(xbase::parse_number(xbase::field_bytes(old.record(r), *count_field)));
    if (count <= 0) continue;
    if (range.lowest == 0 || count < range.lowest) range.lowest = count;
    range.highest = std::max(range.highest, count);
  }
  return range;
}

// Orbelt's COUNTs are its own: merged into a catalogue that has disks,
// they could be the COUNTs of disks already there, and the two disks'
// lines would become one. When any old COUNT could meet one in use, every
// old COUNT moves up past the highest in use, so each disk keeps its own
// lines; otherwise they are kept as they are. The entry table's COUNTs are
// in use too: an old disk must not meet entries left by a disk erased by
// an older program.
long count_shift(core::State& st, xbase::WorkArea& lines, xbase::WorkArea& disks, const CountRange& main_counts,
                 const CountRange& line_counts) {
  long in_use = std::max(highest_count<core::LineLayout>(lines, kLineCount),
                         highest_count<core::DiskLayout>(disks, kDiskCount));
  if (core::entries_open(st))
    in_use = std::max(in_use, highest_count<core::EntryLayout>(st.ws.area(core::Area::Entries), core::EntryField::Count));
  long lowest_old = main_counts.lowest;
  const long lowest_old_line = line_counts.lowest;
  if (lowest_old == 0 || (lowest_old_line > 0 && lowest_old_line < lowest_old)) lowest_old = lowest_old_line;
  return lowest_old > 0 && lowest_old <= in_use ? in_use : 0;
}

// From 2.61 on the main table holds disk records: a disk is its number,
// its title and its sequence number. The names of those it lacks.
std::vector<std::string> missing_disk_fields(const fs::path& table) {
  const xbase::DbfTable t(table);
  std::vector<std::string> missing;
  for (core::DiskField f : {core::DiskField::Number, core::DiskField::Title, core::DiskField::Count})
    if (!t.field(core::field_name(f))) missing.emplace_back(core::field_name(f));
  return missing;
}

// Every COUNT of the merged catalogue, and the mark one above the highest,
// must fit their fields: an old table whose numbers, moved up by `shift`,
// would not is named with the highest of them, and nothing is imported.
// `tables`: each old table's COUNTs and its DOS name.
bool counts_fit(core::State& st, const std::vector<std::pair<CountRange, std::string>>& tables, long shift) {
  for (const auto& [counts, dos] : tables) {
    const int64_t highest = counts.highest;
    if (highest == 0 || shifted(highest, shift) < core::kHighestCount) continue;
    core::message_and_wait(st, "Sequence Numbers Of " + dos + " Reach " + base::thousands(shifted(highest, shift)),
                           "{This Catalog Takes Them Below " + base::thousands(core::kHighestCount) +
                               ": Nothing Was Changed}");
    return false;
  }
  return true;
}

// The disk table's highest COUNT and its live records.
struct DiskTally {
  long highest = 0, live = 0;
};
DiskTally tally_disks(xbase::WorkArea& disks) {
  const core::DiskLayout layout(disks);
  DiskTally tally;
  for (uint32_t r = 1; r <= disks.lastrec(); ++r) {
    disks.go_to(r);
    const core::DiskRecord disk(layout, disks.record());
    tally.highest = std::max(tally.highest, disk.count());
    tally.live += !disk.deleted();
  }
  return tally;
}

// "P": one disk record for each group of consecutive typed lines with one
// COUNT. The values are gathered afresh for each group, so a disk whose
// group lacks a line type gets blanks there, not the previous disk's.
void append_typed_disks(core::State& st, const fs::path& main_table, long shift) {
  xbase::WorkArea& old = st.ws.area(core::Area::OldFiles);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  const core::DiskLayout disk_layout(disks);
  old.use(main_table);
  const core::StagingLayout typed(old);
  auto line = [&] { return core::StagingLine(typed, old.record()); };
  for (old.go_top(); !old.eof();) {
    st.FILME = line().count();
    core::DiskValues disk;
    disk.count = shifted(st.FILME, shift);
    for (; !old.eof() && line().count() == st.FILME; old.skip()) {
      const std::string_view text = line().text();
      switch (line().kind()) {
        case core::RecordKind::Title:
          disk.number = line().number();
          disk.count = shifted(st.FILME, shift);
          disk.title = leading(text, core::kTitleWidth);
          break;
        case core::RecordKind::Code: disk.code = leading(text, core::kCodeWidth); break;
        case core::RecordKind::Remark: disk.remark = leading(text, core::kRemarkWidth); break;
        case core::RecordKind::SecondRemark: disk.second_remark = leading(text, core::kRemarkWidth); break;
        case core::RecordKind::SpaceSummary: disk.space_summary = leading(text, core::kFreeWidth); break;
        default: break;
      }
    }
    disk.free_bytes = free_space_parse(disk.space_summary);
    disks.append_record(core::disk_record(disks.table(), disk_layout, disk).bytes());
  }
  old.close();
}

// "A": the disk records appended by field name; a free count of 0 or less
// is read from the space summary.
void append_disk_records(core::State& st, const fs::path& main_table, long shift) {
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  const uint32_t before = disks.lastrec();
  disks.append_from(main_table);
  shift_counts<core::DiskLayout>(disks, kDiskCount, before, shift);
  // In record order: under an index on FREEZ a change would move the disk.
  const core::DiskLayout layout(disks);
  for (uint32_t r = 1; r <= disks.lastrec(); ++r) {
    disks.go_to(r);
    const core::DiskRecord disk(layout, disks.record());
    if (disk.free_bytes() > 0) continue;
    core::replace(disks, core::DiskField::FreeBytes, free_space_parse(disk.space_summary()));
  }
}

}  // namespace

void upgrade(core::State& st) {
  std::string typed_location(40, ' '), typed_name(8, ' ');
  core::WIN2(st);
  core::Form form(st);
  form.say_get(11, 8, "Location Of Data Files:", typed_location);
  form.say_get(12, 28, "Data File Name:", typed_name);
  const int key = form.read();
  st.AF = xbase::Value::text(typed_location);
  st.SELECTN = xbase::Value::text(typed_name);
  if (key == platform::key::Esc || base::trim(typed_location).empty()) return;

  const std::string location = old_files_location(typed_location);
  core::WORK(st);
  const std::string main_name = std::string(base::trim(typed_name)) + ".DAT";
  const std::string lines_name = "F" + main_name.substr(std::min<size_t>(1, main_name.size()), 11);
  const std::optional<fs::path> main_table = old_table(st, location, location + main_name);
  if (!main_table) return;
  const std::optional<fs::path> old_lines = old_table(st, location, location + lines_name);
  if (!old_lines) return;

  std::string version_answer = " ";
  if (!core::ask(st, "Prior To Version 2.61 or After:", version_answer, 2, "{P or A}:")) return;
  const char version = base::upper_char(version_answer[0]);
  if (version != 'P' && version != 'A') return;
  core::WORK(st);
  if (version == 'P' && !holds_typed_lines(*main_table)) {
    core::message_and_wait(st, "Not A Data File Before Version 2.61: " + location + main_name, kNothingChanged);
    return;
  }
  if (version == 'A') {
    const std::vector<std::string> missing = missing_disk_fields(*main_table);
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    if (!missing.empty()) {
      core::message_and_wait(st, "Not A Data File Of Version 2.61 Or After: " + location + main_name,
                             "{It Has No " + names + ": Nothing Was Changed}");
      return;
    }
  }

  core::open_catalog_tables(st);
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  // Each old table is read once for its COUNTs: the shift and the check
  // that they fit both need them.
  const CountRange main_counts = old_counts(*main_table), line_counts = old_counts(*old_lines);
  const long shift = count_shift(st, lines, disks, main_counts, line_counts);
  if (!counts_fit(st, {{main_counts, location + main_name}, {line_counts, location + lines_name}}, shift)) return;
  long numbering_mark = 0, disk_count = 0;
  {
    core::CatalogChange change(st);
    change.enlist(core::Area::Settings);
    lines.hold_index_pages();
    disks.hold_index_pages();
    const uint32_t lines_before = lines.lastrec();
    lines.append_from(*old_lines);
    shift_counts<core::LineLayout>(lines, kLineCount, lines_before, shift);
    if (version == 'P')
      append_typed_disks(st, *main_table, shift);
    else
      append_disk_records(st, *main_table, shift);
    lines.write_held_index_pages();
    disks.write_held_index_pages();
    disks.clear_filter();
    // FILL counts the disks that are there: a deleted record is none.
    const DiskTally tally = tally_disks(disks);
    numbering_mark = tally.highest + 1;
    disk_count = tally.live;
    core::store_setting(st, core::SettingField::NumberingMark, numbering_mark);
    core::store_setting(st, core::SettingField::DiskCount, disk_count);
    change.commit();
  }
  st.USED = numbering_mark;
  st.FILL = disk_count;
  core::open_disks(st);
  st.ws.area(core::Area::Disks).reindex();
}

}  // namespace utils
