#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstring>
#include <numeric>
#include <random>
#include <set>

#include "support/ntx_walk.h"
#include "support/side_file_damage.h"
#include "support/test_support.h"
#include "xbase/checked_indexes.h"
#include "xbase/errors.h"
#include "xbase/ntx_index.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

using Entry = std::pair<std::string, uint32_t>;

// Keys of records 1..n, from a small alphabet so that many are equal.
std::string random_keys(uint32_t n, uint16_t key_size, unsigned seed, int alphabet = 6) {
  std::mt19937 rng(seed);
  std::string keys(static_cast<size_t>(n) * key_size, ' ');
  for (char& c : keys) c = static_cast<char>('A' + rng() % alphabet);
  return keys;
}

std::vector<Entry> walk_forward(NtxIndex& ix) {
  std::vector<Entry> out;
  for (bool ok = ix.first(); ok; ok = ix.next()) out.emplace_back(std::string(ix.key()), ix.recno());
  return out;
}

std::vector<Entry> walk_backward(NtxIndex& ix) {
  std::vector<Entry> out;
  for (bool ok = ix.last(); ok; ok = ix.prev()) out.emplace_back(std::string(ix.key()), ix.recno());
  std::reverse(out.begin(), out.end());
  return out;
}

// Builds an index of n random keys at `path`; returns its bytes.
std::string built(const std::filesystem::path& path, uint32_t n, uint16_t key_size, unsigned seed,
                  std::string* keys_out = nullptr) {
  std::string keys = random_keys(n, key_size, seed);
  NtxIndex::build(path, "K", key_size, 0, keys.data(), n);
  if (keys_out) *keys_out = keys;
  return read_file(path);
}

}  // namespace

TEST(NtxIndex, NumericKeysSortInNumericOrder) {
  struct Case {
    double value;
    int width, decimals;
    const char* key;  // nullptr: does not fit
  };
  const Case cases[] = {
      {0, 7, 0, "0000000"},      {42, 7, 0, "0000042"},     {1234567, 7, 0, "1234567"},
      {12345678, 7, 0, nullptr}, {-1, 7, 0, ",,,,,,+"},     {-9, 4, 0, ",,,#"},
      {-10, 4, 0, ",,+,"},       {-999, 4, 0, ",###"},      {-1000, 4, 0, nullptr},
      {3.25, 6, 2, "003.25"},    {-1.5, 6, 2, ",,+.'," },   {-0.001, 5, 2, "00.00"},
  };
  for (const Case& c : cases) {
    std::string out(static_cast<size_t>(c.width), '?');
    bool ok = encode_numeric_key(c.value, c.width, c.decimals, out.data());
    EXPECT_EQ(ok, c.key != nullptr) << c.value;
    if (ok && c.key) {
      EXPECT_EQ(out, c.key) << c.value;
    }
  }
  const double ascending[] = {-99999, -1000, -999.5, -10, -9.75, -1, -0.5, 0, 0.25, 1, 9, 10, 999, 99999};
  std::string prev;
  for (double v : ascending) {
    std::string k(10, ' ');
    ASSERT_TRUE(encode_numeric_key(v, 10, 2, k.data()));
    EXPECT_LT(prev, k) << v;
    prev = k;
  }
}

// Builds of every size around the page boundaries walk in (key, record)
// order both ways and keep the tree's invariants.
TEST(NtxIndex, BuildGivesOrderedBalancedTrees) {
  TempDir dir;
  for (uint16_t key_size : {uint16_t{3}, uint16_t{40}}) {
    std::vector<uint32_t> sizes(200);
    std::iota(sizes.begin(), sizes.end(), 0u);  // every size over the first page boundaries
    for (uint32_t big : {1000u, 20000u}) sizes.push_back(big);
    for (uint32_t n : sizes) {
      std::string keys = random_keys(n, key_size, n + key_size);
      auto path = dir / "t.ntx";
      NtxIndex::build(path, "KEYEXPR", key_size, 0, keys.data(), n);
      NtxIndex ix(path);
      EXPECT_EQ(ix.expression(), "KEYEXPR");
      EXPECT_EQ(ix.key_size(), key_size);
      ASSERT_EQ(testing_support::ntx_entries(ix.path()), n) << n;
      std::vector<Entry> expect;
      for (uint32_t r = 1; r <= n; ++r) expect.emplace_back(keys.substr((r - 1) * key_size, key_size), r);
      std::sort(expect.begin(), expect.end());
      EXPECT_EQ(walk_forward(ix), expect) << n;
      EXPECT_EQ(walk_backward(ix), expect) << n;
    }
  }
}

