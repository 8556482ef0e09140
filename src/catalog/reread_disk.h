// Re-reading a catalogued disk: the shell lists the drive again, the
// listing replaces the disk's file lines (optionally keeping the
// descriptions catalogued before), the descriptions may be edited and
// written back to the disk, and the disk's space summary and free bytes
// are brought up to date. Its number, title, code and remarks stay.
//
// Nothing in the catalogue changes until the new lines are complete, and
// then the old lines go, the new ones come and the record takes its new
// values as one change (core::CatalogChange): whatever ends a re-read
// early leaves the disk with its old lines, and a finished one with all
// its new ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/staged_record.h"
#include "core/catalog_records.h"
#include "platform/screen.h"

namespace core {
struct State;
}

namespace catalog {

// The disk table's current disk, FILME its COUNT: "Insert Vosk With ...",
// then UPADD unless the wait was left with Esc. `list_screen` is the screen
// the description editor gives back. The disk table's area is current after.
void reread(core::State& st, const platform::Screen::Saved& list_screen);

// UPADD: the re-read itself, from the shell's listing to the stored lines.
void UPADD(core::State& st, const platform::Screen::Saved& list_screen);

// What a re-read stores for a disk.
struct RereadResult {
  long count = 0;  // the disk's COUNT
  std::vector<std::string> lines;  // the text of each new line, in the order listed
  std::string space_summary;       // FREE
  int64_t free_bytes = 0;          // FREEZ
  // The entries beside the new lines (core/catalog_entries.h), or none.
  std::vector<core::EntryValues> entries = {};
};

// Replaces the disk's lines and stores FREE and FREEZ, as one change, in
// the catalogue tables open in areas 2 and 3; both are opened again
// afterwards.
void store_reread(core::State& st, const RereadResult& result);

// Old descriptions for the new lines: each staged file line whose name
// (columns 1-12) has a line among `old_lines` in the same folder (under the
// same folder line, or none) takes the first such line's columns 32-72, a
// blank description too. Folder lines keep their own.
void transfer_descriptions(std::vector<StagedRecord>& staged, const std::vector<std::string>& old_lines);

}  // namespace catalog
