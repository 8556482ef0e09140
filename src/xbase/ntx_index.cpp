#include "xbase/ntx_index.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "xbase/errors.h"
#include "xbase/field_codec.h"
#include "xbase/le_bytes.h"

namespace xbase {

namespace {

constexpr uint32_t kPage = NtxIndex::kPageSize;
constexpr size_t kCachedPages = 256;
// Far deeper than any real tree (each level multiplies the entries by at
// least two): a page that points back up is a broken file, not a loop.
constexpr size_t kMaxDepth = 40;

// Items per page: the count, max + 1 slot offsets and max + 1 items must
// fit one page; an even maximum splits into two exact halves.
uint16_t max_items_for(uint16_t key_size) {
  int m = static_cast<int>((kPage - 2) / (key_size + 10u)) - 1;
  m -= m % 2;
  return static_cast<uint16_t>(m);
}

void put_header(char* h, uint16_t signature, uint16_t version, uint32_t root, uint32_t free_list, uint16_t key_size,
                uint8_t decimals, std::string_view expression) {
  std::memset(h, 0, kPage);
  uint16_t max = max_items_for(key_size);
  put16(h + 0, signature);
  put16(h + 2, version);
  put32(h + 4, root);
  put32(h + 8, free_list);
  put16(h + 12, key_size + 8u);
  put16(h + 14, key_size);
  put16(h + 16, decimals);
  put16(h + 18, max);
  put16(h + 20, max / 2u);
  std::memcpy(h + 22, expression.data(), std::min<size_t>(expression.size(), 255));
  // Byte 278, the unique flag, stays 0: equal keys are the rule here.
}

// One page in the file's layout: the count, the slot offsets, the items.
// Slot i holds entry i; slot `count` holds only the rightmost child.
void put_page(char* p, uint16_t max, uint16_t key_size, size_t count, const uint32_t* children, const uint32_t* recnos,
              const char* const* keys, uint32_t last_child) {
  std::memset(p, 0, kPage);
  const uint32_t item_size = key_size + 8u;
  const uint32_t items_at = 2 + 2 * (max + 1u);
  put16(p, static_cast<uint32_t>(count));
  for (uint32_t i = 0; i <= max; ++i) put16(p + 2 + 2 * i, items_at + i * item_size);
  for (size_t i = 0; i < count; ++i) {
    char* item = p + items_at + i * item_size;
    put32(item, children ? children[i] : 0);
    put32(item + 4, recnos[i]);
    std::memcpy(item + 8, keys[i], key_size);
  }
  put32(p + items_at + count * item_size, last_child);
}

// Orders record numbers by their keys, equal keys by record number.
std::vector<uint32_t> sort_by_key(const char* keys, uint16_t key_size, uint32_t count) {
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 1u);
  auto key_of = [&](uint32_t r) { return keys + static_cast<size_t>(r - 1) * key_size; };
  bool sorted = true;
  for (uint32_t i = 1; i < count && sorted; ++i) sorted = std::memcmp(key_of(i), key_of(i + 1), key_size) <= 0;
  if (sorted) return order;
  if (key_size <= 16) {
    // Short keys (numbers, codes): a stable radix sort from the last byte,
    // starting from record order, leaves equal keys in record order.
    std::vector<uint32_t> tmp(count);
    for (int b = key_size - 1; b >= 0; --b) {
      uint32_t counts[257] = {};
      for (uint32_t r : order) ++counts[static_cast<uint8_t>(key_of(r)[b]) + 1];
      if (counts[static_cast<uint8_t>(key_of(order[0])[b]) + 1] == count) continue;  // one value: nothing to do
      for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
      for (uint32_t r : order) tmp[counts[static_cast<uint8_t>(key_of(r)[b])]++] = r;
      order.swap(tmp);
    }
    return order;
  }
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    int c = std::memcmp(key_of(a), key_of(b), key_size);
    return c != 0 ? c < 0 : a < b;
  });
  return order;
}

[[noreturn]] void not_an_index(const std::filesystem::path& path, const char* why) {
  throw Error(ErrorKind::Database, std::string("Not an NTX index (") + why + "):", path.string());
}

}  // namespace

