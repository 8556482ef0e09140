// Indexing: the disk table's index DD:TT built anew on another key. The
// index file keeps its key, so every later opening of the disk table, in
// this run and the next, walks the disks in that order, and every append,
// change and erase keeps the index in order under it.
#pragma once
#include "core/table_fields.h"

namespace core {
struct State;
}

namespace utils {

// The Indexing submenu, shown once: a choice builds the index, Esc leaves.
void indexing(core::State& st);

// Builds DD:TT on `key` (one of core::kDiskIndexFields) in place of the
// old index, written beside it and renamed over it, then opens the disk
// table with it in area 3 at its first record.
void index_disks(core::State& st, core::DiskField key);

}  // namespace utils
