// The entry table beside the file lines: what a disk read with its folders
// knows of each line that the line's 72 columns cannot hold (the real
// name, the folder, the exact size and time).
//
// In step. A disk's entry records, in the order of the entry index (COUNT,
// then record number), are: one Top record (NAME: the folder the read
// started in, "/" for the root), then one record for each of the disk's
// file lines in the order of the file-line index, each followed by the
// More records its name needs. Each record beside a line holds the line's
// columns 1-12 in SHORT, a folder line's record is a FolderLine or
// Unreadable one, and no other's is. A disk read in one level (folders =
// top), or before there was an entry table, has no entry records at all.
//
// Everything that writes the file lines writes the entries in the same
// journalled change (core::CatalogChange enlists area 6): a read appends
// both, a re-read and an erase delete both, the utilities rewrite both in
// the same order. A disk whose entries do not pair up with its lines (an
// older program changed its lines) reads as one without entries, and the
// next rewrite of the tables leaves those entries out.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog_records.h"

namespace xbase {
class WorkArea;
}

namespace core {

struct State;

// Appends a disk's entry records (entry_records of each) in `entries`, the
// entry table's area, holding its index pages until the last is in.
// Inside a CatalogChange only (the held pages are written before it ends).
void append_entries(xbase::WorkArea& entries, std::span<const EntryValues> values);

// The entries of the disk with this COUNT marked deleted in area 6 and
// packed away with the change's commit (its lines go the same way); nothing
// when the entry table is not open. Inside a CatalogChange only.
void delete_disk_entries(State& st, long count);

// One file line's entry as the readers get it.
struct LineEntry {
  EntryKind kind = EntryKind::File;
  std::string name;    // the real name; a folder line's: the folder's path ("/Photos/2019/")
  std::string folder;  // the path of the folder the line lies in ("/" or "/Photos/")
  int64_t size = 0;
  std::string date;    // YYYYMMDD; empty for a folder line
  std::string time;    // hh:mm:ss; empty for a folder line
};

// Whether a record of this kind stands beside a folder line.
inline bool heads_folder(EntryKind kind) { return kind == EntryKind::FolderLine || kind == EntryKind::Unreadable; }
// Whether a record of this kind stands beside a line (it is neither Top
// nor More).
bool beside_a_line(EntryKind kind);
// Whether the record `r`, one that stands beside a line, stands beside the
// line with text `line`: SHORT holds its columns 1-12, and a folder line
// has a FolderLine or Unreadable record, no other line one.
bool stands_beside(const EntryRecord& r, std::string_view line);

// The entries of one disk's lines, given its lines' texts (L1, in the order
// of the file-line index) and its entry records (in the order of the entry
// index): one LineEntry a line, or none at all when the disk has no entries
// or they are out of step with its lines.
std::vector<LineEntry> pair_entries(std::span<const std::string_view> lines, std::span<const EntryRecord> records);

// The entries of the disk with this COUNT as the catalogue holds them: its
// lines in area 2 and its entries in area 6, both found through their
// indexes (both areas are where they were afterwards). The accessor for
// whatever shows or writes out a file's real name: the browsers, the
// printouts, the command line's show and export.
class DiskEntries {
 public:
  static DiskEntries read(State& st, long count);

  // Whether every line has its entry (false: a disk without entries).
  bool present() const { return !entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // The entry of the disk's n-th line (from 0) in disk order.
  const LineEntry& at(size_t n) const { return entries_[n]; }
  // The entry of the line with that record number; nullptr when it is no
  // line of this disk or the disk has no entries.
  const LineEntry* of_line(uint32_t line_record) const;

 private:
  std::vector<uint32_t> line_records_;  // ascending: the index's order within one COUNT
  std::vector<LineEntry> entries_;
};

}  // namespace core
