// The work files of a listing in the program directory: BLICK.TXT, the
// shell's capture of the read drive; BINK.ALI, the user's aliases while
// the listing runs; and the staging table RED.STS, which receives the
// capture one record per line.
#pragma once
#include <vector>

#include "catalog/staged_record.h"

namespace core {
struct State;
}
namespace xbase {
class WorkArea;
}

namespace catalog {

// RED.STS opened in area 1 and emptied, BLICK.TXT appended to it one
// record per line (each line filling the record by position: its first 80
// characters in L1, the rest spilling into DIT, TNUM and COUNT), and the
// records read back as the disk's staged records. Area 1 stays current.
std::vector<StagedRecord> stage_capture(core::State& st);

// The records of a staging table, in record order.
std::vector<StagedRecord> staged_records(xbase::WorkArea& staging);

// BLICK.TXT, BINK.ALI and BLICK.ENT deleted (those that are there) and the
// staging table emptied, as every read leaves them.
void remove_listing_files(core::State& st);

}  // namespace catalog
