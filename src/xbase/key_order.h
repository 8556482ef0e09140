// The order of fixed-width keys held side by side: what an index build and
// SORT TO both need, without moving the keys themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace xbase {

// The positions 1..count ordered by their keys, compared as bytes, equal
// keys by position. `keys` holds `count` keys of `key_size` bytes, the key
// of position p at (p - 1) * key_size. Keys already in order cost one pass;
// short ones (up to 16 bytes) are radix sorted.
std::vector<uint32_t> order_by_key(const char* keys, size_t key_size, uint32_t count);

}  // namespace xbase
