// The description editor (UPD): the descriptions and omit marks of the
// staged file lines of one disk, then the description file written back
// onto the disk.
#pragma once
#include <string>
#include <vector>

#include "catalog/staged_record.h"
#include "core/catalog_records.h"
#include "platform/screen.h"

namespace core {
struct State;
}

namespace catalog {

// Works on the live file lines of `staged`; other records are left alone.
// `disk` is what the editor shows above them (its number, title, code and
// remarks, as wide as the disk table's fields). `screen_after` is the
// screen to restore when the editor ends.
void UPD(core::State& st, std::vector<StagedRecord>& staged, const core::DiskValues& disk,
         const platform::Screen::Saved& screen_after);

}  // namespace catalog
