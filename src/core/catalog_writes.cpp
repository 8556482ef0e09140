/*
 * Decides whether the catalogue may be changed now, and words the refusal when it may not. The
 * probe comes first: it applies a waiting journal if it can, then tests the directory and the
 * files. The message is built from the journal state that probe leaves in State, so it has to be
 * asked for afterwards.
 */
#include "core/catalog_writes.h"

#include <unistd.h>

#include <cerrno>

#include <string>

#include "base/text.h"
#include "core/catalog_change.h"
#include "core/catalog_names.h"
#include "core/catalog_tables.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/state.h"
#include "platform/drives.h"

namespace core {

namespace {

// A file that is not there (an index still to be built) is as writable as
// its directory, which is checked on its own.
bool can_write(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0 || errno == ENOENT; }

}  // namespace

bool catalog_writable(State& st) {
  if (st.journal_waits) {
    recover_catalog_change(st);
    if (st.journal_waits) return false;
    // Reopening has to wait until the journal is gone; before that the areas would take up files
    // still to be changed.
    open_catalog_tables(st);  // the areas held the files as they were before
  }
  try {
    const std::filesystem::path disks = resolve(st, on_drive(st.DD, st.SS));
    // The directory needs its own test because a missing file passes can_write through ENOENT, yet
    // can only be made if its directory is writable.
    if (!can_write(disks.parent_path())) return false;
    for (const std::string& dos : {on_drive(st.DD, st.SS), index_file(on_drive(st.DD, st.TT)), on_drive(st.DD, st.FF),
                                   index_file(on_drive(st.DD, st.FFN)), on_drive(st.DD, st.entry_table),
                                   index_file(on_drive(st.DD, st.entry_index))})
      if (!can_write(resolve(st, dos))) return false;
  } catch (const platform::DriveError&) {
    // A drive letter that names no drive counts as unwritable, so the caller gets a refusal here
    // instead of an exception.
    return false;
  }
  if (!entries_open(st)) open_entries(st);
  return true;
}

std::string unwritable_catalog_line(const State& st) {
  const std::string drive = "The Catalog On Drive " + st.DD.substr(0, 1) + ": ";
  // Room is mentioned only while a journal waits and an amount is known; otherwise the general
  // wording is used.
  if (st.journal_waits && st.journal_room_wanted > 0)
    return drive + "Needs " + base::thousands(st.journal_room_wanted) + " Bytes More Room!";
  return drive + "Can Not Be Written!";
}

bool refuse_unwritable_catalog(State& st, std::string_view returning_to) {
  if (catalog_writable(st)) return false;
  message_and_wait(st, unwritable_catalog_line(st), returning_to);
  return true;
}

void tell_room_wanted(State& st) {
  if (!st.journal_waits || st.journal_room_wanted == 0) return;
  repair_note(st, unwritable_catalog_line(st), "{The Last Change Waits For It: Until Then The Catalog Is Only Read}");
}

}  // namespace core
