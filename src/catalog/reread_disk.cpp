/*
 * Lists a catalogued disk again and swaps its old file lines for the new ones. reread prompts for
 * the disk and calls UPADD, which reads the old lines, stages the new listing, optionally carries
 * descriptions over and opens the editor, and gathers a RereadResult. Up to that point the changes
 * are made to staged records in memory; store_reread then writes the result as one catalogue
 * change. The disk's COUNT, taken from FILME at the start, ties the steps together.
 */
#include "catalog/reread_disk.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "catalog/columns.h"
#include "catalog/describe_files.h"
#include "catalog/disk_listing.h"
#include "catalog/disk_records.h"
#include "catalog/listing_entries.h"
#include "catalog/listing_files.h"
#include "catalog/space_summary.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "core/folder_lines.h"
#include "core/catalog_tables.h"
#include "core/colours.h"
#include "core/core_tables.h"
#include "core/key_wait.h"
#include "core/message_window.h"
#include "core/question.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/keys.h"
#include "xbase/work_area.h"

namespace catalog {

namespace {

// The disk's lines as the catalogue holds them, in index order.
std::vector<std::string> lines_of(core::State& st, long count) {
  const core::LineArea lines(st.ws.area(core::Area::FileLines));
  xbase::WorkArea& area = lines.area();
  std::vector<std::string> out;
  // Lines of one disk lie together in index order, so the walk ends at the first line with another
  // COUNT, or at the end of the table. A disk without lines gives an empty vector.
  for (area.go_to(first_line_of(area, count)); !area.eof() && lines.current().count() == count; area.skip())
    out.emplace_back(lines.current().text());
  return out;
}

// "Transfer Old Descriptions?" and "Change/Add Descriptions Now?".
bool yes_to(core::State& st, std::string_view question) {
  std::string answer = "Y";
  // The answer is preset to Y, but a question for which ask returns false still counts as no.
  return core::ask(st, question, answer, 2) && core::is_yes(answer);
}

void transferring_notice(core::State& st) {
  core::WIN2(st);
  core::set_colour(st, core::working_colour_string(st));
  core::say_centred(st, 11, "Transfering Descriptions....");
  core::set_normal_colours(st);
  core::say_centred(st, 12, "Please Stand By...");
  core::cursor_to_wait_row(st);
  st.con.flush();
}

}  // namespace

namespace {

// A line's name within its folder: the folder line above it (none for the
// top folder), then its columns 1-12, so that the same name in two folders
// is two names.
class NamesInFolders {
 public:
  // The key of `line`; a folder line starts a folder and has none.
  std::optional<std::string> key(std::string_view line) {
    if (core::is_folder_line(line)) {
      // Trailing blanks are trimmed because old lines come from the catalogue and new ones from
      // wider staged records; padding must not make one folder look like two.
      folder_ = std::string(trim_right(columns(line, 1, core::kLineWidth)));
      return std::nullopt;
    }
    return folder_ + '\n' + columns(line, 1, 12);
  }

