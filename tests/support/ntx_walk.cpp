/*
 * Reads an NTX index into memory, checks its structure and counts its entries, for tests that need
 * to know an index is well formed. Walk takes the key size and item limit from the header,
 * descends from the root in key order and then follows the chain of unused pages. Both passes mark
 * pages in one shared table, so a page used twice is found, whether in the tree, in the chain or
 * across both. The first broken rule throws std::runtime_error with the offset of the page.
 */
#include "support/ntx_walk.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "xbase/le_bytes.h"
#include "xbase/ntx_format.h"

namespace testing_support {

namespace {

namespace ntx = xbase::ntx;
using xbase::get16;
using xbase::get32;

class Walk {
 public:
  explicit Walk(std::string bytes) : file_(std::move(bytes)) {
    // The header takes the first page and a tree needs at least one more; this also keeps the
    // header reads below inside the buffer.
    if (file_.size() < 2 * ntx::kPageSize) fail(0, "file shorter than two pages");
    key_size_ = get16(at(ntx::kKeySizeAt));
    max_items_ = get16(at(ntx::kMaxItemsAt));
    if (key_size_ == 0 || max_items_ < 2) fail(0, "key size or max items of 0");
    reached_.assign(file_.size() / ntx::kPageSize, false);
  }

  // The tree goes first, so an unused page that is still part of it is reported when the chain
  // reaches it.
  uint32_t entries() {
    const uint32_t root = get32(at(ntx::kRootAt));
    page(root, 0, true);
    for (uint32_t unused = get32(at(ntx::kUnusedAt)), pages = 0; unused != 0; ++pages) {
      if (pages > reached_.size()) fail(unused, "unused pages in a loop");
      check_page(unused, "unused page");
      reached_[unused / ntx::kPageSize] = true;
      unused = get32(at(unused + ntx::kNextUnusedAt));
    }
    return entries_;
  }

 private:
  [[noreturn]] static void fail(uint32_t offset, const std::string& why) {
    throw std::runtime_error("index page at " + std::to_string(offset) + ": " + why);
  }
  const char* at(size_t offset) const { return file_.data() + offset; }

  void check_page(uint32_t offset, const char* what) {
    // Offset 0 is the header and so not allowed. The sum is made in 64 bits, as an offset near 4
    // GB would wrap in 32. Passing this test is what makes the index into reached_ valid.
    if (offset < ntx::kPageSize || offset % ntx::kPageSize != 0 ||
        uint64_t{offset} + ntx::kPageSize > file_.size())
      fail(offset, std::string(what) + " outside the file");
    if (reached_[offset / ntx::kPageSize]) fail(offset, std::string(what) + " reached twice");
  }

  // The item in slot `slot` of the page at `offset`.
  const char* item(uint32_t offset, uint32_t slot) const {
    const uint32_t in_page = get16(at(offset + ntx::kSlotsAt + ntx::kSlotSize * slot));
    if (in_page + ntx::item_size(key_size_) > ntx::kPageSize) fail(offset, "slot outside the page");
    return at(offset + in_page);
  }

  // A page with n entries has n + 1 slots: 3 entries in a branch page stand between 4 children,
  // and the last slot carries only a child.
  void page(uint32_t offset, size_t depth, bool root) {
    if (depth > 40) fail(offset, "tree deeper than 40 levels");
    check_page(offset, "tree page");
    reached_[offset / ntx::kPageSize] = true;
    const uint32_t count = get16(at(offset + ntx::kCountAt));
    if (count > max_items_) fail(offset, "more entries than max items");
    // With a limit of 9 items a page needs at least 4. The root is exempt, since a small index
    // does not fill it.
    if (!root && count < max_items_ / 2u) fail(offset, "less than half full");
    const bool leaf = get32(item(offset, 0) + ntx::kChildAt) == 0;
    if (leaf && leaf_depth_ < 0) leaf_depth_ = static_cast<long>(depth);
    if (leaf && leaf_depth_ != static_cast<long>(depth)) fail(offset, "leaves at different depths");
    for (uint32_t slot = 0; slot <= count; ++slot) {
      const char* it = item(offset, slot);
      const uint32_t child = get32(it + ntx::kChildAt);
      if ((child == 0) != leaf) fail(offset, "leaf and branch items mixed");
      // The child goes before its own entry: all keys below it are smaller, so entry() sees the
      // whole tree in rising order.
      if (!leaf) page(child, depth + 1, false);
      if (slot < count) entry(offset, it);
    }
  }

  // The next entry in key order: above the one before it.
  void entry(uint32_t offset, const char* it) {
    const std::string key(it + ntx::kKeyAt, key_size_);
    const uint32_t recno = get32(it + ntx::kRecnoAt);
    if (recno == 0) fail(offset, "record number 0");
    // Equal keys are allowed if the record number rises: key AB with record 3 may follow AB with
    // 2, but not another AB with 2.
    if (entries_ > 0 && (key < last_key_ || (key == last_key_ && recno <= last_recno_)))
      fail(offset, "entries out of (key, record) order");
    last_key_ = key;
    last_recno_ = recno;
    ++entries_;
  }

  std::string file_;
  uint16_t key_size_ = 0, max_items_ = 0;
  std::vector<bool> reached_;
  long leaf_depth_ = -1;
  uint32_t entries_ = 0;
  std::string last_key_;
  uint32_t last_recno_ = 0;
};

}  // namespace

uint32_t ntx_entries(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Walk(std::move(bytes)).entries();
}

}  // namespace testing_support
