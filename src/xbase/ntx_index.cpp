#include "xbase/ntx_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/files.h"
#include "base/text.h"
#include "xbase/checked_indexes.h"
#include "xbase/errors.h"
#include "xbase/field_codec.h"
#include "xbase/key_order.h"
#include "xbase/progress.h"

namespace xbase {

namespace {

using ntx::kPageSize;
// Pages cached, at most (fewer for a smaller file).
constexpr uint32_t kCachedPages = 4096;
// A walk on to the next leaf reads this many pages from it at once: an
// index built whole lays its leaves out in key order.
constexpr uint32_t kReadOnPages = 16;
// Far deeper than any real tree (each level multiplies the entries by at
// least two): a page that points back up is a broken file, not a loop.
constexpr size_t kMaxDepth = 40;

// Structural refusals in opening, page reading and walking end here, so a caller meets a broken
// index as an IndexError carrying the path.
[[noreturn]] void not_an_index(const std::filesystem::path& path, const char* why) {
  throw IndexError(std::string("Not an NTX index (") + why + "):", path.string());
}

// A walk reads the pages of one level in file order, in runs of at most
// this many bytes, reading through gaps of up to kReadThrough between the
// pages it wants: a built index lies level by level in the file, so the
// whole walk costs about one read of the file.
constexpr uint32_t kWalkRun = 1 << 20;
constexpr uint32_t kReadThrough = 64 << 10;
constexpr uint32_t kNoBound = 0xFFFFFFFF;

}  // namespace

// Turns a number into fixed-width text whose byte order is numeric order. Positive numbers get
// leading zeros; for negatives the digits are mirrored (92 - c), so a larger magnitude sorts
// lower, and the padding becomes ',', which lies below '0'. In width 4, 12 gives "0012", -12 gives
// ",,+*" and -13 gives ",,+)", which sorts before -12. When it returns false, `out` holds no
// usable key.
bool encode_numeric_key(double value, int width, int decimals, char* out) {
  if (!format_number(value, width, decimals, out)) return false;
  // The sign is looked for before the loop because padding stands left of it, and what a space
  // becomes depends on it.
  bool negative = std::memchr(out, '-', static_cast<size_t>(width)) != nullptr;
  for (int i = 0; i < width; ++i) {
    char& c = out[i];
    if (negative) {
      if (c == ' ' || c == '-') c = ',';
      else if (c >= '0' && c <= '9') c = static_cast<char>(92 - c);
    } else if (c == ' ') {
      c = '0';
    }
  }
  return true;
}

// ------------------------------------------------------------------ build

namespace {

// The pages of one level of a built tree that holds `level` entries
// (more than a page takes) on it and those above it: one separator between
// neighbours, the rest spread evenly. Pages are filled to about three
// quarters, so that the next keys inserted (or a key inserted and removed
// again, as a replace does) do not split and merge a page each time; the
// number of pages stays within what keeps every page between half full
// and full.
size_t pages_on_level(size_t level, uint16_t max_items) {
  const size_t fill = max_items - max_items / 4u, half = max_items / 2u;
  const size_t fewest = (level + 1 + max_items) / (max_items + 1u), most = (level + 1) / (half + 1u);
  return std::clamp((level + 1 + fill) / (fill + 1u), fewest, most);
}

}  // namespace

uint64_t NtxIndex::built_size(uint32_t count, uint16_t key_size) {
  const uint16_t max_items = ntx::max_items_for(key_size);
  uint64_t pages = 2;  // the header and the root
  for (size_t level = count; level > max_items;) {
    const size_t on_level = pages_on_level(level, max_items);
    pages += on_level;
    level = on_level - 1;
  }
  return pages * kPageSize;
}

void NtxIndex::build(const std::filesystem::path& path, std::string_view expression, uint16_t key_size,
                     uint8_t decimals, const char* keys, uint32_t count) {
  if (key_size == 0 || key_size > ntx::kMaxKeySize)
    throw Error(ErrorKind::Database, "Invalid key length for", path.string());
  if (expression.size() > ntx::kMaxExpressionLength)
    throw Error(ErrorKind::Database, "Key expression too long for", path.string());
  const uint16_t max_items = ntx::max_items_for(key_size);
  auto key_of = [&](uint32_t recno) { return keys + static_cast<size_t>(recno - 1) * key_size; };

  // The file is written beside the index as its pages fill, a batch of
  // pages at a time, and renamed into place when whole; a build that fails
  // removes it again. The room it takes is asked for first. A medium
  // without room for a second index gets it written over the old one
  // (derived data: a build cut short there leaves a damaged index, which
  // the next open builds anew); without room even for that, nothing is
  // written and NoRoomError says how much is missing.
  const uint64_t size = built_size(count, key_size);
  struct Target {
    File file;
    bool over_itself = false;
    uint64_t size_before = 0;  // of the old index, when written over it
    bool committed = false;
    ~Target() {
      // Renamed, removed by commit_beside, or the old index written over,
      // whose damage the next open finds and builds anew.
      if (committed || !file.is_open() || over_itself) return;
      std::filesystem::path written = file.path();
      file.close();
      std::error_code ec;
      std::filesystem::remove(written, ec);
    }
  } target{File::create_beside(path)};
  try {
    target.file.reserve(size);
  } catch (const NoRoomError&) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw;
    const std::filesystem::path written = target.file.path();
    target.file.close();
    std::filesystem::remove(written, ec);
    target.file = File::open(path, true);
    if (!target.file.writable()) throw;
    target.over_itself = true;
    target.size_before = target.file.size();
    try {
      target.file.reserve(size);
    } catch (const NoRoomError&) {
      target.file.truncate(target.size_before);  // gives back what was taken of the room
      target.committed = true;                   // the old index is as it was
      throw;
    }
  }
  constexpr size_t kBatchPages = 64;
  std::vector<char> batch;  // pages not yet written, the first at batch_at
  batch.reserve(kBatchPages * kPageSize);
  uint64_t batch_at = kPageSize;  // page 0 is the header, written last
  auto flush = [&] {
    target.file.write_at(batch_at, batch.data(), batch.size());
    batch_at += batch.size();
    batch.clear();
  };

