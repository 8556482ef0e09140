// Storing a read disk: its record in the disk table and its lines in the
// file-line table, both with their indexes, as one step that is either
// done whole or not at all.
//
// Before the first byte is written, a journal in the program directory
// records how many records each table held and what its index is built on.
// The journal is removed once both tables and indexes are written and
// flushed. A start that finds a journal left behind (the program was killed
// in between) takes the tables back to the counts it records and builds
// their indexes anew, so that the catalogue holds the disk with all its
// lines or neither, and every file opens cleanly.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace catalog {

struct DiskToStore {
  std::string TNUM, TITLE, CODE, RMK, RMK2, FREE;
  long COUNT = 0;
  int64_t FREEZ = 0;
  std::vector<std::string> lines;  // L1 of each file line, in the order listed
};

struct CatalogFiles {
  std::filesystem::path disks, disks_index, lines, lines_index;
};

// The journal's name in the program directory.
inline constexpr const char* kStoreJournal = "STORE.JNL";

// Points at which a test may stop a store, in the order they are reached.
enum class StoreStep { JournalWritten, DiskAppended, LineAppended, TablesFlushed, JournalRemoved };

// Appends the disk and its lines. `at_step` (for tests) is called at each
// step, once per line for LineAppended.
void store_disk(const CatalogFiles& files, const std::filesystem::path& journal, const DiskToStore& disk,
                const std::function<void(StoreStep)>& at_step = {});

// Undoes a store that a journal shows was cut short; true when there was one.
bool undo_unfinished_store(const std::filesystem::path& journal);

}  // namespace catalog
