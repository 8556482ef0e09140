// The step a first read (ADD) and a re-read (UPADD) share: the shell lists
// the read drive into BLICK.TXT, the capture is staged in RED.STS and
// converted into the disk's staged records.
#pragma once
#include <vector>

#include "catalog/capture_conversion.h"
#include "catalog/staged_record.h"
#include "platform/entry_capture.h"

namespace core {
struct State;
}

namespace catalog {

enum class ListingOutcome {
  Converted,    // the staged records hold the disk
  ShellFailed,  // the shell could not be run: the swap failure was shown and a key waited for
  NoFiles,      // no whole listing (an error text, a read drive that is no letter, a
                // capture cut short, a shell that ended in failure); nothing shown
  Stopped,      // the user stopped the read (Esc, then Y); nothing shown
};

struct DiskListing {
  ListingOutcome outcome = ListingOutcome::NoFiles;
  std::vector<StagedRecord> staged;  // converted when the outcome is Converted
  // A read of every folder: the entry capture, each live file line of
  // `staged` tied to its entry (StagedRecord::entry). Empty for one level.
  platform::CapturedEntries entries;
};

// Runs the listing command line of `kind` (a capture a stopped run left is
// removed first, so it cannot pass for this one), stages BLICK.TXT and
// converts it. platform.cfg's `folders` says whether the listing takes in
// every folder of the disk (all, the default: the shell writes the entry
// capture beside the listing, the Working notice counts the files read so
// far while it runs and Esc asks whether to stop) or the one folder (top:
// the listing, its command line and everything read from it as a read of
// one level has always been). A first read shows the runner's error code
// under the swap failure; a re-read does not. The listing files stay for
// the caller to remove (remove_listing_files); area 1 is current
// afterwards when the shell ran.
DiskListing list_disk(core::State& st, ReadKind kind);

}  // namespace catalog