  // One level of the tree at a time, from the leaves up: the records of
  // its entries in order and, above the leaves, the pages below them.
  std::vector<uint32_t> entries = order_by_key(keys, key_size, count);
  std::vector<uint32_t> children;  // entries.size() + 1 of them above the leaves
  std::vector<const char*> key_ptrs;
  uint32_t root = 0;

  auto emit = [&](const uint32_t* recnos, size_t on_page, const uint32_t* child_pages) {
    progress();
    key_ptrs.resize(on_page);
    for (size_t i = 0; i < on_page; ++i) key_ptrs[i] = key_of(recnos[i]);
    if (batch.size() == kBatchPages * kPageSize) flush();
    const uint64_t offset = batch_at + batch.size();
    if (offset > UINT32_MAX - kPageSize) throw Error(ErrorKind::Database, "Index too large:", path.string());
    batch.resize(batch.size() + kPageSize);
    ntx::encode_page(batch.data() + batch.size() - kPageSize, max_items, key_size, on_page, child_pages, recnos,
                     key_ptrs.data(), child_pages ? child_pages[on_page] : 0);
    return static_cast<uint32_t>(offset);
  };
  for (;;) {
    const size_t level = entries.size();
    const uint32_t* child_pages = children.empty() ? nullptr : children.data();
    if (level <= max_items) {
      root = emit(entries.data(), level, child_pages);
      break;
    }
    const size_t page_count = pages_on_level(level, max_items);
    const size_t in_pages = level - (page_count - 1);
    const size_t per_page = in_pages / page_count, one_more = in_pages % page_count;
    std::vector<uint32_t> separators, separator_children;
    separators.reserve(page_count - 1);
    separator_children.reserve(page_count);
    size_t next_entry = 0, next_child = 0;
    for (size_t j = 0; j < page_count; ++j) {
      const size_t on_page = per_page + (j < one_more ? 1 : 0);
      separator_children.push_back(
          emit(entries.data() + next_entry, on_page, child_pages ? child_pages + next_child : nullptr));
      next_entry += on_page;
      next_child += on_page + 1;
      if (j + 1 < page_count) separators.push_back(entries[next_entry++]);
    }
    entries.swap(separators);
    children.swap(separator_children);
  }

  flush();
  ntx::Header header = ntx::header_for(key_size, decimals, std::string(expression));
  header.version = 1;
  header.root = root;
  std::vector<char> header_page(kPageSize);
  ntx::encode_header(header, header_page.data());
  target.file.write_at(0, header_page.data(), kPageSize);
  if (target.over_itself) {
    target.file.truncate(size);
    target.file.sync();
    target.file.close();
  } else {
    commit_beside(target.file, path);
  }
  target.committed = true;
  // Written whole from the keys of records 1..count: sound as it stands.
  CheckedIndexes::remember(path, identity_of(path), count);
}

// ------------------------------------------------------------------- open

NtxIndex::NtxIndex(const std::filesystem::path& path) : file_(File::open(path, true)) {
  char header_page[kPageSize];
  identity_ = file_.identity();
  const uint64_t size = identity_.size;
  // The smallest index is a header and one tree page, since even an empty tree has a root.
  if (size < 2 * kPageSize || file_.read_at(0, header_page, kPageSize) != kPageSize) not_an_index(path, "too short");
  if (size / kPageSize * kPageSize > 0xFFFFF000u) not_an_index(path, "too long");
  header_ = ntx::decode_header(header_page);
  if (!ntx::known_signature(header_.signature)) not_an_index(path, "bad signature");
  if (header_.key_size == 0 || header_.key_size > ntx::kMaxKeySize ||
      header_.item_size != ntx::item_size(header_.key_size))
    not_an_index(path, "bad key size");
  // At least two entries a page are needed for a split to leave something on both sides of the
  // median; the fit keeps encode_page() inside its page.
  if (header_.max_items < 2 || !ntx::fits_page(header_.max_items, header_.key_size))
    not_an_index(path, "bad page layout");
  // Never the header's: a half page above half the maximum lets a merge
  // build a page of more entries than fit.
  const uint16_t stored_half = header_.half_page;
  header_.half_page = ntx::half_page(header_.max_items);
  // Remembers whether the stored value was half the maximum, rounded down or up: for 7 items, 3 or
  // 4. Opening accepts another value, but check() refuses the index.
  half_page_stored_ = stored_half == header_.half_page || stored_half == (header_.max_items + 1) / 2;
  // Bytes after the last whole page are ignored; end_ is the limit that page offsets are tested
  // against and the place where the file grows.
  end_ = static_cast<uint32_t>(size / kPageSize * kPageSize);
  if (header_.root < kPageSize || header_.root % kPageSize != 0 || header_.root >= end_)
    not_an_index(path, "bad root page");
  // A bad list head does not stop the index from being read. The list is taken as empty, so new
  // pages come from the end of the file, and check() refuses the index through unused_broken_.
  if (header_.unused % kPageSize != 0 || header_.unused >= end_) {
    unused_broken_ = true;
    header_.unused = 0;
  }
  header_.expression = std::string(base::trim_right(header_.expression));
  written_root_ = header_.root;
  written_unused_ = header_.unused;
  cur_key_.assign(header_.key_size, ' ');
  // Both bounds are powers of two, as is bit_ceil's result, so slots - 1 works as a mask. A file
  // of 100 pages gets 128 slots and the mask 127.
  const uint32_t slots = std::clamp<uint32_t>(std::bit_ceil(end_ / kPageSize), 16, kCachedPages);
  slots_.resize(slots);
  slot_pages_ = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(slots) * kPageSize);
  slot_mask_ = slots - 1;
  page(header_.root);
}

