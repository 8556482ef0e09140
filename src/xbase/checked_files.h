// What a check that reads a whole file found (an index walked, a table
// counted), remembered with the identity of the file (device, inode, size,
// modification and change times), so that the file found in that very
// state again needs no second reading: the program's start and the main
// menu's reopens meet the same files again and again, and a catalogue may
// have millions of lines.
//
// What is remembered of a file lies beside it in a side file of the
// program's own (side_file()), so that it holds from one run to the next;
// where the side file cannot be written (a read-only medium) it is held
// in this process instead, for this run. A side file that is missing,
// cut short, damaged, of another state or of another check only costs
// time: the file is read whole again, and remembered anew.
//
// Sound as far as the file's identity tells: a write by another program
// within the same tick of the file system's clock that leaves the size as
// it was would go unseen (the program lock keeps a second Vellix off the
// files); the change time moves with every write and with every setting
// of the other times, so a file written and its times put back is seen.
// This program forgets what it remembered of a file before it first
// writes it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "xbase/file_io.h"

namespace xbase {

// What a check found: whole numbers, each under a name of lower-case
// letters and '-' (the check's own), in the order they were set.
struct CheckedFacts {
  std::vector<std::pair<std::string, int64_t>> values;

  std::optional<int64_t> get(std::string_view name) const;
  void set(std::string_view name, int64_t value);  // replaces one of the same name
  bool operator==(const CheckedFacts&) const = default;
};

class CheckedFiles {
 public:
  // What the check named `kind` (a word of lower-case letters) found of
  // `file` in exactly the state `state`; nullopt when nothing of that
  // state and that check is remembered.
  static std::optional<CheckedFacts> facts(const std::filesystem::path& file, std::string_view kind,
                                           const FileIdentity& state);
  // Replaces whatever was remembered of the same file.
  static void remember(const std::filesystem::path& file, std::string_view kind, const FileIdentity& state,
                       const CheckedFacts& facts);
  // Whatever was remembered of the file, in any state: due before it is
  // changed, so that a change cut short is never trusted.
  static void forget(const std::filesystem::path& file);
  // Where what is remembered of `file` is kept: a hidden file beside it,
  // "." + its name + ".checked".
  static std::filesystem::path side_file(const std::filesystem::path& file);
};

}  // namespace xbase
