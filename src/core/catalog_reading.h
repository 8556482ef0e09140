// The catalogue read from outside the full-screen program (the command
// line's `vellix list|show|find|export`), while that program may have it
// open and be writing it. A reading never writes anything of the
// catalogue or the program directory (no lock file is made, no index is
// built or read, no header is put right) and sees one state of it whole:
//
//   - It holds the change lock (core/catalog_change.h) shared while it
//     lives, so that no change begins while it reads. A change in progress
//     when it starts is waited for: the program holds the lock only while
//     it works on a change, never while it waits for a key.
//   - A journal that waits for recovery (its program was killed in the
//     middle of a change, or its tables could not be written) is applied
//     in memory only: a change not committed is read as the state before
//     it (the journal's before-images laid over the records, each table
//     cut to the records it had); a committed one as the state after it
//     (a table that replaces another read in its place); a damaged one as
//     its recovery will leave it (xbase/journal_view.h). notice() says so.
//   - The tables are opened read only, alone: a query scans them and never
//     reads an index, so a damaged or stale index changes nothing.
//
// The lock is given up when the object goes: read what is needed, then
// let it go before waiting on anything slow (the output is spooled,
// platform/spooled_output.h, so a slow reader of it does not hold up the
// program).
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/work_areas.h"
#include "xbase/workspace.h"

namespace platform {
class FileLock;
}

namespace core {

// Where a catalogue's files are.
struct CatalogLocation {
  std::filesystem::path disks;        // the disk table
  std::filesystem::path lines;        // the file-line table
  std::filesystem::path entries;      // the entry table beside it; empty when there is none
  std::filesystem::path program_dir;  // the journal of its changes and the change lock are there
};

// The catalogue the settings in `program_dir` name: COLOUR.SET's data
// drive and base name, resolved through its platform.cfg as the program
// resolves them. Error naming the file when the settings cannot be read,
// name no data files yet ("Z") or a base name no table can have, when the
// drive cannot be resolved, or when a table is not there.
CatalogLocation catalogue_of(const std::filesystem::path& program_dir);

// The catalogue whose disk table is `disk_table`: the file-line table is
// the one its base name gives, beside it (found whatever its case).
// Error naming the file when either is not there.
CatalogLocation catalogue_at(const std::filesystem::path& disk_table, const std::filesystem::path& program_dir);

class CatalogReading {
 public:
  // Takes the lock (calling `waiting` once first when a change is in
  // progress, so that the user knows why nothing happens), looks at the
  // journal and opens the disk table in area 3, the file-line table in
  // area 2 and the entry table, when there is one, in area 6 of `ws`,
  // deleted records hidden. Error naming the file when a table cannot be
  // read.
  CatalogReading(const CatalogLocation& where, xbase::Workspace& ws, const std::function<void()>& waiting = {});
  ~CatalogReading();  // gives up the lock; the areas stay open
  CatalogReading(const CatalogReading&) = delete;
  CatalogReading& operator=(const CatalogReading&) = delete;

  xbase::WorkArea& disks() { return ws_.area(Area::Disks); }
  xbase::WorkArea& lines() { return ws_.area(Area::FileLines); }
  // nullptr when the catalogue has no entry table.
  xbase::WorkArea* entries() { return ws_.area(Area::Entries).is_open() ? &ws_.area(Area::Entries) : nullptr; }

  // Empty, or one line saying that a waiting journal was applied, naming it.
  const std::string& notice() const { return notice_; }

 private:
  xbase::Workspace& ws_;
  std::unique_ptr<platform::FileLock> lock_;
  std::string notice_;
};

}  // namespace core