// Looks at the header alone, so an expression returned here does not mean the index would open:
// sizes, root and pages are not tested. A short file, an unknown signature or an Error from the
// file gives nullopt.
std::optional<std::string> NtxIndex::stored_expression(const std::filesystem::path& path) {
  try {
    File file = File::open(path, false);
    char header_page[kPageSize];
    if (file.read_at(0, header_page, kPageSize) != kPageSize) return std::nullopt;
    ntx::Header header = ntx::decode_header(header_page);
    if (!ntx::known_signature(header.signature)) return std::nullopt;
    return std::string(base::trim(header.expression));
  } catch (const Error&) {
    return std::nullopt;
  }
}

// An exception must not leave a destructor, so failures of these last writes are swallowed.
NtxIndex::~NtxIndex() {
  try {
    write_held();
  } catch (...) {
    // Left stale: the change that held the writes rebuilds the index.
  }
}

// ------------------------------------------------------------------ pages

void NtxIndex::write_held() {
  // Cleared first, because write_header() and remember_state() return at once while holding_ is
  // set. The pages go before the header so that the root it names is already in the file.
  holding_ = false;
  write_held_pages();
  write_header();
  remember_state();
}

void NtxIndex::begin_change() {
  if (!changed_) {
    CheckedIndexes::forget(path());
    changed_ = true;
  }
  intact_ = false;
}

// Reached only when the change did not throw. Adding -1 relies on unsigned wrap-around: 10 +
// 4294967295 is 9 in 32 bits. With no count known yet, there is nothing to adjust.
void NtxIndex::end_change(int entries_added) {
  intact_ = true;
  if (entries_) *entries_ += static_cast<uint32_t>(entries_added);
}

void NtxIndex::remember_state() {
  if (holding_ || !checked_ || !changed_ || !intact_ || !entries_) return;
  identity_ = file_.identity();
  CheckedIndexes::remember(path(), identity_, *entries_);
  changed_ = false;
}

void NtxIndex::write_held_pages() {
  // A held page never leaves its slot unwritten (empty_slot).
  for (uint32_t offset : held_) file_.write_at(offset, slot_bytes(slot_of(offset)), kPageSize);
  // Cleared after the loop, so if a write throws the pages are still listed as held.
  held_.clear();
}

const char* NtxIndex::tree_page_fault(const char* bytes, uint32_t offset) const {
  const bool root = offset == header_.root;
  if (const char* fault = ntx::page_fault(bytes, offset, root, limits())) return fault;
  if (!root && ntx::PageView(bytes).count() < header_.half_page) return "page less than half full";
  return nullptr;
}

// Callers pass the length of their path so far, which turns an endless descent through looping
// pages into an error.
void NtxIndex::check_depth(size_t depth) const {
  if (depth > kMaxDepth) not_an_index(path(), "pages form a loop");
}

// Must be called before a slot's bytes are overwritten by another page. If the page there is held,
// the slot has its only current copy, so it is written to the file first.
void NtxIndex::empty_slot(size_t slot) {
  const uint32_t held = slots_[slot].offset;
  if (!held_.empty() && held_.erase(held) != 0) file_.write_at(held, slot_bytes(slot), kPageSize);
  slots_[slot] = Slot{};
}

