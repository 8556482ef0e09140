#include "xbase/key_order.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace xbase {

std::vector<uint32_t> order_by_key(const char* keys, size_t key_size, uint32_t count) {
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 1u);
  if (key_size == 0) return order;  // no key: all equal
  auto key_of = [&](uint32_t p) { return keys + static_cast<size_t>(p - 1) * key_size; };
  bool sorted = true;
  for (uint32_t i = 1; i < count && sorted; ++i) sorted = std::memcmp(key_of(i), key_of(i + 1), key_size) <= 0;
  if (sorted) return order;
  if (key_size <= 16) {
    // Short keys (numbers, codes): a stable radix sort from the last byte,
    // starting from position order, leaves equal keys in position order.
    std::vector<uint32_t> by_byte(count);
    for (int at = static_cast<int>(key_size) - 1; at >= 0; --at) {
      uint32_t counts[257] = {};
      for (uint32_t p : order) ++counts[static_cast<uint8_t>(key_of(p)[at]) + 1];
      if (counts[static_cast<uint8_t>(key_of(order[0])[at]) + 1] == count) continue;  // one value: nothing to do
      for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
      for (uint32_t p : order) by_byte[counts[static_cast<uint8_t>(key_of(p)[at])]++] = p;
      order.swap(by_byte);
    }
    return order;
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    int c = std::memcmp(key_of(a), key_of(b), key_size);
    return c != 0 ? c < 0 : a < b;
  });
  return order;
}

}  // namespace xbase
