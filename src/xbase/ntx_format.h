// The bytes of a Clipper NTX index file, named once. Everything that reads
// or writes the header page, a tree page or an unused page goes through
// here; integers are little-endian.
//
// The file is a row of kPageSize pages. The first is the header:
//     offset size
//       0     2   signature: 6 (also read: 3, and 6 with flag bits)
//       2     2   version, counting the writes of the header
//       4     4   root: the offset of the root page
//       8     4   the first unused page, 0 when there is none
//      12     2   item size: key size + 8
//      14     2   key size
//      16     2   decimals of a numeric key
//      18     2   max items: the most entries a page holds
//      20     2   half page: the fewest a page but the root holds
//      22   256   key expression, NUL-terminated
//     278     1   unique flag (0: equal keys allowed)
//     the other bytes 0
// A tree page:
//       0     2   count of entries
//       2   2 * (max items + 1)   slots: the offset in the page of each item
//     then max items + 1 items of item size bytes:
//       0     4   child: the page of entries below this one (0 in a leaf)
//       4     4   record number
//       8   key   key bytes
//   Items 0 .. count - 1 are the entries in order; item `count` holds only
//   the child right of the last entry. Readers follow the slots, never the
//   order items lie in.
// An unused page begins with the offset of the next unused page (0: last).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "xbase/le_bytes.h"

namespace xbase::ntx {

constexpr uint32_t kPageSize = 1024;
constexpr uint16_t kMaxKeySize = 250;     // leaves room for two entries a page
constexpr size_t kMaxExpressionLength = 255;
constexpr uint16_t kSignature = 6;

// Offsets in the header page.
constexpr size_t kSignatureAt = 0;
constexpr size_t kVersionAt = 2;
constexpr size_t kRootAt = 4;
constexpr size_t kUnusedAt = 8;
constexpr size_t kItemSizeAt = 12;
constexpr size_t kKeySizeAt = 14;
constexpr size_t kDecimalsAt = 16;
constexpr size_t kMaxItemsAt = 18;
constexpr size_t kHalfPageAt = 20;
constexpr size_t kExpressionAt = 22;
constexpr size_t kExpressionSize = 256;
constexpr size_t kUniqueAt = 278;
// What a change to the tree rewrites (signature, version, root and
// unused list) lies first, so that one short write keeps it current.
constexpr size_t kTreeFieldsSize = kItemSizeAt;

// Offsets in a tree page, and in one of its items.
constexpr size_t kCountAt = 0;
constexpr size_t kSlotsAt = 2;
constexpr size_t kSlotSize = 2;
constexpr size_t kChildAt = 0;
constexpr size_t kRecnoAt = 4;
constexpr size_t kKeyAt = 8;

// Offsets in an unused page.
constexpr size_t kNextUnusedAt = 0;
constexpr size_t kNextUnusedSize = 4;

// Whether a file with this signature is read as an NTX index.
constexpr bool known_signature(uint16_t signature) { return (signature & 0xF6) == kSignature || signature == 3; }

constexpr uint32_t item_size(uint16_t key_size) { return kKeyAt + key_size; }
// Where the items start: after the count and max items + 1 slots.
constexpr uint32_t items_at(uint16_t max_items) { return kSlotsAt + kSlotSize * (max_items + 1u); }
// Whether max items + 1 slots and items of this key size fit one page.
constexpr bool fits_page(uint16_t max_items, uint16_t key_size) {
  return items_at(max_items) + (max_items + 1u) * item_size(key_size) <= kPageSize;
}
// The most entries a page holds for this key size, as this program
// writes it: as many as fit, made even so that a split gives two exact
// halves. Half of it is the half page, whatever a header says (half_page).
constexpr uint16_t max_items_for(uint16_t key_size) {
  int most = static_cast<int>((kPageSize - kSlotsAt) / (item_size(key_size) + kSlotSize)) - 1;
  return static_cast<uint16_t>(most - most % 2);
}

// The fewest entries a page but the root holds: half of the most, so that
// two pages merged through their separator never hold more than a page.
constexpr uint16_t half_page(uint16_t max_items) { return max_items / 2; }

struct Header {
  uint16_t signature = kSignature;
  uint16_t version = 0;
  uint32_t root = 0;
  uint32_t unused = 0;  // the first unused page
  uint16_t item_size = 0;
  uint16_t key_size = 0;
  uint16_t decimals = 0;
  uint16_t max_items = 0;
  uint16_t half_page = 0;
  std::string expression;  // as stored, up to the NUL
};

// The header of a new index on keys of this size: everything but the
// version, root and unused list, which the caller sets.
Header header_for(uint16_t key_size, uint8_t decimals, std::string expression);

// `page` points at kPageSize bytes. The encoder fills the whole page
// (zeros where nothing is named, the expression cut to
// kMaxExpressionLength, the unique flag 0).
void encode_header(const Header& header, char* page);
Header decode_header(const char* page);

// One item of a tree page, read where it lies.
class Item {
 public:
  explicit Item(const char* bytes) : bytes_(bytes) {}
  uint32_t child() const { return get32(bytes_ + kChildAt); }
  uint32_t recno() const { return get32(bytes_ + kRecnoAt); }
  const char* key() const { return bytes_ + kKeyAt; }

 private:
  const char* bytes_;
};

// A tree page read where it lies (in the index's page cache): walks and
// searches only look, so nothing is copied. The bytes must stay put while
// the view is used, and the page must have passed page_fault().
class PageView {
 public:
  explicit PageView(const char* page) : page_(page) {}
  uint16_t count() const { return get16(page_ + kCountAt); }
  // Items 0 .. count(); item count() holds only the rightmost child.
  Item item(uint32_t slot) const { return Item(page_ + slot_offset(slot)); }
  uint16_t slot_offset(uint32_t slot) const { return get16(page_ + kSlotsAt + kSlotSize * slot); }
  // A leaf has no children: the first and the last child are both 0.
  bool leaf() const { return item(count()).child() == 0 && item(0).child() == 0; }

 private:
  const char* page_;
};

// What every page of one file must keep to, from its header and length.
struct PageLimits {
  uint16_t max_items = 0;
  uint16_t key_size = 0;
  uint32_t end = 0;  // the file's length in whole pages: every child lies below it
};

// Why the tree page at `offset` (the root or not) cannot be used as it
// stands, or nullptr when it can: more entries than a page holds, a slot
// pointing outside the page, leaf and branch items mixed, a child page
// that is not a page of the file or is the page itself, a page without
// entries (a branch, or a leaf that is not the root), record number 0, or
// entries out of (key, record) order. What a page alone cannot show (a
// page reached twice, leaves at different depths, keys outside the range
// the parent gives) is for a walk of the whole tree.
const char* page_fault(const char* page, uint32_t offset, bool root, const PageLimits& limits);

// The one encoder of a tree page: `count` entries, entry i with child
// `children[i]` (all 0 when `children` is null, a leaf), record
// `recnos[i]` and the key_size bytes at `keys[i]`, then `last_child`.
// Slots are written for max_items + 1 items in order; the rest is zeros.
void encode_page(char* page, uint16_t max_items, uint16_t key_size, size_t count, const uint32_t* children,
                 const uint32_t* recnos, const char* const* keys, uint32_t last_child);

// An unused page: the link to the next, the rest zeros. The decoder reads
// the kNextUnusedSize bytes at the page's start.
void encode_unused_page(char* page, uint32_t next_unused);
inline uint32_t decode_next_unused(const char* bytes) { return get32(bytes + kNextUnusedAt); }

}  // namespace xbase::ntx