// Returns a view into the slot of `offset`, reading it and up to read_ahead - 1 pages after it on
// a miss. The view lasts only until the slot is given to another page, so take what is needed from
// it before asking for a further page.
ntx::PageView NtxIndex::read_page(uint32_t offset, uint32_t read_ahead) {
  const size_t at = slot_of(offset);
  if (slots_[at].offset != offset) {
    if (offset < kPageSize || offset % kPageSize != 0 || offset >= end_)
      not_an_index(path(), "page outside the file");
    // The pages after it are read into the slots after its own: up to a
    // page already cached (it may hold changes not yet written) and up to
    // the last slot, so that they are read straight into place.
    uint32_t count = std::clamp<uint32_t>((end_ - offset) / kPageSize, 1, read_ahead);
    // With 16 slots and `at` 10, at most 6 pages are read, whatever read_ahead allows. Lowering
    // `count` in the loop below also ends that loop.
    count = std::min<uint32_t>(count, static_cast<uint32_t>(slots_.size() - at));
    for (uint32_t i = 1; i < count; ++i)
      if (slots_[at + i].offset == offset + i * kPageSize) count = i;
    // Slots are emptied before the read: held pages in them get written, and if the read fails no
    // slot claims bytes it does not have.
    for (uint32_t i = 0; i < count; ++i) empty_slot(at + i);
    const size_t whole = file_.read_at(offset, slot_bytes(at), static_cast<size_t>(count) * kPageSize) / kPageSize;
    if (whole == 0) not_an_index(path(), "page cut short");
    // Only pages read whole get an offset; after a short read the remaining slots stay empty.
    for (size_t i = 0; i < whole; ++i) slots_[at + i].offset = offset + static_cast<uint32_t>(i * kPageSize);
  }
  // Pages read ahead are tested when first asked for, so a fault in a neighbour does not fail a
  // search that never reaches it.
  if (!slots_[at].checked) {
    if (const char* fault = ntx::page_fault(slot_bytes(at), offset, offset == header_.root, limits()))
      not_an_index(path(), fault);
    slots_[at].checked = true;
  }
  return ntx::PageView(slot_bytes(at));
}

// Copies the page out of the cache, so the Node stays good while other pages are loaded or stored
// over the slot.
NtxIndex::Node NtxIndex::load(uint32_t offset) {
  const ntx::PageView view = page(offset);
  Node node;
  const uint16_t count = view.count();
  node.entries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const ntx::Item item = view.item(i);
    node.entries[i].child = item.child();
    node.entries[i].recno = item.recno();
    node.entries[i].key.assign(item.key(), header_.key_size);
  }
  node.last_child = view.item(count).child();
  return node;
}

void NtxIndex::store(uint32_t offset, const Node& node) {
  const size_t count = node.entries.size();
  if (count > header_.max_items) not_an_index(path(), "a page would hold more keys than fit");
  std::vector<uint32_t> children(count), recnos(count);
  std::vector<const char*> keys(count);
  for (size_t i = 0; i < count; ++i) {
    children[i] = node.entries[i].child;
    recnos[i] = node.entries[i].recno;
    keys[i] = node.entries[i].key.data();
  }
  const size_t slot = slot_of(offset);
  if (slots_[slot].offset != offset) empty_slot(slot);
  ntx::encode_page(slot_bytes(slot), header_.max_items, header_.key_size, count, children.data(), recnos.data(),
                   keys.data(), node.last_child);
  slots_[slot] = Slot{offset, true};
#ifndef NDEBUG
  // Debug and sanitizer builds check every page a change writes by the
  // rules the open check walks the tree with: what a change breaks is
  // told where it breaks it, not at some later open.
  if (const char* fault = tree_page_fault(slot_bytes(slot), offset)) not_an_index(path(), fault);
#endif
  if (holding_) held_.insert(offset);
  else file_.write_at(offset, slot_bytes(slot), kPageSize);
}

// Takes the first unused page, or else grows the file by one. The header keeps the new list head
// in memory until write_header() is called at the end of the change.
uint32_t NtxIndex::allocate() {
  if (header_.unused != 0) {
    const uint32_t offset = header_.unused;
    char link[ntx::kNextUnusedSize];
    file_.read_at(offset + ntx::kNextUnusedAt, link, sizeof link);
    header_.unused = ntx::decode_next_unused(link);
    // A link that names no page of the file ends the list, and later calls take pages from the end
    // of the file.
    if (header_.unused % kPageSize != 0 || header_.unused >= end_) header_.unused = 0;
    return offset;
  }
  const uint32_t offset = end_;
  end_ += kPageSize;
  return offset;
}

void NtxIndex::release(uint32_t offset) {
  auto bytes = std::make_unique<char[]>(kPageSize);
  ntx::encode_unused_page(bytes.get(), header_.unused);
  // Written at once: allocate() reads the list back from the file.
  file_.write_at(offset, bytes.get(), kPageSize);
  // The cached copy still shows a tree page. It is dropped without being written, and the page
  // leaves held_, since a later write of it would overwrite the link just stored.
  if (slots_[slot_of(offset)].offset == offset) slots_[slot_of(offset)] = Slot{};
  held_.erase(offset);
  header_.unused = offset;
}

// Only the root and the unused-page list change in the header; a change
// that leaves both alone needs no write there.
void NtxIndex::write_header() {
  if (holding_ || (header_.root == written_root_ && header_.unused == written_unused_)) return;
  written_root_ = header_.root;
  written_unused_ = header_.unused;
  ++header_.version;
  char header_page[kPageSize];
  ntx::encode_header(header_, header_page);
  file_.write_at(0, header_page, ntx::kTreeFieldsSize);
}

// The record number breaks ties between equal keys, so entries with the same key have a fixed
// order and one of them can be found exactly.
int NtxIndex::compare(const char* key_a, uint32_t rec_a, const char* key_b, uint32_t rec_b) const {
  int c = std::memcmp(key_a, key_b, header_.key_size);
  if (c != 0) return c;
  return rec_a < rec_b ? -1 : rec_a > rec_b ? 1 : 0;
}

