// The order of the Files List: the gathered lines by their whole text,
// byte by byte (in practice by file name), equal lines in the order they
// were gathered. What it holds is the sort key of each line (its FILE
// bytes, fixed width) and the disk number printed beside it, nothing else:
// about 80 bytes a line.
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
  std::string_view key(size_t i) const { return {keys_.data() + order_[i].line * key_width_, key_width_}; }
  std::string_view number(size_t i) const {
    return {numbers_.data() + order_[i].line * number_width_, number_width_};
  }

 private:
  struct Entry {
    uint64_t head;  // the key's first 8 bytes, most significant first: most comparisons end here
    uint32_t line;  // in gathering order
  };
  static void append_fixed(std::vector<char>& to, std::string_view text, size_t width);

  size_t key_width_, number_width_;
  std::vector<char> keys_, numbers_;
  std::vector<Entry> order_;
};

}  // namespace print
