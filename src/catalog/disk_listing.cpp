#include "catalog/disk_listing.h"

#include "catalog/command_lines.h"
#include "catalog/description_copy.h"
#include "catalog/listing_files.h"
#include "core/state.h"
#include "platform/command_runner.h"

namespace catalog {

DiskListing list_disk(core::State& st, ReadKind kind) {
  const bool first = kind == ReadKind::First;
  DiskListing listing;
  // A read drive that is no letter lists nothing, like an empty drive.
  if (auto command = first ? listing_command(st.RED, st.OPT) : relisting_command(st.RED, st.OPT)) {
    remove_listing_files(st);
    if (!run_shell(st, *command, /*show_code=*/first)) {
      listing.outcome = ListingOutcome::ShellFailed;
      return listing;
    }
    // A shell that ended in failure (killed, say) leaves no listing to
    // trust, whatever BLICK.TXT holds.
    if (st.runner->exit_status() != 0) return listing;
    listing.staged = stage_capture(st);
  }
  if (convert_capture(listing.staged, kind) == CaptureOutcome::Converted) listing.outcome = ListingOutcome::Converted;
  return listing;
}

}  // namespace catalog
