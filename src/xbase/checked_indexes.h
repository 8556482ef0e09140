// Index files this process has walked whole and found sound, or written
// itself, each remembered by the identity of its file (device, inode, size
// and times) with its number of entries. An index found as it was left
// needs no second walk: the main menu reopens both catalogue indexes after
// every choice, and a catalogue may have millions of lines.
//
// Sound as far as the file's times tell: a write by another program within
// the same tick of the file system's clock that leaves the size as it was
// would go unseen (the program lock keeps a second Vellix off the files).
// Every page is still checked on its own whenever it is read. One
// NtxIndex at a time writes a file (two would break it anyway, each with
// pages of its own in memory).
#pragma once
#include <cstdint>
#include <optional>

#include "xbase/file_io.h"

namespace xbase {

class CheckedIndexes {
 public:
  // The entries of the index in exactly this state of its file, when it
  // was found sound or written in it; nullopt otherwise.
  static std::optional<uint32_t> entries(const FileIdentity& file);
  // Replaces whatever was remembered of the same file.
  static void remember(const FileIdentity& file, uint32_t entries);
  // Whatever was remembered of the same file, in any state.
  static void forget(const FileIdentity& file);
};

}  // namespace xbase
