// The order of the Files List: the gathered lines by their whole text,
// byte by byte (in practice by file name), equal lines in the order they
// were gathered. What it holds is the sort key of each line (its FILE
// bytes, fixed width), the disk number printed beside it and the line's
// place in the order, nothing else: about 80 bytes a line. The order is
// the engine's (xbase::order_by_key), as an index on FILE would give it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace print {

class FilesListOrder {
 public:
  FilesListOrder(size_t key_width, size_t number_width) : key_width_(key_width), number_width_(number_width) {}

  void reserve(size_t lines);
  // One gathered line: `key` and `number` are cut or padded with blanks to
  // their widths.
  void add(std::string_view key, std::string_view number);
  // Puts the lines in the list's order; add() no more after it.
  void sort();

  size_t size() const { return numbers_.size() / number_width_; }
  // The i-th line of the list (after sort()).
  std::string_view key(size_t i) const { return {keys_.data() + line_of(i) * key_width_, key_width_}; }
  std::string_view number(size_t i) const { return {numbers_.data() + line_of(i) * number_width_, number_width_}; }
  // The place (from 0) in gathering order of the i-th line of the list.
  size_t gathered(size_t i) const { return line_of(i); }

 private:
  static void append_fixed(std::vector<char>& to, std::string_view text, size_t width);
  // The gathered line (from 0) that stands i-th in the list.
  size_t line_of(size_t i) const { return order_[i] - 1; }

  size_t key_width_, number_width_;
  std::vector<char> keys_, numbers_;
  std::vector<uint32_t> order_;  // the lines' places in gathering order, from 1, in the list's order
};

}  // namespace print
