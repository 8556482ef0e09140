// Writing a disk's description file: Z.Z in the program directory, then
// copied onto the disk by the command shell.
#pragma once
#include <functional>
#include <span>
#include <string>

#include "catalog/description_file.h"
#include "catalog/staged_record.h"

namespace core {
struct State;
}

namespace catalog {

// Writes Z.Z from the staged lines, merged with the disk's description file
// as it stands (description_file), and runs the copy command line. When the
// runner fails: the swap failure dialog, "Press any key to continue..." on
// the line below it and a key wait. The shell's own outcome is not known.
//
// A disk read with its folders (`entries`, the read's capture the lines are
// tied to) has its other folders' files written in place after the copy,
// each merged with its own, each line under its real name; a folder with
// neither a file of its own nor a line to write gets none. A disk that
// cannot be written (a read-only medium: an optical disc, a write-protected
// card) is told so once and nothing is written: the descriptions stay in
// the catalogue.
void write_description_file(core::State& st, std::span<const StagedRecord> staged, DescriptionLines which,
                            const platform::CapturedEntries* entries = nullptr);

// After a failed run of a command line: the swap failure dialog chosen by
// the runner's major error code, then the key wait on the next line.
void swap_failure_and_wait(core::State& st, bool show_code);

// Runs a command line through the shell with the memory every catalogue
// command asks for; when the run fails, swap_failure_and_wait. True when it ran.
bool run_shell(core::State& st, const std::string& line, bool show_code);
// The same with the runner's watch (platform::CommandRunner::Watch).
bool run_shell(core::State& st, const std::string& line, bool show_code, const std::function<bool()>& watch);

}  // namespace catalog
