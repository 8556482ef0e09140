/*
 * Keeps the gathered lines in two flat buffers of fixed-width slots and sorts small entries
 * instead of the texts. A line's gathering number is its slot in both buffers, which is how key()
 * and number() find it through order_ after sort().
 */
#include "print/files_list_order.h"

#include <algorithm>
#include <cstring>

namespace print {

void FilesListOrder::reserve(size_t lines) {
  keys_.reserve(lines * key_width_);
  numbers_.reserve(lines * number_width_);
}

void FilesListOrder::append_fixed(std::vector<char>& to, std::string_view text, size_t width) {
  const size_t n = std::min(text.size(), width);
  to.insert(to.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  to.insert(to.end(), width - n, ' ');
}

void FilesListOrder::add(std::string_view key, std::string_view number) {
  append_fixed(keys_, key, key_width_);
  append_fixed(numbers_, number, number_width_);
}

void FilesListOrder::sort() {
  const size_t lines = size();
  order_.resize(lines);
  for (size_t i = 0; i < lines; ++i) {
    const unsigned char* k = reinterpret_cast<const unsigned char*>(keys_.data() + i * key_width_);
    uint64_t head = 0;
    // Unsigned bytes make this order agree with memcmp. Short keys are filled with zeros: "ABC" at
    // width 3 gives 0x4142430000000000.
    for (size_t b = 0; b < 8; ++b) head = (head << 8) | (b < key_width_ ? k[b] : 0);
    order_[i] = {head, static_cast<uint32_t>(i)};
  }
  const char* keys = keys_.data();
  const size_t width = key_width_;
  std::sort(order_.begin(), order_.end(), [keys, width](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    if (width > 8) {
      // The heads were equal, so the comparison goes on from byte 8.
      const int c = std::memcmp(keys + a.line * width + 8, keys + b.line * width + 8, width - 8);
      if (c != 0) return c < 0;
    }
    // std::sort is not stable; the gathering number keeps equal lines in order.
    return a.line < b.line;
  });
}

}  // namespace print