TEST(NtxIndex, HeaderAndPagesFollowTheFormat) {
  TempDir dir;
  auto path = dir / "t.ntx";
  std::string keys = random_keys(500, 7, 1);
  NtxIndex::build(path, "COUNT", 7, 0, keys.data(), 500);
  std::string b = read_file(path);
  ASSERT_EQ(b.size() % 1024, 0u);
  auto u16 = [&](size_t at) { return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8; };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | u16(at + 2) << 16); };
  EXPECT_EQ(u16(0), 6);
  EXPECT_EQ(u32(4) % 1024, 0u);  // root
  EXPECT_EQ(u32(8), 0u);         // no unused pages
  EXPECT_EQ(u16(12), 15);
  EXPECT_EQ(u16(14), 7);
  EXPECT_EQ(u16(18), 58);  // (1022 / 17) - 1, made even
  EXPECT_EQ(u16(20), 29);
  EXPECT_EQ(std::string(b.data() + 22, 6), std::string("COUNT\0", 6));
  EXPECT_EQ(b[278], 0);
}

// Inserts and removals against a model, with the invariants checked as
// the tree grows to several levels and shrinks back to one page.
TEST(NtxIndex, InsertAndRemoveKeepTheTreeSound) {
  TempDir dir;
  const uint16_t key_size = 30;  // few items per page: many levels soon
  auto path = dir / "t.ntx";
  NtxIndex::build(path, "L1", key_size, 0, nullptr, 0);
  NtxIndex ix(path);
  std::set<Entry> model;
  std::mt19937 rng(7);
  auto key = [&](uint32_t v) {
    std::string k(key_size, ' ');
    std::string digits = std::to_string(v % 97);
    std::memcpy(k.data(), digits.data(), digits.size());
    return k;
  };
  uint32_t next_rec = 1;
  for (int round = 0; round < 6; ++round) {
    bool growing = round % 2 == 0;
    for (int i = 0; i < 1500; ++i) {
      if (growing || model.empty() || rng() % 4 == 0) {
        Entry e{key(rng()), next_rec++};
        ix.insert(e.first.data(), e.second);
        model.insert(e);
      } else {
        auto it = model.begin();
        std::advance(it, static_cast<long>(rng() % model.size()));
        ASSERT_TRUE(ix.remove(it->first.data(), it->second));
        model.erase(it);
      }
    }
    ASSERT_EQ(testing_support::ntx_entries(ix.path()), model.size()) << round;
    std::vector<Entry> expect(model.begin(), model.end());
    ASSERT_EQ(walk_forward(ix), expect) << round;
    ASSERT_EQ(walk_backward(ix), expect) << round;
  }
  EXPECT_FALSE(ix.remove(key(1).data(), 999999));
  while (!model.empty()) {
    ASSERT_TRUE(ix.remove(model.begin()->first.data(), model.begin()->second));
    model.erase(model.begin());
  }
  EXPECT_EQ(testing_support::ntx_entries(ix.path()), 0u);
  EXPECT_FALSE(ix.first());
  // Pages freed on the way are reused before the file grows.
  auto size = std::filesystem::file_size(path);
  for (uint32_t r = 1; r <= 300; ++r) ix.insert(key(r).data(), r);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  EXPECT_EQ(testing_support::ntx_entries(path), 300u);
}

