// A change to several tables that lands whole or not at all.
//
// The journal is a file of framed entries (type, length, payload, CRC-32),
// only ever appended to:
//   - a table entry per enlisted table, written before its first change:
//     its path, header length, record length, record count, the header's
//     date, and each index with its key expression, width and decimals;
//   - before-images: the original bytes of a run of records, written and
//     flushed before the first in-place write to any of them;
//   - a replacement entry per table that a whole new table written beside
//     it takes the place of at the commit;
//   - the commit marker, naming the tables whose pack waits for it.
// Appended records need no entry: rolling back cuts each table back to
// the count it had. A pack would renumber records and so outlive any
// before-image; it is held back to the commit, and since a pack writes
// beside and renames, running it again after a kill is harmless. A
// replacement is finished the same way: renamed over the table unless it
// already was, then the table's indexes built anew from it.
//
// Rolling back writes the before-images back, cuts each table to its
// recorded count (header count and end marker right) and builds its
// indexes anew from the restored table. A torn entry at the end of the
// file (killed while it was written) means the write it protected never
// began: reading stops there. The bytes are laid out in journal_format.h
// and read back by journal_reader.h, which also tells damage from a kill.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "xbase/file_io.h"
#include "xbase/journal_format.h"

namespace xbase {

class DbfTable;
class WorkArea;

class Journal {
 public:
  // Begins a change journalled in `path`. Error(Other) when a journal is
  // already there: an unfinished change must be recovered first; OpenError
  // when it cannot be created.
  explicit Journal(const std::filesystem::path& path);
  // Rolls back when not committed (an exception, an Esc); errors in doing
  // so leave the journal for recover() at the next start.
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Records the area's table and indexes before their first change. The
  // area must stay open on them until commit() or the rollback; enlisting
  // an area twice does nothing. Error(Other) when the area has no table,
  // its table is in another change, or this change is over.
  void enlist(WorkArea& area);

  // A table rewritten whole (sorted, cleaned) rather than changed in
  // place: at the commit `replacement`, a table with the same fields that
  // the caller writes after this call, is renamed over the area's table
  // and the area's indexes are built anew from it on their keys. Whatever
  // the change wrote to the old table itself goes with it, and so does a
  // pack held for it. Undone, the change removes the replacement (or what
  // was written of it). The area must be enlisted, and is opened again on
  // the new table at the commit. Error(Other) for a table replaced twice.
  void replace_at_commit(WorkArea& area, const std::filesystem::path& replacement);

  // Flushes the tables, indexes and replacements, writes the commit
  // marker, puts the replacements in place and runs the held-back packs
  // (in their areas, which end on the first record) and removes the
  // journal. Error(Other) when an enlisted table was closed or opened
  // again meanwhile (its later writes were not journalled), or when a
  // replacement is missing or has other fields than its table; the change
  // is still open then.
  void commit();
  // Undoes the change now; areas still open on their enlisted tables are
  // opened again on the restored files (alias and filter kept, at the
  // first record).
  void rollback();
  bool active() const { return active_; }

  // What recover() found and did.
  struct Recovery {
    bool found = false;    // there was a journal
    bool damaged = false;  // parts before its end did not check (journal_reader.h)
    enum class Outcome {
      RolledBack,      // the change undone, as far as the journal shows
      Finished,        // the change completed, as far as the journal shows
      NothingApplied,  // damage may be the commit marker itself
    } outcome = Outcome::RolledBack;
    // A damaged journal, renamed aside (NAME.BAD), so that the next start
    // does not meet it again.
    std::filesystem::path kept_as;
    // What could not be put right: a table (empty: one the journal no
    // longer names), and its records first..last (0, 0: maybe any).
    struct Loss {
      std::filesystem::path table;
      uint32_t first = 0, last = 0;
      bool operator==(const Loss&) const = default;
    };
    std::vector<Loss> not_put_right;
  };

  // At start-up, before the tables are opened: a journal without a commit
  // marker is rolled back, one with it is finished; the file is removed. A
  // journal damaged before its end (not a kill's torn last frame) is never
  // applied blind: a change undone gets back every before-image that
  // checks, one finished every replacement and pack that checks, and when
  // the damage may be the commit marker itself nothing is applied (the
  // change may be half finished: a before-image or a rollback would then
  // break what stands). The journal is then kept as NAME.BAD and the result
  // names what could not be put right. The errors of the files it restores
  // are thrown, with the journal kept for the next try.
  static Recovery recover(const std::filesystem::path& path);

  // For fault-injection tests only: called at the named points ("table
  // enlisted", "before-image written", "replacement noted", "tables
  // flushed", "commit marker written", "table renamed", "replacement done",
  // "pack done", and in a rollback "table restored"). An empty function
  // switches it off.
  static void set_test_hook(std::function<void(const char* point)> hook);

  // Called by an enlisted DbfTable before it writes record `recno` in
  // place: the record's run is imaged and flushed first, once. Error(Other)
  // for a table not in the change; a failure here stops the write.
  void before_write(const DbfTable& table, uint32_t recno);
  // Called by an enlisted DbfTable instead of packing.
  void hold_pack(const DbfTable& table);


 private:
  struct Enlisted {
    journal::Table info;
    WorkArea* area = nullptr;
    const DbfTable* table = nullptr;
    File file;                 // read-only: the original bytes and fsync
    std::set<uint32_t> runs;   // runs of records already imaged
    bool pack = false;
    std::filesystem::path replacement;  // empty: the table is changed in place
  };

  Enlisted& find(const DbfTable& table);
  void check_replacement(const Enlisted& enlisted) const;
  void append(const std::string& frame);
  void append_frame(char type, const std::string& payload);  // numbered, after the head
  bool holds(const Enlisted& e) const;
  void detach();

  std::filesystem::path path_;
  File file_;
  uint64_t end_ = 0;
  uint32_t frames_ = 0;  // numbered frames written after the head
  bool active_ = true;
  std::vector<Enlisted> tables_;
};

}  // namespace xbase