int NtxIndex::compare(ntx::Item item, const char* key, uint32_t recno) const {
  return compare(item.key(), item.recno(), key, recno);
}

// ------------------------------------------------------------ maintenance

// The first entry of the page not before (key, recno).
uint32_t NtxIndex::position(ntx::PageView view, const char* key, uint32_t recno) const {
  // With entries 10, 20, 30 and target 25, mid 1 moves lo to 2, mid 2 moves hi to 2, and the
  // answer is 2: child 2 is the one holding what lies between 20 and 30. If all entries come
  // before the target the answer is count, whose item holds the last child.
  uint32_t lo = 0, hi = view.count();
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    if (compare(view.item(mid), key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Finds where (key, recno) is or belongs. `path` gets the branches passed, each with the child
// taken, but not the page returned. With `to_entry` the search stops at a match in a branch, as
// removal needs; insertion goes on to a leaf. The cursor is cleared because the change to come may
// move entries, so it must be placed anew.
NtxIndex::Found NtxIndex::descend(const char* key, uint32_t recno, bool to_entry, std::vector<Step>& path) {
  stack_.clear();
  uint32_t offset = header_.root;
  for (;;) {
    const ntx::PageView view = page(offset);
    const uint32_t pos = position(view, key, recno);
    const bool found = pos < view.count() && compare(view.item(pos), key, recno) == 0;
    if ((to_entry && found) || view.leaf()) return {offset, pos, found};
    path.push_back({offset, pos});
    check_depth(path.size());
    offset = view.item(pos).child();
  }
}

void NtxIndex::insert(const char* key, uint32_t recno) {
  // Record number 0 is a fault to page_fault(), so storing it would make the page unreadable.
  if (recno == 0) throw Error(ErrorKind::Database, "Record number 0 in", path().string());
  begin_change();
  insert_entry(key, recno);
  end_change(1);
}

// False means the pair was not in the index and the tree is as it was.
bool NtxIndex::remove(const char* key, uint32_t recno) {
  begin_change();
  const bool removed = remove_entry(key, recno);
  end_change(removed ? -1 : 0);
  return removed;
}

void NtxIndex::insert_entry(const char* key, uint32_t recno) {
  std::vector<Step> path;
  const Found at = descend(key, recno, false, path);
  uint32_t offset = at.page;
  Node node = load(offset);
  node.entries.insert(node.entries.begin() + at.pos, Entry{0, recno, std::string(key, header_.key_size)});
  // A full page splits around its middle entry: with a maximum of 50, the 51 entries become 25, a
  // median and 25. The median moves up into the parent, which may overflow in turn, so the loop
  // can climb to the root.
  while (node.entries.size() > header_.max_items) {
    const size_t mid = node.entries.size() / 2;
    Node right;
    right.entries.assign(std::make_move_iterator(node.entries.begin() + static_cast<long>(mid) + 1),
                         std::make_move_iterator(node.entries.end()));
    right.last_child = node.last_child;
    Entry median = std::move(node.entries[mid]);
    node.entries.resize(mid);
    // The median's child holds entries below the median, so it becomes the last child of the left
    // half; the median itself then points at the left page.
    node.last_child = median.child;
    uint32_t right_page = allocate();
    store(offset, node);
    store(right_page, right);
    median.child = offset;
    if (path.empty()) {
      Node top;
      top.entries.push_back(std::move(median));
      top.last_child = right_page;
      // The old root keeps its page as the left half and a new page becomes the root, one level
      // higher. The new root is stored before the header that names it.
      header_.root = allocate();
      store(header_.root, top);
      write_header();
      return;
    }
    Step up = path.back();
    path.pop_back();
    Node parent = load(up.page);
    parent.entries.insert(parent.entries.begin() + up.pos, std::move(median));
    // The parent's old item for this page moved to up.pos + 1 when the median went in and still
    // names the left page. It must now name the right half.
    parent.child(up.pos + 1) = right_page;
    offset = up.page;
    node = std::move(parent);
  }
  store(offset, node);
  write_header();
}

bool NtxIndex::remove_entry(const char* key, uint32_t recno) {
  std::vector<Step> path;
  const Found at = descend(key, recno, true, path);
  if (!at.found) return false;
  const uint32_t offset = at.page, pos = at.pos;
  Node node = load(offset);
  if (!node.leaf()) {
    // Take the entry's place with its predecessor, the last entry of the
    // rightmost leaf of its left subtree, and mend that leaf instead.
    uint32_t branch_page = offset;
    // The path must lead to the leaf that loses an entry, so it takes in this branch, going left
    // at `pos`, and then the last child of each branch below.
    path.push_back({offset, static_cast<uint32_t>(pos)});
    uint32_t leaf_page = node.child(pos);
    Node leaf = load(leaf_page);
    while (!leaf.leaf()) {
      path.push_back({leaf_page, static_cast<uint32_t>(leaf.entries.size())});
      check_depth(path.size());
      leaf_page = leaf.last_child;
      leaf = load(leaf_page);
    }
    // There is a last entry to take: a leaf other than the root without entries is refused by
    // page_fault().
    Entry predecessor = std::move(leaf.entries.back());
    leaf.entries.pop_back();
    // The child stays as it is, since the predecessor is the largest entry of that subtree and
    // still bounds it from above.
    node.entries[pos].recno = predecessor.recno;
    node.entries[pos].key = std::move(predecessor.key);
    // Stored before the repair, because fix_underflow() loads the parents afresh and may alter
    // this very page.
    store(branch_page, node);
    fix_underflow(leaf_page, std::move(leaf), path);
  } else {
    node.entries.erase(node.entries.begin() + static_cast<long>(pos));
    fix_underflow(offset, std::move(node), path);
  }
  write_header();
  return true;
}

// Moves one entry through separator `at` of `parent`: from `right` to
// `left` when `to_left`, else the other way.
void NtxIndex::shift(Node& parent, size_t at, Node& left, Node& right, bool to_left) {
  // To the left, [10] 20 [30 40 50] becomes [10 20] 30 [40 50]; to the right, [10 20 30] 40 [50]
  // becomes [10 20] 30 [40 50]. The entry between the pages always passes through the parent, so
  // order holds, and the child beside the moved entry changes pages with it. The separator's own
  // child, the left page, does not change.
  Entry& separator = parent.entries[at];
  if (to_left) {
    left.entries.push_back(Entry{left.last_child, separator.recno, std::move(separator.key)});
    Entry& first = right.entries.front();
    left.last_child = first.child;
    separator.recno = first.recno;
    separator.key = std::move(first.key);
    right.entries.erase(right.entries.begin());
  } else {
    right.entries.insert(right.entries.begin(), Entry{left.last_child, separator.recno, std::move(separator.key)});
    Entry& last = left.entries.back();
    left.last_child = last.child;
    separator.recno = last.recno;
    separator.key = std::move(last.key);
    left.entries.pop_back();
  }
}

// Joins the children on both sides of separator `at` into `left`.
void NtxIndex::merge(Node& parent, size_t at, Node& left, Node& right) {
  Entry& separator = parent.entries[at];
  // The separator comes down between the two halves and takes over left's last child. With a half
  // page of 25, a page of 24, the separator and a neighbour of 25 make 50, which just fits.
  left.entries.push_back(Entry{left.last_child, separator.recno, std::move(separator.key)});
  for (Entry& e : right.entries) left.entries.push_back(std::move(e));
  left.last_child = right.last_child;
  // The item after the separator named the right page. It must name the left one before the
  // separator is erased, or the joined page would be lost from the tree. The caller releases the
  // right page.
  parent.child(at + 1) = separator.child;
  parent.entries.erase(parent.entries.begin() + static_cast<long>(at));
}

// Stores `node` at `offset` after it lost an entry. A page below half borrows from a neighbour
// that can spare an entry, the left one first, or else is merged with one. A loan ends the work,
// as the parent keeps its count; a merge takes an entry from the parent, so the loop goes on
// there. The root may hold fewer than half.
void NtxIndex::fix_underflow(uint32_t offset, Node node, std::vector<Step>& path) {
  while (!path.empty() && node.entries.size() < header_.half_page) {
    Step up = path.back();
    path.pop_back();
    Node parent = load(up.page);
    const size_t child_pos = up.pos;
    const bool has_right = child_pos < parent.entries.size();
    uint32_t right_page = has_right ? parent.child(child_pos + 1) : 0;
    Node right;
    if (has_right) right = load(right_page);
    if (child_pos > 0) {
      uint32_t left_page = parent.child(child_pos - 1);
      Node left = load(left_page);
      if (left.entries.size() > header_.half_page) {
        shift(parent, child_pos - 1, left, node, false);
        store(left_page, left);
        store(offset, node);
        store(up.page, parent);
        return;
      }
      if (!has_right || right.entries.size() <= header_.half_page) {
        merge(parent, child_pos - 1, left, node);
        store(left_page, left);
        release(offset);
        // The parent, now one entry short, is not stored here: it becomes the node of the next
        // round, which stores, merges or drops it.
        offset = up.page;
        node = std::move(parent);
        continue;
      }
    }
    // Reached with a right neighbour at hand: the first child has one because a branch holds at
    // least one entry, and any other child without one was merged to the left above.
    if (right.entries.size() > header_.half_page) {
      shift(parent, child_pos, node, right, true);
      store(right_page, right);
      store(offset, node);
      store(up.page, parent);
      return;
    }
    merge(parent, child_pos, node, right);
    store(offset, node);
    release(right_page);
    offset = up.page;
    node = std::move(parent);
  }
  // An empty leaf as root is kept, being the tree without entries; only an empty branch is
  // replaced by its child, which makes the tree one level lower.
  if (path.empty() && node.entries.empty() && !node.leaf()) {
    // The root lost its last entry: its only child becomes the root.
    uint32_t child = node.last_child;
    release(offset);
    header_.root = child;
    return;
  }
  store(offset, node);
}

// ----------------------------------------------------------------- cursor

bool NtxIndex::settle() {
  if (stack_.empty()) return false;
  const Step& at = stack_.back();
  take(page(at.page).item(at.pos));
  return true;
}

// In a branch step, `pos` is the child gone into, and also the entry that follows that child in
// order. climb_forward() and prev() depend on this double meaning.
void NtxIndex::descend_first(uint32_t offset) {
  for (;;) {
    const ntx::PageView view = page(offset, kReadOnPages);
    stack_.push_back({offset, 0});
    check_depth(stack_.size());
    if (view.leaf()) break;
    offset = view.item(0).child();
  }
  // Only a root can be an empty leaf, so climbing empties the stack and the cursor has no entry.
  if (page(stack_.back().page).count() == 0) climb_forward();
}

void NtxIndex::descend_last(uint32_t offset) {
  for (;;) {
    const ntx::PageView view = page(offset);
    const uint16_t count = view.count();
    if (view.leaf()) {
      if (count == 0) {
        stack_.clear();
        return;
      }
      stack_.push_back({offset, count - 1u});
      return;
    }
    // `count` stands for the last child here, so climb_forward() finds no entry left in this
    // branch and goes further up.
    stack_.push_back({offset, count});
    check_depth(stack_.size());
    offset = view.item(count).child();
  }
}

// From the end of a leaf: up to the first ancestor with an entry left.
bool NtxIndex::climb_forward() {
  // The finished leaf is dropped first. An ancestor's `pos` already names the entry after the
  // subtree just left, so it is tested without being raised.
  stack_.pop_back();
  while (!stack_.empty()) {
    const Step& at = stack_.back();
    if (at.pos < page(at.page).count()) return true;
    stack_.pop_back();
  }
  return false;
}

bool NtxIndex::first() {
  stack_.clear();
  descend_first(header_.root);
  return settle();
}

bool NtxIndex::last() {
  stack_.clear();
  descend_last(header_.root);
  return settle();
}

bool NtxIndex::step_on() {
  if (stack_.empty()) return false;
  Step& at = stack_.back();
  const ntx::PageView view = page(at.page);
  // On a branch entry the next one in order is the first of the subtree to its right. The child's
  // offset is read before the call; `view` and `at` are not used after it, as loading pages and
  // growing the stack can invalidate them.
  if (!view.leaf()) {
    ++at.pos;
    descend_first(view.item(at.pos).child());
    return settle();
  }
  if (++at.pos < view.count()) return settle();
  climb_forward();
  return settle();
}

bool NtxIndex::prev() {
  if (stack_.empty()) return false;
  Step& at = stack_.back();
  const ntx::PageView view = page(at.page);
  if (!view.leaf()) {
    // The entry before a branch entry is the last one of the child on its left, which has the same
    // index, so `pos` stays.
    descend_last(view.item(at.pos).child());
    return settle();
  }
  if (at.pos > 0) {
    --at.pos;
    return settle();
  }
  stack_.pop_back();
  while (!stack_.empty()) {
    Step& up = stack_.back();
    // The child just left is number `pos`, and the entry before it is pos - 1. At 0 that entry
    // must be sought higher up.
    if (up.pos > 0) {
      --up.pos;
      return settle();
    }
    stack_.pop_back();
  }
  return false;
}

template <class Before>
bool NtxIndex::lower_bound(Before before) {
  stack_.clear();
  uint32_t offset = header_.root;
  for (;;) {
    const ntx::PageView view = page(offset);
    const uint16_t count = view.count();
    // Binary search for the first entry not before the target.
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
      uint32_t mid = (lo + hi) / 2;
      if (before(view.item(mid))) lo = mid + 1;
      else hi = mid;
    }
    // The descent goes on even when entry `lo` satisfies the search, because an earlier one may
    // lie in the child on its left. With root [30] over leaves [10 20] and [40], a search for 25
    // runs off the first leaf and climbs back to 30.
    stack_.push_back({offset, lo});
    check_depth(stack_.size());
    if (view.leaf()) {
      if (lo == count) climb_forward();
      return settle();
    }
    offset = view.item(lo).child();
  }
}

// Compares only as many bytes as the prefix has, cut to the key size, so it stops at the first key
// that begins with the prefix or sorts after it. True means an entry was reached, not that it
// matches.
bool NtxIndex::seek(std::string_view prefix) {
  const size_t compared = std::min<size_t>(prefix.size(), header_.key_size);
  return lower_bound([&](ntx::Item item) { return std::memcmp(item.key(), prefix.data(), compared) < 0; });
}

// Like seek(), returns true for the next entry in order when the pair itself is absent.
bool NtxIndex::seek_exact(const char* key, uint32_t recno) {
  return lower_bound([&](ntx::Item item) { return compare(item, key, recno) < 0; });
}

// ----------------------------------------------------------------- checks

void NtxIndex::check(uint32_t record_count) {
  if (!checked_) {
    if (!half_page_stored_) not_an_index(path(), "half page does not fit the page size");
    if (unused_broken_) not_an_index(path(), "unused page outside the file");
    if (!changed_) entries_ = CheckedIndexes::entries(path(), identity_);
    if (!entries_ || changed_) {
      entries_ = walk(record_count);
      if (!changed_) CheckedIndexes::remember(path(), identity_, *entries_);
    }
    checked_ = true;
  }
  if (*entries_ != record_count)
    throw IndexError("Index holds " + std::to_string(*entries_) + " entries for " + std::to_string(record_count) +
                         " records:",
                     path().string());
}

uint32_t NtxIndex::walk(uint32_t record_count) {
  stack_.clear();
  const uint32_t key_size = header_.key_size;
  std::vector<bool> reached(end_ / kPageSize);
  std::vector<bool> listed(static_cast<size_t>(record_count) + 1);
  // A page of the level being walked, and the entries of its parent that
  // bound its keys (indexes into `bounds`, kNoBound at either end).
  struct Pending {
    uint32_t offset, lower, upper;
  };
  std::string bound_keys, next_keys;
  std::vector<uint32_t> bound_recnos, next_recnos;
  auto add_bound = [&](const char* key, uint32_t recno) {
    next_keys.append(key, key_size);
    next_recnos.push_back(recno);
    return static_cast<uint32_t>(next_recnos.size() - 1);
  };
  auto carry_bound = [&](uint32_t bound) {
    return bound == kNoBound ? kNoBound : add_bound(bound_keys.data() + static_cast<size_t>(bound) * key_size,
                                                    bound_recnos[bound]);
  };
  auto below_bound = [&](ntx::Item item, uint32_t bound) {
    return bound == kNoBound ||
           compare(item.key(), item.recno(), bound_keys.data() + static_cast<size_t>(bound) * key_size,
                   bound_recnos[bound]) < 0;
  };
  auto above_bound = [&](ntx::Item item, uint32_t bound) {
    return bound == kNoBound ||
           compare(item.key(), item.recno(), bound_keys.data() + static_cast<size_t>(bound) * key_size,
                   bound_recnos[bound]) > 0;
  };

  std::vector<Pending> level{{header_.root, kNoBound, kNoBound}};
  reached[header_.root / kPageSize] = true;
  std::vector<char> run;
  uint32_t entries = 0;
  for (size_t depth = 0; !level.empty(); ++depth) {
    check_depth(depth);
    std::sort(level.begin(), level.end(), [](const Pending& a, const Pending& b) { return a.offset < b.offset; });
    std::vector<Pending> below;
    next_keys.clear();
    next_recnos.clear();
    bool leaves = false, branches = false;
    uint32_t run_first = 0, run_end = 0;  // the pages read into `run`
    for (size_t i = 0; i < level.size(); ++i) {
      progress();
      const Pending& at = level[i];
      const char* bytes;
      if (const size_t slot = slot_of(at.offset); slots_[slot].offset == at.offset) {
        bytes = slot_bytes(slot);  // perhaps with changes not yet written
      } else {
        if (at.offset < run_first || at.offset >= run_end) {
          uint32_t last = at.offset;
          for (size_t j = i + 1; j < level.size(); ++j) {
            const uint32_t next = level[j].offset;
            if (next - at.offset + kPageSize > kWalkRun || next - last > kReadThrough) break;
            last = next;
          }
          run_first = at.offset;
          run_end = last + kPageSize;
          run.resize(run_end - run_first);
          if (file_.read_at(run_first, run.data(), run.size()) != run.size()) not_an_index(path(), "page cut short");
        }
        bytes = run.data() + (at.offset - run_first);
      }
      if (const char* fault = tree_page_fault(bytes, at.offset)) not_an_index(path(), fault);
      const ntx::PageView view(bytes);
      const uint16_t count = view.count();
      const bool leaf = view.leaf();
      (leaf ? leaves : branches) = true;
      if (leaves && branches) not_an_index(path(), "leaves at different depths");
      if (count > 0 && (!above_bound(view.item(0), at.lower) || !below_bound(view.item(count - 1u), at.upper)))
        not_an_index(path(), "keys out of order");
      entries += count;
      for (uint32_t e = 0; e < count; ++e) {
        const uint32_t recno = view.item(e).recno();
        if (recno > record_count) not_an_index(path(), "a record the table does not have");
        if (listed[recno]) not_an_index(path(), "a record listed twice");
        listed[recno] = true;
      }
      if (leaf) continue;
      const uint32_t first_separator = static_cast<uint32_t>(next_recnos.size());
      for (uint32_t e = 0; e < count; ++e) add_bound(view.item(e).key(), view.item(e).recno());
      const uint32_t lower_end = carry_bound(at.lower), upper_end = carry_bound(at.upper);
      for (uint32_t e = 0; e <= count; ++e) {
        const uint32_t child = view.item(e).child();
        if (reached[child / kPageSize]) not_an_index(path(), "a page reached twice");
        reached[child / kPageSize] = true;
        below.push_back({child, e == 0 ? lower_end : first_separator + e - 1, e == count ? upper_end : first_separator + e});
      }
    }
    level.swap(below);
    bound_keys.swap(next_keys);
    bound_recnos.swap(next_recnos);
  }
  const std::vector<bool> in_tree = reached;
  for (uint32_t unused = header_.unused; unused != 0;) {
    progress();
    if (unused % kPageSize != 0 || unused >= end_) not_an_index(path(), "unused page outside the file");
    if (in_tree[unused / kPageSize]) not_an_index(path(), "unused page in the tree");
    if (reached[unused / kPageSize]) not_an_index(path(), "unused pages in a loop");
    reached[unused / kPageSize] = true;
    char link[ntx::kNextUnusedSize];
    if (file_.read_at(unused + ntx::kNextUnusedAt, link, sizeof link) != sizeof link)
      not_an_index(path(), "page cut short");
    unused = ntx::decode_next_unused(link);
  }
  return entries;
}

}  // namespace xbase
