#include "catalog/disk_listing.h"

#include <functional>

#include "catalog/command_lines.h"
#include "catalog/description_copy.h"
#include "catalog/listing_entries.h"
#include "catalog/listing_files.h"
#include "catalog/read_watch.h"
#include "core/core_tables.h"
#include "core/state.h"
#include "platform/command_runner.h"
#include "platform/drives.h"
#include "platform/folders_setting.h"

namespace catalog {

DiskListing list_disk(core::State& st, ReadKind kind) {
  const bool first = kind == ReadKind::First;
  const bool every_folder =
      !st.drives || platform::configured_folders(st.drives->program_dir()).reading == platform::FolderReading::All;
  DiskListing listing;
  // A read drive that is no letter lists nothing, like an empty drive.
  auto command = first ? listing_command(st.RED, st.OPT, every_folder) : relisting_command(st.RED, st.OPT, every_folder);
  if (!command) return listing;
  remove_listing_files(st);
  ReadWatch watch(st, core::resolve(st, kEntryCapture), listing.entries);
  const bool ran = every_folder ? run_shell(st, *command, /*show_code=*/first, std::ref(watch))
                                : run_shell(st, *command, /*show_code=*/first);
  if (!ran) {
    listing.outcome = ListingOutcome::ShellFailed;
    return listing;
  }
  if (watch.stopped()) {
    listing.outcome = ListingOutcome::Stopped;
    return listing;
  }
  // A shell that ended in failure (killed, say) leaves no listing to
  // trust, whatever BLICK.TXT holds; nor does an entry capture that is not
  // whole or does not tell of the tree the listing shows.
  if (st.runner->exit_status() != 0) return listing;
  listing.staged = stage_capture(st);
  if (every_folder && !watch.finish()) return listing;
  if (convert_capture(listing.staged, kind) != CaptureOutcome::Converted) return listing;
  if (every_folder && !tie_entries(listing.staged, listing.entries)) return listing;
  listing.outcome = ListingOutcome::Converted;
  return listing;
}

}  // namespace catalog
