// A read of every folder of a disk: the entries of its capture tied to its
// staged file lines, and what of both goes into the catalogue.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "catalog/staged_record.h"
#include "core/catalog_records.h"
#include "platform/entry_capture.h"

namespace catalog {

// Ties each live file line of `staged`, in order, to its entry of
// `entries`, in the capture's order: a folder line to a folder (P or U), any
// other line to the file, folder or link (F, D or L) whose 8.3 name stands
// in its name columns. False, with nothing tied, when they do not pair up
// one to one: the listing and its capture do not tell of the same tree.
bool tie_entries(std::vector<StagedRecord>& staged, const platform::CapturedEntries& entries);

// What a read stores: its live file lines but those the user left out (a
// folder line left out takes the folder's own lines with it), in their
// order, as the file-line table holds them; and, when the read tied them,
// the entries beside them, the folder the read started in first (see
// core/catalog_entries.h). The lines' texts are taken out of `staged`
// (half a million lines are not held twice): the staged file lines are
// empty afterwards. The entries' texts point into `lines` and `captured`:
// they are valid while both are.
struct LinesToStore {
  std::vector<std::string> lines;
  std::vector<core::EntryValues> entries;
};
LinesToStore lines_to_store(std::span<StagedRecord> staged, const platform::CapturedEntries& captured, long count);

}  // namespace catalog
