// One disk's records in the catalogue tables: its record in the disk
// table and its lines in the file-line table, both found by its COUNT.
#pragma once
#include <cstdint>

#include "core/catalog_records.h"

namespace xbase {
class WorkArea;
}

namespace catalog {

// The disk table's record with this COUNT made current, whatever the
// order of its index; false (at the end of the table) when there is none.
bool go_to_disk(const core::DiskArea& disks, long count);

// The record number of the first file line of the disk with this COUNT,
// found through the file-line index (the end of the table when it has none).
uint32_t first_line_of(xbase::WorkArea& lines, long count);

// Marks every line with this COUNT deleted, found through the file-line
// index; returns how many.
uint32_t delete_lines(const core::LineArea& lines, long count);

}  // namespace catalog
