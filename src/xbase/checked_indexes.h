// Index files found sound by a walk of their whole tree, or written by
// this program, each remembered with the identity of its file and its
// number of entries (checked_files.h: a side file beside the index, or
// this process's memory where none can be written). An index found as it
// was left needs no second walk: the program's start opens both catalogue
// indexes, and the main menu reopens them after every choice. The side
// file keeps as well the state of the table whose records the index's
// sampled keys were last found to hold, so that the next start need not
// compare them again. Every page is still checked on its own whenever it
// is read. One NtxIndex at a time writes a file (two would break it
// anyway, each with pages of its own in memory).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "xbase/checked_files.h"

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
  static void forget(const std::filesystem::path& index) { CheckedFiles::forget(index); }
  // Where what is remembered of `index` is kept: a hidden file beside it,
  // "." + its name + ".checked".
  static std::filesystem::path side_file(const std::filesystem::path& index) { return CheckedFiles::side_file(index); }

  // Whether the index in state `file` was found to hold the keys of the
  // table in state `table` (WorkArea's comparison of sampled keys with
  // their records at the open): in this run, or in an earlier one that
  // left it in the index's side file beside its entries.
  static bool keys_matched(const std::filesystem::path& index, const FileIdentity& file, const FileIdentity& table);
  static void remember_keys_matched(const std::filesystem::path& index, const FileIdentity& file,
                                    const FileIdentity& table);
};

}  // namespace xbase
