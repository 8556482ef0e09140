/*
 * Keeps keys and numbers as fixed-width slots in two flat arrays and sorts only a list of places,
 * so the texts stay put.
 */
#include "print/files_list_order.h"

#include <algorithm>

#include "xbase/key_order.h"

namespace print {

void FilesListOrder::reserve(size_t lines) {
  keys_.reserve(lines * key_width_);
  numbers_.reserve(lines * number_width_);
}

void FilesListOrder::append_fixed(std::vector<char>& to, std::string_view text, size_t width) {
  const size_t n = std::min(text.size(), width);
  to.insert(to.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  // With width 5, "AB" gets three blanks; a text of 5 or more gets none, as n is then 5.
  to.insert(to.end(), width - n, ' ');
}

void FilesListOrder::add(std::string_view key, std::string_view number) {
  append_fixed(keys_, key, key_width_);
  append_fixed(numbers_, number, number_width_);
}

void FilesListOrder::sort() {
  order_ = xbase::order_by_key(keys_.data(), key_width_, static_cast<uint32_t>(size()));
}

}  // namespace print
