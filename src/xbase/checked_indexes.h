// Index files found sound by a walk of their whole tree, or written by
// this program, each remembered with the identity of its file (device,
// inode, size, modification and change times) and its number of entries.
// An index found as it was left needs no second walk: the program's start
// opens both catalogue indexes, and the main menu reopens them after
// every choice, and a catalogue may have millions of lines.
//
// What is remembered of an index lies beside it in a side file of the
// program's own (side_file()), so that it holds from one run to the next;
// where the side file cannot be written (a read-only medium) it is held
// in this process instead, for this run. A side file that is missing,
// cut short, damaged or of another state of the index only costs time:
// the index is walked whole again, and remembered anew once sound.
//
// Sound as far as the file's identity tells: a write by another program
// within the same tick of the file system's clock that leaves the size as
// it was would go unseen (the program lock keeps a second Vellix off the
// files); the change time moves with every write and with every setting
// of the other times, so a file written and its times put back is seen.
// Every page is still checked on its own whenever it is read. One
// NtxIndex at a time writes a file (two would break it anyway, each with
// pages of its own in memory).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "xbase/file_io.h"

namespace xbase {

class CheckedIndexes {
 public:
  // The entries of the index at `index` when it is in exactly the state
  // `file` and was found sound or written in it; nullopt otherwise.
  static std::optional<uint32_t> entries(const std::filesystem::path& index, const FileIdentity& file);
  // Replaces whatever was remembered of the same index.
  static void remember(const std::filesystem::path& index, const FileIdentity& file, uint32_t entries);
  // Whatever was remembered of the index, in any state: due before its
  // file is changed, so that a change cut short is never trusted.
  static void forget(const std::filesystem::path& index);
  // Where what is remembered of `index` is kept: a hidden file beside it,
  // "." + its name + ".checked".
  static std::filesystem::path side_file(const std::filesystem::path& index);

  // Whether the index in state `file` was found, for this run, to hold
  // the keys of the table in state `table` (WorkArea's comparison of keys
  // with their records at the open); the latest pair per index only.
  static bool keys_matched(const std::filesystem::path& index, const FileIdentity& file, const FileIdentity& table);
  static void remember_keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                    const FileIdentity& table);
};

}  // namespace xbase