bool encode_numeric_key(double value, int width, int decimals, char* out) {
  if (!format_number(value, width, decimals, out)) return false;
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

void NtxIndex::build(const std::filesystem::path& path, std::string_view expression, uint16_t key_size,
                     uint8_t decimals, const char* keys, uint32_t count) {
  if (key_size == 0 || key_size > kMaxKeySize) throw Error(ErrorKind::Database, "Invalid key length for", path.string());
  if (expression.size() > 255) throw Error(ErrorKind::Database, "Key expression too long for", path.string());
  const uint16_t max = max_items_for(key_size);
  auto key_of = [&](uint32_t r) { return keys + static_cast<size_t>(r - 1) * key_size; };

  std::vector<uint32_t> items = sort_by_key(keys, key_size, count);
  std::vector<uint32_t> children;  // items.size() + 1 of them above the leaves
  std::vector<char> pages;         // page i of the file at offset (i + 1) * kPage
  std::vector<const char*> key_ptrs;
  uint32_t root = 0;

  auto emit = [&](const uint32_t* recnos, size_t n, const uint32_t* kids) {
    key_ptrs.resize(n);
    for (size_t i = 0; i < n; ++i) key_ptrs[i] = key_of(recnos[i]);
    size_t at = pages.size();
    pages.resize(at + kPage);
    put_page(pages.data() + at, max, key_size, n, kids, recnos, key_ptrs.data(), kids ? kids[n] : 0);
    return static_cast<uint32_t>(kPage + at);
  };

  for (;;) {
    const size_t n = items.size();
    const uint32_t* kids = children.empty() ? nullptr : children.data();
    if (n <= max) {
      root = emit(items.data(), n, kids);
      break;
    }
    // k pages with one separator between neighbours, the rest spread
    // evenly. Pages are filled to about three quarters, so that the next
    // keys inserted (or a key inserted and removed again, as a replace
    // does) do not split and merge a page each time; k stays within what
    // keeps every page between half full and full.
    const size_t fill = max - max / 4u, half = max / 2u;
    const size_t fewest = (n + 1 + max) / (max + 1u), most = (n + 1) / (half + 1u);
    const size_t k = std::clamp((n + 1 + fill) / (fill + 1u), fewest, most);
    const size_t in_pages = n - (k - 1);
    const size_t base = in_pages / k, extra = in_pages % k;
    std::vector<uint32_t> up, up_children;
    up.reserve(k - 1);
    up_children.reserve(k);
    size_t idx = 0, cidx = 0;
    for (size_t j = 0; j < k; ++j) {
      size_t m = base + (j < extra ? 1 : 0);
      up_children.push_back(emit(items.data() + idx, m, kids ? kids + cidx : nullptr));
      idx += m;
      cidx += m + 1;
      if (j + 1 < k) up.push_back(items[idx++]);
    }
    items.swap(up);
    children.swap(up_children);
  }

  File f = File::create(beside(path));
  std::vector<char> header(kPage);
  put_header(header.data(), 6, 1, root, 0, key_size, decimals, expression);
  f.write_at(0, header.data(), kPage);
  f.write_at(kPage, pages.data(), pages.size());
  commit_beside(f, path);
}

// ------------------------------------------------------------------- open

NtxIndex::NtxIndex(const std::filesystem::path& path) : file_(File::open(path, true)) {
  char h[kPage];
  uint64_t size = file_.size();
  if (size < 2 * kPage || file_.read_at(0, h, kPage) != kPage) not_an_index(path, "too short");
  signature_ = get16(h);
  version_ = get16(h + 2);
  root_ = get32(h + 4);
  free_ = get32(h + 8);
  key_size_ = get16(h + 14);
  decimals_ = static_cast<uint8_t>(get16(h + 16));
  max_items_ = get16(h + 18);
  half_page_ = get16(h + 20);
  if ((signature_ & 0xF6) != 6 && signature_ != 3) not_an_index(path, "bad signature");
  if (key_size_ == 0 || key_size_ > kMaxKeySize || get16(h + 12) != key_size_ + 8u) not_an_index(path, "bad key size");
  if (max_items_ < 2 || 2u + 2u * (max_items_ + 1u) + (max_items_ + 1u) * (key_size_ + 8u) > kPage)
    not_an_index(path, "bad page layout");
  if (half_page_ == 0 || half_page_ > max_items_) half_page_ = max_items_ / 2;
  if (root_ < kPage || root_ % kPage != 0 || root_ >= size) not_an_index(path, "bad root page");
  if (free_ % kPage != 0 || free_ >= size) free_ = 0;
  size_t n = 0;
  while (n < 256 && h[22 + n] != 0) ++n;
  expression_.assign(h + 22, n);
  while (!expression_.empty() && expression_.back() == ' ') expression_.pop_back();
  end_ = static_cast<uint32_t>(size / kPage * kPage);
  written_root_ = root_;
  written_free_ = free_;
  cur_key_.assign(key_size_, ' ');
}

NtxIndex::~NtxIndex() {
  try {
    write_held();
  } catch (...) {
    // Left stale: the change that held the writes rebuilds the index.
  }
}

// ------------------------------------------------------------------ pages

void NtxIndex::write_held() {
  holding_ = false;
  write_held_pages();
  write_header();
}

void NtxIndex::write_held_pages() {
  for (uint32_t offset : held_) file_.write_at(offset, cache_.at(offset).get(), kPage);
  held_.clear();
}

void NtxIndex::check_depth(size_t depth) const {
  if (depth > kMaxDepth) not_an_index(path(), "pages form a loop");
}

const char* NtxIndex::page(uint32_t offset) {
  // A walk asks for the same leaf again and again: one page is remembered.
  if (offset == memo_offset_ && memo_page_) return memo_page_;
  auto it = cache_.find(offset);
  if (it != cache_.end()) {
    memo_offset_ = offset;
    return memo_page_ = it->second.get();
  }
  if (offset < kPage || offset % kPage != 0 || offset >= end_)
    not_an_index(path(), "page outside the file");
  if (cache_.size() >= kCachedPages) {
    write_held_pages();  // the cache is all that holds them
    cache_.clear();
    memo_page_ = nullptr;
  }
  auto buf = std::make_unique<char[]>(kPage);
  if (file_.read_at(offset, buf.get(), kPage) != kPage) not_an_index(path(), "page cut short");
  uint16_t count = get16(buf.get());
  if (count > max_items_) not_an_index(path(), "page holds too many keys");
  for (uint32_t i = 0; i <= count; ++i) {
    uint16_t at = get16(buf.get() + 2 + 2 * i);
    if (at < 2 || at + key_size_ + 8u > kPage) not_an_index(path(), "bad item offset");
  }
  memo_offset_ = offset;
  return memo_page_ = cache_.emplace(offset, std::move(buf)).first->second.get();
}

namespace {
inline const char* item_at(const char* p, uint32_t i) { return p + get16(p + 2 + 2 * i); }
inline uint16_t count_of(const char* p) { return get16(p); }
inline bool is_leaf(const char* p) { return get32(item_at(p, count_of(p))) == 0 && get32(item_at(p, 0)) == 0; }
}  // namespace

NtxIndex::Node NtxIndex::load(uint32_t offset) {
  const char* p = page(offset);
  Node node;
  uint16_t n = count_of(p);
  node.entries.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const char* it = item_at(p, i);
    node.entries[i].child = get32(it);
    node.entries[i].recno = get32(it + 4);
    node.entries[i].key.assign(it + 8, key_size_);
  }
  node.last_child = get32(item_at(p, n));
  return node;
}

