// A change to the catalogue tables that lands whole or not at all: the
// file-line table (area 2) and the disk table (area 3), with their
// indexes, are enlisted in a journal in the program directory before the
// first write. Adding a disk, re-reading it and erasing it each run as one
// change:
//
//   core::CatalogChange change(st);   // both tables open, nothing written yet
//   ... append, replace, delete, pack in areas 2 and 3 ...
//   change.commit();
//
// Leaving the scope without commit() (an Esc, an exception) puts both
// tables and their indexes back as they were and opens them again. Packs
// wait for the commit. Areas 2 and 3 must stay open on the same tables
// until the end; a program killed in between is put right by
// recover_catalog_change at the next start.
//
// A task that rewrites a whole table (sorting it, leaving out its empty
// records) writes the new one beside it and names it with
// replace_at_commit: the commit puts it in place and builds its indexes.
#pragma once
#include <filesystem>

#include "core/work_areas.h"
#include "xbase/journal.h"

namespace core {

struct State;

// The journal's name in the program directory.
inline constexpr const char* kChangeJournal = "CHANGE.JNL";

class CatalogChange {
 public:
  // Error(Other) when area 2 or 3 has no table open, or a journal of an
  // unfinished change is still there.
  explicit CatalogChange(State& st);
  // Another open table joins the change: the settings record, whose
  // counters must agree with the catalogue.
  void enlist(Area area);
  // At the commit `replacement`, a table with the same fields written
  // after this call, takes the place of the table in `area` (which is
  // opened again on it, at its first record) and its indexes are built
  // anew on their keys; undone, it is removed.
  void replace_at_commit(Area area, const std::filesystem::path& replacement);
  void commit() { journal_.commit(); }

 private:
  State& st_;
  xbase::Journal journal_;
};

// At start-up, before the catalogue tables are opened: a change a killed
// run left is finished when it was committed and undone otherwise.
void recover_catalog_change(State& st);

}  // namespace core
