// Build For Speed and Chase Ghosts: both catalogue tables rewritten
// without their empty records (ghosts), Build For Speed also in sequence-
// number order so that each disk's lines lie together; the disk count is
// taken again. Each is one change to the catalogue: the new tables are
// written beside the old ones and take their places at the commit, with
// their indexes rebuilt on the keys they had, and the count in the
// settings record lands with them.
#pragma once

namespace core {
struct State;
}

namespace utils {

// The empty records, as filter texts: a file line whose L1 begins with
// three blanks and whose COUNT is not 0; a disk whose title begins with
// three blanks.
inline constexpr const char* kGhostLine = "l1 = \"   \" .and. count <> 0";
inline constexpr const char* kGhostDisk = "title = \"   \"";

// The new tables, written on the data drive beside the old ones (a rename
// does not cross file systems). No catalogue can be named so: base names
// beginning with TEMP are refused.
inline constexpr const char* kSortedDisks = "TEMP.DBF";
inline constexpr const char* kSortedLines = "TEMPF.DBF";

void build_for_speed(core::State& st);
void chase_ghosts(core::State& st);

// The rewrite both share; records marked deleted go as well. FILL (global
// and stored) becomes the number of disks left. Areas 2 and 3 end open on
// the new tables with their indexes, area 3 current.
void rebuild_catalogue(core::State& st, bool in_count_order);

}  // namespace utils