TEST(NtxIndex, SeekFindsTheLeftmostEqualKeyAndPrefixes) {
  TempDir dir;
  // Record r has key names[r - 1]; equal keys on purpose.
  const std::vector<std::string> names = {"PEAR  ", "APPLE ", "PEACH ", "APPLE ", "PLUM  ", "APPLE ", "PEAR  "};
  std::string keys;
  for (const auto& n : names) keys += n;
  // Many copies so that equal keys run across pages.
  std::string many;
  for (int i = 0; i < 200; ++i) many += keys;
  auto path = dir / "t.ntx";
  NtxIndex::build(path, "NAME", 6, 0, many.data(), 1400);
  NtxIndex ix(path);
  struct Case {
    const char* search;
    const char* key;  // nullptr: past the end
    uint32_t recno;
  };
  const Case cases[] = {
      {"APPLE ", "APPLE ", 2}, {"APPLE", "APPLE ", 2}, {"A", "APPLE ", 2},  {"PEA", "PEACH ", 3},
      {"PEAR", "PEAR  ", 1},   {"PEB", "PLUM  ", 5},   {"", "APPLE ", 2},   {"ZZZ", nullptr, 0},
      {"PLUM  ", "PLUM  ", 5}, {"PLUMS", nullptr, 0},  {"B", "PEACH ", 3},
  };
  for (const Case& c : cases) {
    bool ok = ix.seek(c.search);
    ASSERT_EQ(ok, c.key != nullptr) << c.search;
    if (!ok) continue;
    EXPECT_EQ(ix.key(), c.key) << c.search;
    EXPECT_EQ(ix.recno(), c.recno) << c.search;
  }
  // From a seek the cursor goes on in order: the next APPLE is record 4.
  ASSERT_TRUE(ix.seek("APPLE"));
  ASSERT_TRUE(ix.next());
  EXPECT_EQ(ix.recno(), 4u);
  ASSERT_TRUE(ix.seek("PEACH"));
  ASSERT_TRUE(ix.prev());
  EXPECT_EQ(ix.key(), "APPLE ");
  EXPECT_EQ(ix.recno(), 1400u - 1);  // the last APPLE: record 6 of the last copy
  ASSERT_TRUE(ix.seek_exact("PEAR  ", 8));
  EXPECT_EQ(ix.recno(), 8u);
}

TEST(NtxIndex, RefusesFilesThatAreNotIndexes) {
  TempDir dir;
  auto path = dir / "t.ntx";
  const std::string good = built(path, 100, 5, 3);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"short", [](std::string& b) { b.resize(1000); }},
      {"signature", [](std::string& b) { b[0] = 0x55; }},
      {"item size", [](std::string& b) { b[12] = 99; }},
      {"root outside", [](std::string& b) { b[6] = 0x70; }},
      {"root unaligned", [](std::string& b) { b[4] = 3; }},
      {"max items", [](std::string& b) { b[18] = static_cast<char>(200); }},
  };
  for (const Case& c : cases) {
    std::string b = good;
    c.damage(b);
    write_file(path, b);
    try {
      NtxIndex ix(path);
      ix.check(100);
      ADD_FAILURE() << c.what;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database) << c.what;
      EXPECT_EQ(e.name(), path.string()) << c.what;
    }
  }
}

// A walk on to the next leaf reads the pages after it in the same read. A
// broken page among them is told when the walk reaches it, not before.
TEST(NtxIndex, PagesReadAheadAreCheckedWhenTheWalkReachesThem) {
  TempDir dir;
  auto path = dir / "t.ntx";
  std::string b = built(path, 3000, 8, 5);
  const size_t third_leaf = 3 * 1024;  // a build writes the leaves first, in key order
  b[third_leaf] = b[third_leaf + 1] = static_cast<char>(0xFF);  // more keys than a page holds
  write_file(path, b);
  NtxIndex ix(path);
  size_t walked = 0;
  try {
    for (bool ok = ix.first(); ok; ok = ix.next()) ++walked;
    ADD_FAILURE() << "the broken page was not told";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Database);
    EXPECT_STREQ(e.what(), ("Not an NTX index (page holds too many keys): " + path.string()).c_str());
  }
  EXPECT_GE(walked, 2u * 27u);  // both leaves before it, at least half full each
  EXPECT_LT(walked, 3000u);
}

