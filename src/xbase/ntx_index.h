// Clipper NTX index files: a B-tree of pages under a header page (their
// bytes are laid out in ntx_format.h). Keys are fixed-width byte strings
// compared as bytes; equal keys stand in ascending record order, so every
// entry (key, record) is unique. Every page but the root holds at least
// half a page of entries. An open index reads the pages it walks, a few at
// a time, never the whole file.
//
// A file is trusted no further than it has been checked. Opening checks
// the header (the half page is always taken from the page maximum, never
// from the header) and the root page; every page is checked on its own
// when it is read (ntx::page_fault); check() walks the whole tree once per
// state of the file (see checked_indexes.h), and this object's own writes
// keep that state trusted. A walk never follows a page it has not checked,
// a change never writes a page with more entries than it holds, and every
// fault found is an IndexError naming the file.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/file_io.h"
#include "xbase/ntx_format.h"

namespace xbase {

// The key of a number: its text in `width` columns with `decimals` places,
// leading blanks as zeros; a negative number is written with ',' for its
// blanks and sign and each digit d as the character 92 - d, so that it
// sorts below every positive one and in numeric order among the negatives.
// False when the number does not fit the width.
bool encode_numeric_key(double value, int width, int decimals, char* out);

class NtxIndex {
 public:
  // Writes a whole index beside `path` and renames it into place. `keys`
  // holds `count` keys of `key_size` bytes, the key of record r at
  // (r - 1) * key_size. Sorts, then writes the pages bottom-up.
  // Error(Database) for a key size outside 1..ntx::kMaxKeySize or an
  // expression longer than ntx::kMaxExpressionLength; OpenError or
  // Error(Other) when the file cannot be written (the old one then stays).
  // The room for the new file is asked for before anything is written. A
  // medium without room for a second index beside the old one gets the new
  // one written over the old file (an index is derived data: one cut short
  // there is damaged, and the next open builds it anew); without room even
  // for that, nothing is written and NoRoomError says how much is missing.
  static void build(const std::filesystem::path& path, std::string_view expression, uint16_t key_size,
                    uint8_t decimals, const char* keys, uint32_t count);
  // The bytes the index build() writes for `count` keys of `key_size`.
  static uint64_t built_size(uint32_t count, uint16_t key_size);

  // OpenError when it cannot be opened, IndexError when its header or root
  // page is not that of an NTX index. Opened read-only when the medium
  // refuses writing; a change then fails with Error(Other).
  explicit NtxIndex(const std::filesystem::path& path);

  // The key expression of the index at `path` as its header names it, or
  // nullopt when there is no readable header: to build a damaged index
  // anew on the key it had.
  static std::optional<std::string> stored_expression(const std::filesystem::path& path);

  // Makes sure the index can serve a table of `record_count` records:
  // the whole tree walked (every page reached once, leaves at one depth,
  // pages at least half full, keys in order, unused pages apart from the
  // tree, the header's half page as the page maximum gives it) and every
  // record 1..record_count listed exactly once. A file in a state this
  // process found sound or wrote itself is not walked again; its entries
  // are counted as then. IndexError naming the file otherwise.
  void check(uint32_t record_count);

  const std::filesystem::path& path() const { return file_.path(); }
  // The file's state as it is now.
  FileIdentity identity() const { return file_.identity(); }
  // The key expression, trailing blanks cut.
  const std::string& expression() const { return header_.expression; }
  uint16_t key_size() const { return header_.key_size; }
  uint8_t decimals() const { return static_cast<uint8_t>(header_.decimals); }

  ~NtxIndex();
  NtxIndex(const NtxIndex&) = delete;
  NtxIndex& operator=(const NtxIndex&) = delete;

  // Both take key_size() bytes at `key` and leave the cursor unpositioned.
  // IndexError naming the file when a page walked is broken or a page
  // would take more entries than it holds, Error(Other) when a write
  // fails; the file is trusted no more after either.
  void insert(const char* key, uint32_t recno);
  bool remove(const char* key, uint32_t recno);  // false when the entry is not there

  // Between these, changed pages and the header stay in memory and are
  // written once each at write_held(), not once per key: for many keys
  // changed in a row. The file is stale meanwhile, so only a change that
  // rebuilds its indexes when it fails (a journalled one) should hold.
  void hold_writes() { holding_ = true; }
  void write_held();

  // The cursor: each returns whether it stands on an entry. IndexError
  // naming the file when a page walked is broken.
  bool first();
  bool last();
  bool next() {
    // Most steps go on within the leaf the cursor stands in: taken here.
    if (!stack_.empty()) {
      Step& at = stack_.back();
      if (const char* bytes = cached(at.page)) {
        const ntx::PageView view(bytes);
        if (at.pos + 1u < view.count() && view.leaf()) {
          take(view.item(++at.pos));
          return true;
        }
      }
    }
    return step_on();
  }
  bool prev();
  // The leftmost entry whose key, cut to the length of `prefix`, is not
  // below `prefix`.
  bool seek(std::string_view prefix);
  // The entry (key, recno), or the first one after it.
  bool seek_exact(const char* key, uint32_t recno);
  // The entry the cursor stands on (as of the last move that found one);
  // the key's bytes stay valid until the next move.
  uint32_t recno() const { return cur_recno_; }
  std::string_view key() const { return {cur_key_.data(), header_.key_size}; }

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