void NtxIndex::store(uint32_t offset, const Node& node) {
  size_t n = node.entries.size();
  std::vector<uint32_t> children(n), recnos(n);
  std::vector<const char*> keys(n);
  for (size_t i = 0; i < n; ++i) {
    children[i] = node.entries[i].child;
    recnos[i] = node.entries[i].recno;
    keys[i] = node.entries[i].key.data();
  }
  auto buf = std::make_unique<char[]>(kPage);
  put_page(buf.get(), max_items_, key_size_, n, children.data(), recnos.data(), keys.data(), node.last_child);
  if (holding_) held_.insert(offset);
  else file_.write_at(offset, buf.get(), kPage);
  if (memo_offset_ == offset) memo_page_ = buf.get();
  cache_[offset] = std::move(buf);
}

uint32_t NtxIndex::allocate() {
  if (free_ != 0) {
    uint32_t off = free_;
    char next[4];
    file_.read_at(off, next, 4);
    free_ = get32(next);
    if (free_ % kPage != 0 || free_ >= end_) free_ = 0;
    return off;
  }
  uint32_t off = end_;
  end_ += kPage;
  return off;
}

void NtxIndex::release(uint32_t offset) {
  auto buf = std::make_unique<char[]>(kPage);
  std::memset(buf.get(), 0, kPage);
  put32(buf.get(), free_);
  // Written at once: allocate() reads the list back from the file.
  file_.write_at(offset, buf.get(), kPage);
  if (memo_offset_ == offset) memo_page_ = nullptr;
  cache_.erase(offset);
  held_.erase(offset);
  free_ = offset;
}