// Bytes of a page flipped at random: every operation either works or
// reports the damaged file, and never loops or reads outside a page.
TEST(NtxIndex, DamagedPagesGiveErrorsNotCrashes) {
  TempDir dir;
  auto path = dir / "t.ntx";
  std::string keys;
  const std::string good = built(path, 3000, 8, 5, &keys);
  std::mt19937 rng(9);
  int errors = 0;
  for (int round = 0; round < 200; ++round) {
    std::string b = good;
    for (int i = 0; i < 6; ++i) b[1024 + rng() % (b.size() - 1024)] = static_cast<char>(rng());
    write_file(path, b);
    try {
      NtxIndex ix(path);
      int steps = 0;
      for (bool ok = ix.first(); ok && steps < 20000; ok = ix.next()) ++steps;
      ASSERT_LT(steps, 20000);
      ix.seek(std::string(3, static_cast<char>('A' + rng() % 6)));
      ix.insert("ZZZZZZZZ", 4000);
      ix.remove(keys.data(), 1);
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database) << e.what();
      ++errors;
      continue;
    }
    // What no page shows alone (keys out of order between pages) may
    // still be in the file the changes were made to.
    try {
      testing_support::ntx_entries(path);
    } catch (const std::runtime_error&) {
      ++errors;
    }
  }
  EXPECT_GT(errors, 0);
}