  // The page cache: a page stays in the slot its number (offset / page
  // size) gives modulo the number of slots, so the pages read at once sit
  // side by side, a look-up is one comparison, and nothing is allocated
  // while a walk reads on. A page read ahead of a walk is checked
  // (ntx::page_fault) when it is first used, as it may never be.
  struct Slot {
    uint32_t offset = 0;  // the page it holds; 0 when none
    bool checked = false;
  };
  size_t slot_of(uint32_t offset) const { return (offset / ntx::kPageSize) & slot_mask_; }
  char* slot_bytes(size_t slot) { return slot_pages_.get() + slot * ntx::kPageSize; }
  // The bytes of the page at `offset` when it is cached and checked, else null.
  const char* cached(uint32_t offset) {
    const size_t slot = slot_of(offset);
    return slots_[slot].offset == offset && slots_[slot].checked ? slot_bytes(slot) : nullptr;
  }
  // The page at `offset`, read and checked on first use; a page not yet
  // cached is read with up to `read_ahead` - 1 pages after it. The view
  // holds until the next read of a page not cached or the next change of a
  // page.
  ntx::PageView page(uint32_t offset, uint32_t read_ahead = 1) {
    if (const char* bytes = cached(offset)) return ntx::PageView(bytes);
    return read_page(offset, read_ahead);
  }
  ntx::PageView read_page(uint32_t offset, uint32_t read_ahead);
  // The slot emptied for another page; a page it held with changes not yet
  // written is written first.
  void empty_slot(size_t slot);
  ntx::PageLimits limits() const { return {header_.max_items, header_.key_size, end_}; }
  // Why the tree page at `offset` breaks the rules every page of a sound
  // tree keeps (ntx::page_fault, and at least half full but the root), or
  // nullptr: what a walk checks of each page, and debug builds of each
  // page written.
  const char* tree_page_fault(const char* bytes, uint32_t offset) const;
  void check_depth(size_t depth) const;
  // The whole tree, a level at a time in file order, its record numbers
  // checked against `record_count`. Returns the entries.
  uint32_t walk(uint32_t record_count);
  // Around each change: the first forgets that the file was checked, the
  // second counts the entries and marks the change whole.
  void begin_change();
  void end_change(int entries_added);
  // After the file is written as this object holds it: remembered as
  // checked again when it was checked before and every change was whole.
  void remember_state();
  Node load(uint32_t offset);
  void store(uint32_t offset, const Node& node);
  void insert_entry(const char* key, uint32_t recno);
  bool remove_entry(const char* key, uint32_t recno);
  uint32_t allocate();
  void release(uint32_t offset);
  void write_header();
  void write_held_pages();
  int compare(const char* key_a, uint32_t rec_a, const char* key_b, uint32_t rec_b) const;
  int compare(ntx::Item item, const char* key, uint32_t recno) const;
  uint32_t position(ntx::PageView page, const char* key, uint32_t recno) const;
  // Down from the root towards (key, recno), each branch passed noted in
  // `path`: to the page holding that entry when `to_entry` and it is met
  // on the way, else to the leaf where it belongs.
  Found descend(const char* key, uint32_t recno, bool to_entry, std::vector<Step>& path);
  void descend_first(uint32_t offset);
  void descend_last(uint32_t offset);
  bool climb_forward();
  bool settle();
  // The entry the cursor now stands on.
  void take(ntx::Item item) {
    cur_recno_ = item.recno();
    std::memcpy(cur_key_.data(), item.key(), header_.key_size);  // key_size() bytes since the start
  }
  bool step_on();  // next() from the last entry of a leaf, or from a page not cached
  template <class Before>
  bool lower_bound(Before before);
  void fix_underflow(uint32_t offset, Node node, std::vector<Step>& path);
  static void shift(Node& parent, size_t at, Node& left, Node& right, bool to_left);
  static void merge(Node& parent, size_t at, Node& left, Node& right);

  File file_;
  // The header page as read, with the root and the unused-page list kept
  // current as the tree changes (a half page out of range taken as half
  // of max items, a broken unused list as none).
  ntx::Header header_;
  uint32_t written_root_ = 0, written_unused_ = 0;  // as the header on disk has them
  uint32_t end_ = 0;  // the file's length in whole pages: where a new page goes
  bool unused_broken_ = false;     // the header's unused list pointed outside the file
  bool half_page_stored_ = false;  // the header's half page agreed with its page maximum
  FileIdentity identity_;          // the file as last checked or written
  std::optional<uint32_t> entries_;  // known once checked
  bool checked_ = false;           // check() passed
  bool changed_ = false;           // written since it was checked
  bool intact_ = true;             // no change failed half-way

  std::vector<Slot> slots_;  // a power of two of them
  std::unique_ptr<char[]> slot_pages_;  // ntx::kPageSize bytes for each slot
  uint32_t slot_mask_ = 0;  // slots_.size() - 1
  bool holding_ = false;
  std::set<uint32_t> held_;  // pages changed in their slots but not yet in the file
  std::vector<Step> stack_;  // the cursor: its path from the root, empty when unpositioned
  uint32_t cur_recno_ = 0;
  std::string cur_key_;
};

}  // namespace xbase