// Only the root and the unused-page list live in the header; a change that
// leaves both alone needs no write there.
void NtxIndex::write_header() {
  if (holding_ || (root_ == written_root_ && free_ == written_free_)) return;
  written_root_ = root_;
  written_free_ = free_;
  char h[12];
  ++version_;
  put16(h, signature_);
  put16(h + 2, version_);
  put32(h + 4, root_);
  put32(h + 8, free_);
  file_.write_at(0, h, sizeof h);
}

int NtxIndex::compare(const char* key_a, uint32_t rec_a, const char* key_b, uint32_t rec_b) const {
  int c = std::memcmp(key_a, key_b, key_size_);
  if (c != 0) return c;
  return rec_a < rec_b ? -1 : rec_a > rec_b ? 1 : 0;
}

// ------------------------------------------------------------ maintenance

// The first entry of page `p` not before (key, recno).
uint32_t NtxIndex::position(const char* p, const char* key, uint32_t recno) const {
  uint32_t lo = 0, hi = count_of(p);
  while (lo < hi) {
    uint32_t mid = (lo + hi) / 2;
    const char* it = item_at(p, mid);
    if (compare(it + 8, get32(it + 4), key, recno) < 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

NtxIndex::Found NtxIndex::descend(const char* key, uint32_t recno, bool to_entry, std::vector<Step>& path) {
  stack_.clear();
  uint32_t off = root_;
  for (;;) {
    const char* p = page(off);
    uint32_t pos = position(p, key, recno);
    bool found = false;
    if (pos < count_of(p)) {
      const char* it = item_at(p, pos);
      found = compare(it + 8, get32(it + 4), key, recno) == 0;
    }
    if ((to_entry && found) || is_leaf(p)) return {off, pos, found};
    path.push_back({off, pos});
    check_depth(path.size());
    off = get32(item_at(p, pos));
  }
}

void NtxIndex::insert(const char* key, uint32_t recno) {
  std::vector<Step> path;
  const Found at = descend(key, recno, false, path);
  uint32_t off = at.page;
  Node node = load(off);
  node.entries.insert(node.entries.begin() + at.pos, Entry{0, recno, std::string(key, key_size_)});
  while (node.entries.size() > max_items_) {
    const size_t mid = node.entries.size() / 2;
    Node right;
    right.entries.assign(std::make_move_iterator(node.entries.begin() + static_cast<long>(mid) + 1),
                         std::make_move_iterator(node.entries.end()));
    right.last_child = node.last_child;
    Entry median = std::move(node.entries[mid]);
    node.entries.resize(mid);
    node.last_child = median.child;
    uint32_t right_off = allocate();
    store(off, node);
    store(right_off, right);
    median.child = off;
    if (path.empty()) {
      Node top;
      top.entries.push_back(std::move(median));
      top.last_child = right_off;
      root_ = allocate();
      store(root_, top);
      write_header();
      return;
    }
    Step up = path.back();
    path.pop_back();
    Node parent = load(up.page);
    parent.entries.insert(parent.entries.begin() + up.pos, std::move(median));
    parent.child(up.pos + 1) = right_off;
    off = up.page;
    node = std::move(parent);
  }
  store(off, node);
  write_header();
}

bool NtxIndex::remove(const char* key, uint32_t recno) {
  std::vector<Step> path;
  const Found at = descend(key, recno, true, path);
  if (!at.found) return false;
  const uint32_t off = at.page, pos = at.pos;
  Node node = load(off);
  if (!node.leaf()) {
    // Take the entry's place with its predecessor, the last entry of the
    // rightmost leaf of its left subtree, and mend that leaf instead.
    uint32_t branch_off = off;
    path.push_back({off, static_cast<uint32_t>(pos)});
    uint32_t leaf_off = node.child(pos);
    Node leaf = load(leaf_off);
    while (!leaf.leaf()) {
      path.push_back({leaf_off, static_cast<uint32_t>(leaf.entries.size())});
      check_depth(path.size());
      leaf_off = leaf.last_child;
      leaf = load(leaf_off);
    }
    Entry pred = std::move(leaf.entries.back());
    leaf.entries.pop_back();
    node.entries[pos].recno = pred.recno;
    node.entries[pos].key = std::move(pred.key);
    store(branch_off, node);
    fix_underflow(leaf_off, std::move(leaf), path);
  } else {
    node.entries.erase(node.entries.begin() + static_cast<long>(pos));
    fix_underflow(off, std::move(node), path);
  }
  write_header();
  return true;
}

// Moves one entry through separator `s` of `parent`: from `right` to
// `left` when `to_left`, else the other way.
void NtxIndex::shift(Node& parent, size_t s, Node& left, Node& right, bool to_left) {
  Entry& sep = parent.entries[s];
  if (to_left) {
    left.entries.push_back(Entry{left.last_child, sep.recno, std::move(sep.key)});
    Entry& first = right.entries.front();
    left.last_child = first.child;
    sep.recno = first.recno;
    sep.key = std::move(first.key);
    right.entries.erase(right.entries.begin());
  } else {
    right.entries.insert(right.entries.begin(), Entry{left.last_child, sep.recno, std::move(sep.key)});
    Entry& last = left.entries.back();
    left.last_child = last.child;
    sep.recno = last.recno;
    sep.key = std::move(last.key);
    left.entries.pop_back();
  }
}

// Joins the children on both sides of separator `s` into `left`.
void NtxIndex::merge(Node& parent, size_t s, Node& left, Node& right) {
  Entry& sep = parent.entries[s];
  left.entries.push_back(Entry{left.last_child, sep.recno, std::move(sep.key)});
  for (Entry& e : right.entries) left.entries.push_back(std::move(e));
  left.last_child = right.last_child;
  parent.child(s + 1) = sep.child;
  parent.entries.erase(parent.entries.begin() + static_cast<long>(s));
}

void NtxIndex::fix_underflow(uint32_t off, Node node, std::vector<Step>& path) {
  while (!path.empty() && node.entries.size() < half_page_) {
    Step up = path.back();
    path.pop_back();
    Node parent = load(up.page);
    const size_t ci = up.pos;
    const bool has_right = ci < parent.entries.size();
    uint32_t right_off = has_right ? parent.child(ci + 1) : 0;
    Node right;
    if (has_right) right = load(right_off);
    if (ci > 0) {
      uint32_t left_off = parent.child(ci - 1);
      Node left = load(left_off);
      if (left.entries.size() > half_page_) {
        shift(parent, ci - 1, left, node, false);
        store(left_off, left);
        store(off, node);
        store(up.page, parent);
        return;
      }
      if (!has_right || right.entries.size() <= half_page_) {
        merge(parent, ci - 1, left, node);
        store(left_off, left);
        release(off);
        off = up.page;
        node = std::move(parent);
        continue;
      }
    }
    if (right.entries.size() > half_page_) {
      shift(parent, ci, node, right, true);
      store(right_off, right);
      store(off, node);
      store(up.page, parent);
      return;
    }
    merge(parent, ci, node, right);
    store(off, node);
    release(right_off);
    off = up.page;
    node = std::move(parent);
  }
  if (path.empty() && node.entries.empty() && !node.leaf()) {
    // The root lost its last entry: its only child becomes the root.
    uint32_t child = node.last_child;
    release(off);
    root_ = child;
    return;
  }
  store(off, node);
}

// ----------------------------------------------------------------- cursor

bool NtxIndex::settle() {
  if (stack_.empty()) return false;
  const Step& s = stack_.back();
  const char* it = item_at(page(s.page), s.pos);
  cur_recno_ = get32(it + 4);
  cur_key_.assign(it + 8, key_size_);
  return true;
}

void NtxIndex::descend_first(uint32_t offset) {
  for (;;) {
    const char* p = page(offset);
    stack_.push_back({offset, 0});
    check_depth(stack_.size());
    if (is_leaf(p)) break;
    offset = get32(item_at(p, 0));
  }
  if (count_of(page(stack_.back().page)) == 0) climb_forward();
}

void NtxIndex::descend_last(uint32_t offset) {
  for (;;) {
    const char* p = page(offset);
    uint16_t n = count_of(p);
    if (is_leaf(p)) {
      if (n == 0) {
        stack_.clear();
        return;
      }
      stack_.push_back({offset, n - 1u});
      return;
    }
    stack_.push_back({offset, n});
    check_depth(stack_.size());
    offset = get32(item_at(p, n));
  }
}

// From the end of a leaf: up to the first ancestor with an entry left.
bool NtxIndex::climb_forward() {
  stack_.pop_back();
  while (!stack_.empty()) {
    const Step& s = stack_.back();
    if (s.pos < count_of(page(s.page))) return true;
    stack_.pop_back();
  }
  return false;
}

bool NtxIndex::first() {
  stack_.clear();
  descend_first(root_);
  return settle();
}

bool NtxIndex::last() {
  stack_.clear();
  descend_last(root_);
  return settle();
}

bool NtxIndex::next() {
  if (stack_.empty()) return false;
  Step& s = stack_.back();
  const char* p = page(s.page);
  if (!is_leaf(p)) {
    ++s.pos;
    descend_first(get32(item_at(p, s.pos)));
    return settle();
  }
  if (++s.pos < count_of(p)) return settle();
  climb_forward();
  return settle();
}

bool NtxIndex::prev() {
  if (stack_.empty()) return false;
  Step& s = stack_.back();
  const char* p = page(s.page);
  if (!is_leaf(p)) {
    descend_last(get32(item_at(p, s.pos)));
    return settle();
  }
  if (s.pos > 0) {
    --s.pos;
    return settle();
  }
  stack_.pop_back();
  while (!stack_.empty()) {
    Step& up = stack_.back();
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
  uint32_t offset = root_;
  for (;;) {
    const char* p = page(offset);
    uint16_t n = count_of(p);
    // Binary search for the first entry not before the target.
    uint32_t lo = 0, hi = n;
    while (lo < hi) {
      uint32_t mid = (lo + hi) / 2;
      if (before(item_at(p, mid))) lo = mid + 1;
      else hi = mid;
    }
    stack_.push_back({offset, lo});
    check_depth(stack_.size());
    if (is_leaf(p)) {
      if (lo == n) climb_forward();
      return settle();
    }
    offset = get32(item_at(p, lo));
  }
}

bool NtxIndex::seek(std::string_view prefix) {
  size_t n = std::min<size_t>(prefix.size(), key_size_);
  return lower_bound([&](const char* item) { return std::memcmp(item + 8, prefix.data(), n) < 0; });
}

bool NtxIndex::seek_exact(const char* key, uint32_t recno) {
  return lower_bound([&](const char* item) { return compare(item + 8, get32(item + 4), key, recno) < 0; });
}

// ----------------------------------------------------------------- verify

uint32_t NtxIndex::verify() {
  stack_.clear();
  int leaf_depth = -1;
  std::string last_key;
  uint32_t last_recno = 0, count = 0;
  verify_page(root_, 0, leaf_depth, last_key, last_recno, count);
  return count;
}

void NtxIndex::verify_page(uint32_t offset, int depth, int& leaf_depth, std::string& last_key, uint32_t& last_recno,
                           uint32_t& count) {
  check_depth(static_cast<size_t>(depth));
  Node node = load(offset);
  if (offset != root_ && node.entries.size() < half_page_) not_an_index(path(), "page less than half full");
  bool leaf = node.leaf();
  if (leaf) {
    if (leaf_depth < 0) leaf_depth = depth;
    if (leaf_depth != depth) not_an_index(path(), "leaves at different depths");
  }
  for (size_t i = 0; i <= node.entries.size(); ++i) {
    uint32_t child = node.child(i);
    if (leaf != (child == 0)) not_an_index(path(), "page mixes leaf and branch items");
    if (!leaf) verify_page(child, depth + 1, leaf_depth, last_key, last_recno, count);
    if (i == node.entries.size()) break;
    const Entry& e = node.entries[i];
    if (count > 0 && compare(last_key.data(), last_recno, e.key.data(), e.recno) >= 0)
      not_an_index(path(), "keys out of order");
    last_key = e.key;
    last_recno = e.recno;
    ++count;
  }
}

}  // namespace xbase