 private:
  std::string folder_;
};

}  // namespace

// The map points into old_lines rather than copying the texts, so old_lines must stay unchanged
// until the loop over the staged records is done. try_emplace keeps the first line when a name
// occurs twice in a folder.
void transfer_descriptions(std::vector<StagedRecord>& staged, const std::vector<std::string>& old_lines) {
  std::unordered_map<std::string, const std::string*> first_by_name;
  NamesInFolders old_names;
  for (const std::string& old : old_lines)
    if (std::optional<std::string> key = old_names.key(old)) first_by_name.try_emplace(*key, &old);
  // A second tracker, because the new listing starts in the top folder again while the first one
  // still holds the last old folder.
  NamesInFolders new_names;
  for (StagedRecord& r : staged) {
    if (r.deleted || r.kind != core::RecordKind::FileLine) continue;
    std::optional<std::string> key = new_names.key(r.text);
    if (!key) continue;
    auto found = first_by_name.find(*key);
    // Columns 1-31 come from the new line and 41 columns from 32 on, that is 32-72, from the old
    // one. fit pads the rest, so column 73, where the omit mark goes, ends up blank. A name with
    // no old line keeps its text as listed.
    if (found != first_by_name.end())
      r.text = fit(columns(r.text, 1, 31) + columns(*found->second, 32, 41), core::kStagingLineWidth);
  }
}

void reread(core::State& st, const platform::Screen::Saved& list_screen) {
  core::WORK(st);
  const core::DiskArea disks(st.ws.area(core::Area::Disks));
  core::message_window(st, "Insert Vosk With " + std::string(trim(disks.current().title())) + " In " + st.RED + ":",
                       "Press Any Key When Ready...");
  if (core::key_wait(st, "") != platform::key::Esc) UPADD(st, list_screen);
  core::select_area(st, core::Area::Disks);
}

void UPADD(core::State& st, const platform::Screen::Saved& list_screen) {
  core::WORK(st);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  const long count = st.FILME;
  // Read before the listing starts, as the old descriptions are needed once the new lines are
  // staged.
  const std::vector<std::string> old_lines = lines_of(st, count);
  core::select_area(st, core::Area::Work);

  DiskListing listing = list_disk(st, ReadKind::Reread);
  if (listing.outcome == ListingOutcome::ShellFailed) return;
  if (listing.outcome == ListingOutcome::Stopped) {  // the disk keeps its old lines
    remove_listing_files(st);
    return;
  }
  if (listing.outcome == ListingOutcome::NoFiles) {
    core::message_and_wait(st, "No Files To Catalog!", "{Vosk Had No Files}");
    remove_listing_files(st);
    return;
  }
  std::vector<StagedRecord>& staged = listing.staged;

  // The transfer comes before the editor, so the user edits the carried-over descriptions and
  // later edits are not overwritten by old ones.
  if (yes_to(st, "Transfer Old Descriptions?")) {
    transferring_notice(st);
    transfer_descriptions(staged, old_lines);
  }
  for (StagedRecord& r : staged) r.count = count;

  if (yes_to(st, "Change/Add Descriptions Now?")) {
    core::WORK(st);
    UPD(st, staged, core::DiskValues::of(core::DiskArea(disks).current()), list_screen, &listing.entries);
  }

  core::WORK(st);
  RereadResult result;
  result.count = count;
  // Without a summary or free-bytes record the result keeps an empty text or 0, and store_reread
  // writes those over the old values.
  if (const StagedRecord* r = first_of(staged, core::RecordKind::SpaceSummary)) result.space_summary = space_summary(r->text);
  if (const StagedRecord* z = first_of(staged, core::RecordKind::FreeBytes)) result.free_bytes = free_bytes(z->text);
  // This empties the staged texts, so the editor and the transfer must be finished by now.
  LinesToStore lines = lines_to_store(staged, listing.entries, count);
  // Moving the vector leaves its strings where they are, so the entries' views into them stay
  // valid. They also point into listing.entries, which lives until the store is done.
  result.lines = std::move(lines.lines);
  result.entries = std::move(lines.entries);
  store_reread(st, result);
  remove_listing_files(st);
}

void store_reread(core::State& st, const RereadResult& result) {
  xbase::WorkArea& lines = st.ws.area(core::Area::FileLines);
  xbase::WorkArea& disks = st.ws.area(core::Area::Disks);
  core::CatalogChange change(st);
  // Old and new lines carry the same COUNT: deleting after the append would take the new lines as
  // well.
  delete_lines(core::LineArea(lines), result.count);
  append_lines(lines, result.lines, result.count);
  // The disk's old entries go with its old lines, whether or not the new
  // read has any.
  core::delete_disk_entries(st, result.count);
  if (core::entries_open(st)) core::append_entries(st.ws.area(core::Area::Entries), result.entries);
  // If no disk record has this COUNT, the two fields are skipped while the lines are still
  // replaced.
  if (go_to_disk(core::DiskArea(disks), result.count)) {
    core::replace(disks, core::DiskField::SpaceSummary, result.space_summary);
    core::replace(disks, core::DiskField::FreeBytes, result.free_bytes);
  }
  // Packed before the commit, so that dropping the deleted lines belongs to the same change.
  lines.pack();
  change.commit();
  core::open_catalog_tables(st);
}

}  // namespace catalog
