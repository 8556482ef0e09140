/*
 * Takes a lock file in the directory of the disk table and keeps it in State, so that it lasts
 * beyond the call. A lock in use elsewhere ends the program by exception, before the caller goes
 * on to open a table.
 */
#include "core/catalog_lock.h"

#include <memory>
#include <string>

#include "base/text.h"
#include "core/catalog_names.h"
#include "core/core_tables.h"
#include "core/message_window.h"
#include "core/program_end.h"
#include "core/screen_text.h"
#include "core/state.h"
#include "platform/drives.h"
#include "platform/program_dir.h"

namespace core {

void lock_catalog(State& st) {
  // The directory the disk table is (or is to be) in; a drive that does not
  // exist is the open's to report.
  std::filesystem::path tables;
  try {
    tables = resolve(st, on_drive(st.DD, st.SS)).parent_path();
  } catch (const platform::DriveError&) {
    // A lock already held is kept in this case.
    return;
  }
  // The upper case makes vosks and VOSKS share one lock, .VOSKS.lock, where file names are
  // case-sensitive.
  const std::filesystem::path file = tables / ("." + base::upper(st.TT) + ".lock");
  if (st.catalog_lock && st.catalog_lock->file() == file && st.catalog_lock->status() == platform::FileLock::Status::Held)
    return;
  // The old lock is given up before the new one is tried, as it may be on the same file.
  st.catalog_lock.reset();
  auto lock = std::make_unique<platform::FileLock>(file);
  if (lock->status() == platform::FileLock::Status::InUse) {
    message_and_wait(st, "The Catalog On Drive " + st.DD.substr(0, 1) + ": Is In Use By Another Vellix!",
                     "{Close The Other Vellix, Then Start Again}");
    clear_screen(st);
    throw ProgramEnd{1, "the catalogue in " + tables.string() + " is in use by another vellix"};
  }
  if (lock->status() == platform::FileLock::Status::Held) st.catalog_lock = std::move(lock);
}

}  // namespace core
