// Clipper NTX index files: a B-tree of 1024-byte pages under a header page
// (signature, version, root, unused-page list, item size, key size,
// decimals, max items, half page, key expression, unique flag). Keys are
// fixed-width byte strings compared as bytes; equal keys stand in
// ascending record order, so every entry (key, record) is unique. Every
// page but the root holds at least half a page of entries. An open index
// reads the pages it walks, a few at a time, never the whole file.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xbase/file_io.h"

namespace xbase {

// The key of a number: its text in `width` columns with `decimals` places,
// leading blanks as zeros; a negative number is written with ',' for its
// blanks and sign and each digit d as the character 92 - d, so that it
// sorts below every positive one and in numeric order among the negatives.
// False when the number does not fit the width.
bool encode_numeric_key(double value, int width, int decimals, char* out);

class NtxIndex {
 public:
  static constexpr uint32_t kPageSize = 1024;
  static constexpr uint16_t kMaxKeySize = 250;

  // Writes a whole index beside `path` and renames it into place. `keys`
  // holds `count` keys of `key_size` bytes, the key of record r at
  // (r - 1) * key_size. Sorts, then writes the pages bottom-up.
  static void build(const std::filesystem::path& path, std::string_view expression, uint16_t key_size,
                    uint8_t decimals, const char* keys, uint32_t count);

  // OpenError when it cannot be opened, Error(Database) naming the file
  // when it is not an NTX index.
  explicit NtxIndex(const std::filesystem::path& path);

  const std::filesystem::path& path() const { return file_.path(); }
  const std::string& expression() const { return expression_; }
  uint16_t key_size() const { return key_size_; }
  uint8_t decimals() const { return decimals_; }
  uint16_t max_items() const { return max_items_; }
  uint16_t half_page() const { return half_page_; }

  ~NtxIndex();
  NtxIndex(const NtxIndex&) = delete;
  NtxIndex& operator=(const NtxIndex&) = delete;

  // Both leave the cursor unpositioned.
  void insert(const char* key, uint32_t recno);
  bool remove(const char* key, uint32_t recno);  // false when the entry is not there

  // Between these, changed pages and the header stay in memory and are
  // written once each at write_held(), not once per key: for many keys
  // changed in a row. The file is stale meanwhile, so only a change that
  // rebuilds its indexes when it fails (a journalled one) should hold.
  void hold_writes() { holding_ = true; }
  void write_held();

  // The cursor: each returns whether it stands on an entry.
  bool first();
  bool last();
  bool next();
  bool prev();
  // The leftmost entry whose key, cut to the length of `prefix`, is not
  // below `prefix`.
  bool seek(std::string_view prefix);
  // The entry (key, recno), or the first one after it.
  bool seek_exact(const char* key, uint32_t recno);
  bool valid() const { return !stack_.empty(); }
  // Walks the whole tree and checks it: entries in (key, record) order,
  // leaves all at one depth, every page but the root at least half full.
  // Returns the number of entries; Error(Database) naming the file when
  // the tree is broken.
  uint32_t verify();
  uint32_t recno() const { return cur_recno_; }
  std::string_view key() const { return {cur_key_.data(), key_size_}; }

 private:
  struct Entry {
    uint32_t child = 0;  // page below, left of this entry; 0 in a leaf
    uint32_t recno = 0;
    std::string key;
  };
  struct Node {
    std::vector<Entry> entries;
    uint32_t last_child = 0;  // the page right of the last entry
    bool leaf() const { return last_child == 0; }
    uint32_t& child(size_t i) { return i < entries.size() ? entries[i].child : last_child; }
  };
  struct Step {
    uint32_t page;
    uint32_t pos;  // the entry visited, or the child descended into
  };

  struct Found {
    uint32_t page;
    uint32_t pos;
    bool found;  // the entry itself stands at pos
  };

  const char* page(uint32_t offset);
  void check_depth(size_t depth) const;
  Node load(uint32_t offset);
  void store(uint32_t offset, const Node& node);
  uint32_t allocate();
  void release(uint32_t offset);
  void write_header();
  void write_held_pages();
  int compare(const char* key_a, uint32_t rec_a, const char* key_b, uint32_t rec_b) const;
  uint32_t position(const char* page, const char* key, uint32_t recno) const;
  // Down from the root towards (key, recno), each branch passed noted in
  // `path`: to the page holding that entry when `to_entry` and it is met
  // on the way, else to the leaf where it belongs.
  Found descend(const char* key, uint32_t recno, bool to_entry, std::vector<Step>& path);
  void descend_first(uint32_t offset);
  void descend_last(uint32_t offset);
  bool climb_forward();
  bool settle();
  template <class Before>
  bool lower_bound(Before before);
  void fix_underflow(uint32_t offset, Node node, std::vector<Step>& path);
  static void shift(Node& parent, size_t s, Node& left, Node& right, bool to_left);
  static void merge(Node& parent, size_t s, Node& left, Node& right);
  void verify_page(uint32_t offset, int depth, int& leaf_depth, std::string& last_key, uint32_t& last_recno,
                   uint32_t& count);

  File file_;
  std::string expression_;
  uint16_t signature_ = 6;
  uint16_t version_ = 0;
  uint32_t root_ = 0;
  uint32_t free_ = 0;
  uint32_t written_root_ = 0, written_free_ = 0;  // as the header on disk has them
  uint32_t end_ = 0;
  uint16_t key_size_ = 0;
  uint8_t decimals_ = 0;
  uint16_t max_items_ = 0;
  uint16_t half_page_ = 0;

  std::unordered_map<uint32_t, std::unique_ptr<char[]>> cache_;
  bool holding_ = false;
  std::set<uint32_t> held_;  // pages changed in cache_ but not yet in the file
  uint32_t memo_offset_ = 0;
  const char* memo_page_ = nullptr;  // the page at memo_offset_, in cache_
  std::vector<Step> stack_;
  uint32_t cur_recno_ = 0;
  std::string cur_key_;
};

}  // namespace xbase