namespace {

uint16_t get16_at(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t get32_at(const std::string& b, size_t at) { return get16_at(b, at) | static_cast<uint32_t>(get16_at(b, at + 2)) << 16; }
void put32_at(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Where item `slot` of the page at `page` lies in the file's bytes.
size_t item_at(const std::string& b, uint32_t page, uint32_t slot) { return page + get16_at(b, page + 2 + 2 * slot); }
uint32_t child_of(const std::string& b, uint32_t page, uint32_t slot) { return get32_at(b, item_at(b, page, slot)); }
uint32_t root_of(const std::string& b) { return get32_at(b, 4); }

// An index of n records whose keys are their numbers, so each key is
// distinct and in record order.
std::string numbered(const std::filesystem::path& path, uint32_t n, uint16_t key_size) {
  std::string keys;
  for (uint32_t r = 1; r <= n; ++r) {
    std::string k = std::to_string(r);
    keys += std::string(key_size - k.size(), '0') + k;
  }
  NtxIndex::build(path, "K", key_size, 0, keys.data(), n);
  return read_file(path);
}

// The reason an index gives at its check, "" when it passes.
std::string check_fault(const std::filesystem::path& path, uint32_t records) {
  try {
    NtxIndex ix(path);
    ix.check(records);
    return "";
  } catch (const IndexError& e) {
    EXPECT_EQ(e.index(), path.string());
    return e.info();
  }
}

}  // namespace

// The files a full disk, a crash or a bad copy left behind: each is found
// at the check, and used without the check it never writes past a page,
// crashes or loops.
TEST(NtxIndex, DamagedFilesAreFoundAndNeverOverflow) {
  struct Case {
    const char* file;
    uint32_t records;
    const char* fault;
  };
  const Case cases[] = {
      {"half30_CATALOG.NTX", 200, "Not an NTX index (half page does not fit the page size):"},
      {"ntx_half_page_4k.ntx", 121, "Not an NTX index (half page does not fit the page size):"},
      {"ntx_empty_branch_5k.ntx", 73, "Not an NTX index (page without keys):"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto path = dir / c.file;
    std::filesystem::copy_file(testing_support::source_dir() / "tests/xbase/damaged" / c.file, path);
    EXPECT_EQ(check_fault(path, c.records), c.fault) << c.file;
    // Every key taken out one at a time, the way a title or a number
    // changed takes it out: what merged two pages into more entries than
    // fit, or read an entry of an empty page.
    try {
      NtxIndex ix(path);
      std::vector<Entry> entries = walk_forward(ix);
      ASSERT_EQ(entries.size(), c.records) << c.file;
      for (const Entry& e : entries) ASSERT_TRUE(ix.remove(e.first.data(), e.second)) << c.file;
      EXPECT_EQ(testing_support::ntx_entries(ix.path()), 0u) << c.file;
    } catch (const IndexError& e) {
      EXPECT_EQ(std::string(c.file), "ntx_empty_branch_5k.ntx") << e.what();
    }
  }
}

// What the tests' own walk of the file says of it: its entries, or why not.
std::string walked(const std::filesystem::path& path) {
  try {
    return std::to_string(testing_support::ntx_entries(path));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// Damage a page alone does not show: the walk of the whole tree finds it,
// and so does the tests' own walk where it is the tree's shape.
TEST(NtxIndex, TheCheckWalksTheWholeTree) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    uint32_t records;  // the table's
    const char* fault;  // nullptr: passes
    const char* tests_walk = "2000";
  };
  constexpr uint32_t n = 2000;  // three levels of pages of 24 keys
  const Case cases[] = {
      {"sound", [](std::string&) {}, n, nullptr},
      {"two branch entries pointing at one page (a DAG)",
       [](std::string& b) { put32_at(b, item_at(b, root_of(b), 1), child_of(b, root_of(b), 0)); }, n,
       "Not an NTX index (a page reached twice):", "index page at 109568: tree page reached twice"},
      {"a page pointing back at the root (a cycle)",
       [](std::string& b) { put32_at(b, item_at(b, child_of(b, root_of(b), 0), 0), root_of(b)); }, n,
       "Not an NTX index (a page reached twice):", "index page at 115712: tree page reached twice"},
      {"the unused list pointing at a live page",
       [](std::string& b) { put32_at(b, 8, child_of(b, child_of(b, root_of(b), 0), 0)); }, n,
       "Not an NTX index (unused page in the tree):", "index page at 1024: unused page reached twice"},
      {"an unused page pointing at itself",
       [](std::string& b) {
         const uint32_t spare = static_cast<uint32_t>(b.size());
         b += std::string(1024, '\0');
         put32_at(b, spare, spare);
         put32_at(b, 8, spare);
       },
       n, "Not an NTX index (unused pages in a loop):", "index page at 116736: unused page reached twice"},
      {"subtrees swapped (keys out of order across pages)",
       [](std::string& b) {
         const uint32_t root = root_of(b), left = child_of(b, root, 0), right = child_of(b, root, 1);
         put32_at(b, item_at(b, root, 0), right);
         put32_at(b, item_at(b, root, 1), left);
       },
       n, "Not an NTX index (keys out of order):", "index page at 115712: entries out of (key, record) order"},
      {"a record listed twice",
       [](std::string& b) {
         const uint32_t leaf = child_of(b, child_of(b, root_of(b), 0), 0);
         put32_at(b, item_at(b, leaf, 1) + 4, get32_at(b, item_at(b, leaf, 0) + 4));
       },
       n, "Not an NTX index (a record listed twice):"},
      {"an index of more records than the table", [](std::string&) {}, n - 1,
       "Not an NTX index (a record the table does not have):"},
      {"an index of fewer records than the table", [](std::string&) {}, n + 1, "Index holds 2000 entries for 2001 records:"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto path = dir / "t.ntx";
    std::string b = numbered(path, n, 30);
    c.damage(b);
    write_file(path, b);
    EXPECT_EQ(check_fault(path, c.records), c.fault ? c.fault : "") << c.what;
    EXPECT_EQ(walked(path), c.tests_walk) << c.what;
  }
}

// The walk at a check is done once per state of the file: a reopen of a
// file as it was left costs no walk, the changes of a checked index keep it
// trusted, and a file changed behind its back is walked again.
TEST(NtxIndex, AFileIsWalkedOncePerState) {
  TempDir dir;
  const auto path = dir / "t.ntx";
  numbered(path, 500, 8);
  EXPECT_EQ(CheckedIndexes::entries(path, identity_of(path)), 500u);  // as built
  {
    NtxIndex ix(path);
    ix.check(500);
    ix.insert("00000501", 501);
    ix.insert("00000502", 502);
    EXPECT_TRUE(ix.remove("00000007", 7));
    EXPECT_EQ(CheckedIndexes::entries(path, identity_of(path)), std::nullopt);  // stale while it changes
  }
  EXPECT_EQ(CheckedIndexes::entries(path, identity_of(path)), 501u);
  // A record listed twice, written by someone else with the file's times
  // put back: the change time still tells, and the walk finds it.
  std::string b = read_file(path);
  const auto times = std::filesystem::last_write_time(path);
  const uint32_t leaf = child_of(b, root_of(b), 0);
  put32_at(b, item_at(b, leaf, 1) + 4, get32_at(b, item_at(b, leaf, 0) + 4));
  {
    File f = File::open(path, true);
    f.write_at(0, b.data(), b.size());
  }
  std::filesystem::last_write_time(path, times);
  EXPECT_EQ(check_fault(path, 501), "Not an NTX index (a record listed twice):");
}

namespace {

// An index of 500 records in which record 1 is listed twice (and 2 not at
// all): only a walk of the whole tree finds it.
void listed_twice(const std::filesystem::path& path) {
  std::string b = numbered(path, 500, 8);
  const uint32_t leaf = child_of(b, root_of(b), 0);
  put32_at(b, item_at(b, leaf, 1) + 4, get32_at(b, item_at(b, leaf, 0) + 4));
  write_file(path, b);
}

}  // namespace

// What was found of an index is kept beside it, for the next start: an
// index in the very state it was found sound in is opened with the header
// checks only (here one whose damage only a walk shows, remembered as
// sound), and any field of its identity that differs has it walked whole.
TEST(NtxIndex, TheNextStartTrustsOnlyTheStateItChecked) {
  TempDir dir;
  const auto path = dir / "t.ntx";
  listed_twice(path);
  const FileIdentity now = identity_of(path);
  struct Case {
    const char* what;
    std::function<void(FileIdentity&)> change;
    const char* fault;
  };
  const Case cases[] = {
      {"the same file in the same state", [](FileIdentity&) {}, ""},
      {"another device", [](FileIdentity& id) { ++id.device; }, "Not an NTX index (a record listed twice):"},
      {"another inode", [](FileIdentity& id) { ++id.inode; }, "Not an NTX index (a record listed twice):"},
      {"another size", [](FileIdentity& id) { id.size += 1024; }, "Not an NTX index (a record listed twice):"},
      {"another modification time", [](FileIdentity& id) { ++id.modified_ns; },
       "Not an NTX index (a record listed twice):"},
      {"another change time", [](FileIdentity& id) { ++id.changed_ns; }, "Not an NTX index (a record listed twice):"},
  };
  for (const Case& c : cases) {
    FileIdentity remembered = now;
    c.change(remembered);
    CheckedIndexes::remember(path, remembered, 500);
    EXPECT_EQ(read_file(CheckedIndexes::side_file(path)).substr(0, 22), "vellix checked index 1") << c.what;
    EXPECT_EQ(check_fault(path, 500), c.fault) << c.what;
  }
  EXPECT_EQ(CheckedIndexes::side_file(path), dir / ".t.ntx.checked");
}

// The side file lost or damaged costs a walk and nothing else: a damaged
// index is still found, a sound one passes and is remembered again.
TEST(NtxIndex, ALostOrDamagedSideFileOnlyCostsAWalk) {
  TempDir dir;
  const auto sound = dir / "sound.ntx", damaged = dir / "damaged.ntx";
  numbered(sound, 500, 8);
  listed_twice(damaged);
  for (const testing_support::SideFileDamage& c : testing_support::side_file_damages(" entries ")) {
    for (const auto& path : {sound, damaged}) {
      const FileIdentity now = identity_of(path);
      CheckedIndexes::remember(path, now, 500);  // as if found sound as it is
      testing_support::damage_side_file(CheckedIndexes::side_file(path), c);
      EXPECT_EQ(CheckedIndexes::entries(path, now), std::nullopt) << c.what;
      EXPECT_EQ(check_fault(path, 500), path == sound ? "" : "Not an NTX index (a record listed twice):") << c.what;
      // A sound index is remembered again at once; a damaged one is not.
      EXPECT_EQ(CheckedIndexes::entries(path, now), path == sound ? std::optional<uint32_t>(500) : std::nullopt)
          << c.what;
    }
  }
}
