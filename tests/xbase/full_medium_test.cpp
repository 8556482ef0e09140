// A medium without room: an index is built over the old one when there is
// no room for a second, a build without room even for that writes nothing
// and says how much is missing, and a change undone on a full medium
// (cutting its tables back needs no room) builds its indexes without a
// second copy of them. Each medium is a tmpfs of its own, mounted where the
// tests may (root), skipped elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "support/ntx_walk.h"
#include "support/test_support.h"
#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/ntx_index.h"
#include "xbase/workspace.h"

namespace {

namespace fs = std::filesystem;
using namespace xbase;

constexpr uint32_t kRecords = 20000;

// A tmpfs holding a table of kRecords keys and its index.
struct FullMedium {
  testing_support::TempDir tmp;
  fs::path dir = tmp / "medium";
  std::unique_ptr<testing_support::TmpfsMount> medium;
  fs::path table = dir / "LINES.DBF", index = dir / "LINES.NTX";

  FullMedium() {
    medium = std::make_unique<testing_support::TmpfsMount>(dir, 8ul << 20);
    if (!medium->mounted()) return;
    DbfWriter writer(table, {{"KEY", FieldType::Character, 20, 0}});
    std::string record(21, ' ');
    for (uint32_t r = 1; r <= kRecords; ++r) {
      const std::string key = std::to_string((r * 7919u) % 100003u);
      record.replace(1, key.size(), key);
      writer.add(record.data());
    }
    writer.commit();
    Workspace ws;
    ws.area(1).use(table);
    ws.area(1).index_on("KEY", index);
  }
  bool mounted() const { return medium->mounted(); }
  void leave_free(uint64_t free) { ASSERT_TRUE(medium->fill_but(free)); }
  bool left_over() const {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().ends_with(".new~")) return true;
    return false;
  }
};

TEST(FullMedium, TheBuiltSizeIsWhatABuildWrites) {
  EXPECT_EQ(NtxIndex::built_size(0, 7), 2048u);  // the header and an empty root
  testing_support::TempDir tmp;
  for (uint32_t count : {0u, 1u, 70u, 5000u, 100000u}) {
    std::vector<char> keys(static_cast<size_t>(count) * 7);
    for (uint32_t r = 0; r < count; ++r) {
      char key[8];
      std::snprintf(key, sizeof key, "%07u", (r * 31u) % 99991u);
      std::memcpy(keys.data() + static_cast<size_t>(r) * 7, key, 7);
    }
    NtxIndex::build(tmp / "X.NTX", "COUNT", 7, 0, keys.data(), count);
    EXPECT_EQ(fs::file_size(tmp / "X.NTX"), NtxIndex::built_size(count, 7)) << count;
  }
}

TEST(FullMedium, AnIndexWithoutRoomForASecondIsBuiltOverTheOld) {
  FullMedium m;
  if (!m.mounted()) GTEST_SKIP() << m.medium->why_not();
  const uint64_t size = fs::file_size(m.index);
  m.leave_free(size / 4);
  Workspace ws;
  ws.area(1).use(m.table);
  ws.area(1).index_on("KEY", m.index);
  EXPECT_EQ(fs::file_size(m.index), size);
  EXPECT_EQ(testing_support::ntx_entries(m.index), kRecords);
  EXPECT_FALSE(m.left_over());
  ws.area(1).close();
  ws.area(1).use(m.table, {IndexFile(m.index, {"KEY"})});  // and it opens with its checks
}

TEST(FullMedium, WithoutRoomEvenOverItselfNothingIsWrittenAndTheShortfallIsSaid) {
  FullMedium m;
  if (!m.mounted()) GTEST_SKIP() << m.medium->why_not();
  const uint64_t size = fs::file_size(m.index);
  // A damaged index of two pages where the whole one was.
  const std::string damaged = testing_support::read_file(m.index).substr(0, 2048);
  testing_support::write_file(m.index, damaged);
  m.leave_free(16 << 10);
  Workspace ws;
  ws.area(1).use(m.table);
  try {
    ws.area(1).index_on("KEY", m.index);
    ADD_FAILURE() << "built without room";
  } catch (const NoRoomError& e) {
    // What the index still lacks: its size, less its two pages and the
    // 16 KiB free (a page of the medium either way).
    EXPECT_GE(e.shortfall(), size - 2048 - (16 << 10) - 4096);
    EXPECT_LE(e.shortfall(), size - 2048 - (16 << 10) + 4096);
    EXPECT_EQ(e.file(), m.index.string());
  }
  EXPECT_EQ(testing_support::read_file(m.index), damaged);
  EXPECT_FALSE(m.left_over());
}

// The issue a full medium made of every later start: the rollback of a
// change that filled it cuts the tables back (no room needed), then builds
// the indexes anew, which wanted room for a second copy of each.
TEST(FullMedium, AChangeUndoneOnAFullMediumIsPutRightWithoutRoomForNewIndexes) {
  FullMedium m;
  if (!m.mounted()) GTEST_SKIP() << m.medium->why_not();
  m.leave_free(fs::file_size(m.index) / 4);
  const fs::path journal = m.tmp / "CHANGE.JNL";
  {
    Workspace ws;
    WorkArea& lines = ws.area(2);
    lines.use(m.table, {IndexFile(m.index, {"KEY"})});
    Journal change(journal);
    change.enlist(lines);
    EXPECT_THROW(
        for (;;) lines.append_record({{"KEY", Value::text("ZZZZ")}}), NoRoomError);
  }  // undone here
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_EQ(DbfTable(m.table).record_count(), kRecords);
  EXPECT_EQ(testing_support::ntx_entries(m.index), kRecords);
  EXPECT_FALSE(m.left_over());
}

}  // namespace
