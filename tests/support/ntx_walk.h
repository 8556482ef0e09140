// An NTX index file walked whole by the tests themselves, apart from the
// engine's own walk, so that what the engine writes is judged by a reader
// it does not share code with (the format's named offsets aside).
#pragma once
#include <cstdint>
#include <filesystem>

namespace testing_support {

// The entries of the index at `path`, after checking the tree's rules:
// every page reached once and inside the file, leaves at one depth, every
// page but the root holding from half its most entries (max items / 2) to
// the most, entries in strictly ascending (key bytes, record number)
// order across the whole tree, and the unused pages apart from the tree
// and without a loop. std::runtime_error saying which rule a page breaks
// (and where) otherwise, and when the file cannot be read.
uint32_t ntx_entries(const std::filesystem::path& path);

}  // namespace testing_support
