// One disk's records in the catalogue tables: its record in the disk
// table and its lines in the file-line table, both found by its COUNT.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// Appends a line with each text and this COUNT to the file-line table open
// in `lines`: each record whole, a megabyte of them a write, the index
// pages held until the last is in. `after_each` (when set) is called after
// each line is added.
void append_lines(xbase::WorkArea& lines, const std::vector<std::string>& texts, long count,
                  const std::function<void()>& after_each = {});

}  // namespace catalog
