// Storing a read disk: its record in the disk table (area 3) and its lines
// in the file-line table (area 2), with their indexes, as one change to the
// catalogue that lands whole or not at all (core::CatalogChange): killed at
// any moment, the next start finds the disk with all its lines or neither.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/catalog_records.h"

namespace core {
struct State;
}

namespace catalog {

// The disk record's values and the text of each file line, in the order
// listed.
struct DiskToStore : core::DiskValues {
  std::vector<std::string> lines;
  // The entries beside the lines (core/catalog_entries.h) when the disk was
  // read with its folders; empty otherwise. Their texts must outlive the store.
  std::vector<core::EntryValues> entries = {};
};

// Points at which a test may stop a store, in the order they are reached.
enum class StoreStep { DiskAppended, LineAppended, EntriesAppended };

// Areas 2 and 3 open on the catalogue tables with their indexes (and area 6
// on the entry table, when the disk has entries); they stay open. FILL (one
// more) and USED are stored in the settings record in the same change, and
// the globals follow at its commit. `at_step` (for tests) is called at each
// step, once per line for LineAppended.
void store_disk(core::State& st, const DiskToStore& disk, const std::function<void(StoreStep)>& at_step = {});

}  // namespace catalog
