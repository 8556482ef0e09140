/*
 * Turns an index header and its key pages into page-sized byte buffers, reads the header back, and
 * checks a page's offsets, child links and key order. The page geometry is derived once from the
 * key width; encoding a page and checking it both rely on that geometry. No state is kept and no
 * file is touched: callers supply buffers of kPageSize bytes.
 */
#include "xbase/ntx_format.h"

#include <algorithm>
#include <cstring>

namespace xbase::ntx {

// Signature, version, root and unused keep the defaults of Header.
Header header_for(uint16_t key_size, uint8_t decimals, std::string expression) {
  Header header;
  header.item_size = static_cast<uint16_t>(item_size(key_size));
  header.key_size = key_size;
  header.decimals = decimals;
  header.max_items = max_items_for(key_size);
  header.half_page = half_page(header.max_items);
  header.expression = std::move(expression);
  return header;
}

void encode_header(const Header& header, char* page) {
  std::memset(page, 0, kPageSize);
  put16(page + kSignatureAt, header.signature);
  put16(page + kVersionAt, header.version);
  put32(page + kRootAt, header.root);
  put32(page + kUnusedAt, header.unused);
  put16(page + kItemSizeAt, header.item_size);
  put16(page + kKeySizeAt, header.key_size);
  put16(page + kDecimalsAt, header.decimals);
  put16(page + kMaxItemsAt, header.max_items);
  put16(page + kHalfPageAt, header.half_page);
  // Only the first kMaxExpressionLength bytes are stored; after a shorter expression the zeros
  // from the memset mark its end for decode_header.
  std::memcpy(page + kExpressionAt, header.expression.data(),
              std::min(header.expression.size(), kMaxExpressionLength));
  // The unique flag stays 0: equal keys are the rule here.
}

Header decode_header(const char* page) {
  Header header;
  header.signature = get16(page + kSignatureAt);
  header.version = get16(page + kVersionAt);
  header.root = get32(page + kRootAt);
  header.unused = get32(page + kUnusedAt);
  header.item_size = get16(page + kItemSizeAt);
  header.key_size = get16(page + kKeySizeAt);
  header.decimals = get16(page + kDecimalsAt);
  header.max_items = get16(page + kMaxItemsAt);
  header.half_page = get16(page + kHalfPageAt);
  const char* expression = page + kExpressionAt;
  // With no zero byte in the field, find returns its end, so the whole field is taken and nothing
  // beyond it is read.
  header.expression.assign(expression,
                           static_cast<size_t>(std::find(expression, expression + kExpressionSize, '\0') - expression));
  return header;
}

const char* page_fault(const char* page, uint32_t offset, bool root, const PageLimits& limits) {
  const PageView view(page);
  const uint16_t count = view.count();
  if (count > limits.max_items) return "page holds too many keys";
  // A page of `count` keys has count + 1 items, the last carrying just a child. Their offsets are
  // checked first because the tests below read through them.
  for (uint32_t slot = 0; slot <= count; ++slot) {
    const uint16_t at = view.slot_offset(slot);
    if (at < kSlotsAt || at + item_size(limits.key_size) > kPageSize) return "bad item offset";
  }
  // Child 0 means no child, so the first item decides and the others, the last included, must
  // agree.
  const bool leaf = view.item(0).child() == 0;
  for (uint32_t slot = 0; slot <= count; ++slot) {
    const uint32_t child = view.item(slot).child();
    if (leaf != (child == 0)) return "page mixes leaf and branch items";
    if (!leaf && (child % kPageSize != 0 || child >= limits.end || child == offset))
      return "child page outside the file";
  }
  // An empty page is valid only as a root without children: an index with no keys.
  if (count == 0 && !(leaf && root)) return "page without keys";
  for (uint32_t i = 0; i < count; ++i) {
    const Item item = view.item(i);
    if (item.recno() == 0) return "record number 0";
    if (i == 0) continue;
    const Item before = view.item(i - 1);
    // Equal keys must have rising record numbers: records 3, 7 pass, while 7, 3 or 3, 3 are
    // refused.
    const int order = std::memcmp(before.key(), item.key(), limits.key_size);
    if (order > 0 || (order == 0 && before.recno() >= item.recno())) return "keys out of order";
  }
  return nullptr;
}

void encode_page(char* page, uint16_t max_items, uint16_t key_size, size_t count, const uint32_t* children,
                 const uint32_t* recnos, const char* const* keys, uint32_t last_child) {
  std::memset(page, 0, kPageSize);
  const uint32_t size = item_size(key_size);
  const uint32_t first_item = items_at(max_items);
  put16(page + kCountAt, static_cast<uint32_t>(count));
  // Slots beyond `count` are filled too, each with its own item space: at size 18, slot 2 points
  // 36 bytes past the first item.
  for (uint32_t slot = 0; slot <= max_items; ++slot)
    put16(page + kSlotsAt + kSlotSize * slot, first_item + slot * size);
  for (size_t i = 0; i < count; ++i) {
    char* item = page + first_item + i * size;
    // Null `children` makes a leaf, and `last_child` must then be 0 as well, or page_fault reports
    // a mixed page.
    put32(item + kChildAt, children ? children[i] : 0);
    put32(item + kRecnoAt, recnos[i]);
    std::memcpy(item + kKeyAt, keys[i], key_size);
  }
  put32(page + first_item + count * size + kChildAt, last_child);
}

void encode_unused_page(char* page, uint32_t next_unused) {
  std::memset(page, 0, kPageSize);
  put32(page + kNextUnusedAt, next_unused);
}

}  // namespace xbase::ntx
