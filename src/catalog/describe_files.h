// The description editor (UPD): the descriptions and omit marks of the
// staged file lines of one disk, then the description file written back
// onto the disk.
#pragma once
#include <string>
#include <vector>

#include "catalog/staged_record.h"
#include "core/catalog_records.h"
#include "platform/entry_capture.h"
#include "platform/screen.h"

namespace core {
struct State;
}

namespace catalog {

// Works on the live file lines of `staged`; other records are left alone.
// `disk` is what the editor shows above them (its number, title, code and
// remarks, as wide as the disk table's fields). `screen_after` is the
// screen to restore when the editor ends. A disk read with its folders
// shows every folder's lines under their folder lines, which can be left
// out (with their folders' lines) but have no description; `entries` is
// its capture, which names the files in their folders' description files.
void UPD(core::State& st, std::vector<StagedRecord>& staged, const core::DiskValues& disk,
         const platform::Screen::Saved& screen_after, const platform::CapturedEntries* entries = nullptr);

}  // namespace catalog
