// A change to the catalogue tables that lands whole or not at all: the
// file-line table (area 2) and the disk table (area 3), with their
// indexes, the settings table (area 4), whose record counts the disks, and
// the entry table (area 6) when it is open, are enlisted in a journal in
// the program directory before the first write. Adding a disk, re-reading it, erasing it and changing its
// supplemental information each run as one change:
//
//   core::CatalogChange change(st);   // both tables open, nothing written yet
//   ... append, replace, delete, pack in areas 2 and 3 ...
//   change.store_counters(st.FILL + 1, st.USED);
//   change.commit();
//
// Leaving the scope without commit() (an Esc, an exception) puts the
// tables and their indexes back as they were and opens them again. Packs
// wait for the commit. Areas 2, 3 and 4 must stay open on the same tables
// until the end; a program killed in between is put right by
// recover_catalog_change at the next start.
//
// A task that rewrites a whole table (sorting it, leaving out its empty
// records) writes the new one beside it and names it with
// replace_at_commit: the commit puts it in place and builds its indexes.
//
// Queries from the command line (`vellix find`, ...) read the tables while
// the program runs. Every change holds the change lock (change.lock,
// beside the journal) from before its journal is made until it is gone;
// a query holds it shared while it reads the tables. So a change waits
// for a query that is reading, never longer than that query's read of the
// tables, and a query never reads a change half made (see
// core/catalog_reading.h for what it does with a journal left waiting).
#pragma once
#include <filesystem>
#include <memory>

#include "core/work_areas.h"
#include "platform/program_dir.h"
#include "xbase/journal.h"

namespace core {

struct State;

// The journal's name in the program directory.
inline constexpr const char* kChangeJournal = "CHANGE.JNL";
// The change lock's name, beside it.
inline constexpr const char* kChangeLock = "change.lock";

// The change lock, taken for the caller's scope: made when it is not
// there; waits while a query reads the tables. A lock that cannot be made
// (a read-only program directory, where no change can be journalled
// either) is no reason to stop: the status says so.
std::unique_ptr<platform::FileLock> lock_changes(State& st);

class CatalogChange {
 public:
  // Error(Other) when area 2 or 3 has no table open, or a journal of an
  // unfinished change is still there. The settings table is opened in
  // area 4 when it is not open (the current area stays as it was).
  explicit CatalogChange(State& st);
  // Another open table joins the change (the settings record is in every
  // change already; enlisting it again does nothing).
  void enlist(Area area);
  // At the commit `replacement`, a table with the same fields written
  // after this call, takes the place of the table in `area` (which is
  // opened again on it, at its first record) and its indexes are built
  // anew on their keys; undone, it is removed.
  void replace_at_commit(Area area, const std::filesystem::path& replacement);

  // FILL and USET written into the settings record as part of the change;
  // the globals FILL and USED take them at the commit, so that a change
  // undone leaves the count shown as it was.
  void store_counters(long fill, long used);

  void commit();

 private:
  State& st_;
  std::unique_ptr<platform::FileLock> lock_;  // before the journal, gone after it
  xbase::Journal journal_;
  bool counters_ = false;
  long fill_ = 0, used_ = 0;
};

// At start-up, before the catalogue tables are opened: a change a killed
// run left is finished when it was committed and undone otherwise. When
// its tables cannot be written (a medium mounted read-only since), the
// journal stays and State::journal_waits is set: the catalogue is read as
// it stands and changes are refused (core/catalog_writes.h) until a later
// call gets through. So it does when the data drive has not the room the
// journal needs (a held pack writes a new table): then
// State::journal_room_wanted says how many bytes more it needs free. A
// journal damaged before its end is applied as far as it checks and kept
// aside (xbase::Journal::recover); a note in the message window names each
// table and run of records it could not put right (a key wait each). Other
// failures are thrown as before.
void recover_catalog_change(State& st);

}  // namespace core
