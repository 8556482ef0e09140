// The lines of the disks a report prints next, found on threads of their
// own, are the lines the report's own walk finds, in the same order: disks
// in TNUM order far apart in the line table, disks without lines, a disk
// whose lines do not lie together, lines hidden by SET DELETED, batches
// too full for a disk's lines; and a damaged index is met at the same
// disk, after the same lines.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "print/chosen_disks.h"
#include "print/disk_lines_ahead.h"
#include "print_fixture.h"
#include "xbase/checked_indexes.h"
#include "xbase/errors.h"
#include "xbase/file_io.h"
#include "xbase/ntx_index.h"

namespace print_test {
namespace {

// What the report's own walk finds of the current disk: its lines' texts,
// and the fault it meets ("" when none).
struct Walked {
  std::vector<std::string> texts;
  std::string fault;
  bool operator==(const Walked&) const = default;
};

// The lines from where the area stands, as long as they are the disk's.
void walk_on(print::ChosenDisks& disks, Walked& w) {
  while (disks.on_line_of_disk()) {
    w.texts.emplace_back(disks.line().text());
    disks.lines.skip();
  }
}

Walked walk_here(print::ChosenDisks& disks, const core::DiskRecord& disk) {
  Walked w;
  try {
    disks.seek_lines(disk);
    walk_on(disks, w);
  } catch (const xbase::Error& e) {
    w.fault = e.info();
  }
  return w;
}

// The same through the lines found ahead, walked on here where they say.
Walked walk_ahead(print::ChosenDisks& disks, const core::DiskRecord& disk, const print::DiskLinesAhead::Lines& found) {
  Walked w;
  const print::DiskLinesAhead::Found& how = found.found();
  for (size_t i = 0; i < found.size(); ++i) w.texts.emplace_back(found.text(i));
  try {
    if (how.fault) std::rethrow_exception(how.fault);
    if (how.walk_here) return walk_here(disks, disk);
    if (how.next_recno != 0) {
      disks.go_on_at(disk, how.next_recno);
      walk_on(disks, w);
    }
  } catch (const xbase::Error& e) {
    w.fault = e.info();
  }
  return w;
}

struct Compared {
  std::vector<Walked> here, ahead;
  int walked_on = 0, walked_here = 0;  // disks past a batch's lines
};

// Every chosen disk (area 3 from its first record) walked both ways.
Compared compare(core::State& st, print::DiskLinesAhead::Batches batches) {
  print::ChosenDisks disks(st);
  Compared c;
  std::vector<std::string> records;
  for (disks.disks.go_top(); !disks.disks.eof(); disks.disks.skip())
    records.emplace_back(disks.disks.record(), disks.disks.table().record_length());
  for (const std::string& r : records) c.here.push_back(walk_here(disks, core::DiskRecord(disks.disk_layout(), r.data())));
  print::DiskLinesAhead ahead(disks.lines, disks.disk_layout(), st.ws.deleted_hidden(), 3, batches);
  size_t asked = 0;
  for (const std::string& r : records) {
    while (asked < records.size() && ahead.wants_more()) ahead.ask(records[asked++]);
    const core::DiskRecord disk(disks.disk_layout(), r.data());
    const print::DiskLinesAhead::Lines found = ahead.take();
    c.walked_on += found.found().next_recno != 0;
    c.walked_here += found.found().walk_here;
    c.ahead.push_back(walk_ahead(disks, disk, found));
  }
  return c;
}

// 30 disks whose TNUMs put them in the order 1, 11, 21, 2, 12, 22, ...;
// disk n has n % 7 lines (COUNT n), disk 5 two more at the end of the
// table, and every seventh line is deleted.
struct SpreadCatalogue : PrintFixture {
  SpreadCatalogue() {
    std::vector<Disk> disks = numbered_disks(30);
    for (Disk& d : disks) d.TNUM = right((d.COUNT - 1) % 10 * 10 + (d.COUNT - 1) / 10 + 1);
    std::vector<Line> lines;
    for (long n = 1; n <= 30; ++n)
      for (long i = 1; i <= n % 7; ++i) lines.push_back({file_line("D" + std::to_string(n) + "L" + std::to_string(i)), n});
    lines.push_back({file_line("D5LATE1"), 5});
    lines.push_back({file_line("D5LATE2"), 5});
    catalogue(disks, lines);
    xbase::WorkArea& l = st.ws.area(core::Area::FileLines);
    for (uint32_t r = 7; r <= l.lastrec(); r += 7) {
      l.go_to(r);
      l.delete_record();
    }
  }
};

TEST(DiskLinesAhead, FindsWhatTheReportsWalkFindsInItsOrder) {
  for (bool hidden : {false, true}) {
    SpreadCatalogue fx;
    fx.st.ws.set_deleted(hidden);
    const Compared c = compare(fx.st, {4, 1000});
    ASSERT_EQ(c.here.size(), 30u);
    EXPECT_EQ(c.here, c.ahead) << hidden;
    // Disk 5 (the 13th in TNUM order): its five lines, then the two late ones.
    EXPECT_EQ(c.here[12].texts.size(), hidden ? 6u : 7u);
    EXPECT_EQ(c.here[12].texts.back(), file_line("D5LATE2"));
    EXPECT_TRUE(c.here[18].texts.empty()) << "disk 7 has no lines";
    EXPECT_EQ(c.walked_on + c.walked_here, 0);
  }
}

// Batches of four disks and at most five lines: a disk past those is
// walked on here, from where its batch stopped (the batches' lines in
// TNUM order: 1 4 0 2 | 5 1 3 6 | 2 4 0 3 | 7 1 4 6 | 2 5 0 3 | 6 1 4 0 |
// 2 5 1 3 | 6 2: six disks) or from its start (the 18 after them).
TEST(DiskLinesAhead, ADiskPastAFullBatchIsWalkedOnHere) {
  SpreadCatalogue fx;
  const Compared c = compare(fx.st, {4, 5});
  EXPECT_EQ(c.here, c.ahead);
  EXPECT_EQ(c.walked_on, 6);
  EXPECT_EQ(c.walked_here, 18);
}

// 2,000 lines of 40 disks, 50 each; the open compares the keys of records
// 1, 8, 16, ... 48, 55, ... with their records. Record 51, the first line
// of disk 2, is given disk 1's key in the index (the order kept): disk 1's
// walk stops before it, disk 2's SEEK meets it just before where it
// lands. An entry naming record 2001 in place of record 103 of disk 3's
// lines is met in the walk, after the 49 lines before it, and by disk 4's
// SEEK just before where it lands.
TEST(DiskLinesAhead, ADamagedIndexIsMetAtTheSameDiskAfterTheSameLines) {
  PrintFixture fx;
  std::vector<Line> lines;
  for (long n = 1; n <= 40; ++n)
    for (int i = 1; i <= 50; ++i) lines.push_back({file_line("D" + std::to_string(n) + "L" + std::to_string(i)), n});
  fx.catalogue(numbered_disks(40), lines);
  fx.st.ws.area(core::Area::FileLines).close();
  const fs::path index = fx.drive_c / (fx.st.FFN + ".NTX");
  std::string keys;
  const auto key = [](long count) {  // as a numeric key is stored: zeros for the blanks
    const std::string digits = std::to_string(count);
    return std::string(7 - digits.size(), '0') + digits;
  };
  for (uint32_t r = 1; r <= 2000; ++r) keys += key(r == 51 ? 1 : (r - 1) / 50 + 1);
  keys += key(3);  // record 2001 among disk 3's lines, in the place of record 103
  xbase::NtxIndex::build(index, "COUNT", 7, 0, keys.data(), 2001);
  {
    xbase::NtxIndex ix(index);
    ASSERT_TRUE(ix.remove(key(3).data(), 103));
  }
  xbase::CheckedIndexes::remember(index, xbase::identity_of(index), 2000);  // as if walked
  core::open_catalog_tables(fx.st);
  const Compared c = compare(fx.st, {4, 1000});
  EXPECT_EQ(c.here, c.ahead);
  EXPECT_EQ(c.here[0].texts.size(), 50u);
  EXPECT_EQ(c.here[0].fault, "");
  EXPECT_EQ(c.here[1].texts.size(), 0u);
  EXPECT_EQ(c.here[1].fault, "Index key does not hold the value of record 51:");
  EXPECT_EQ(c.here[2].texts.size(), 49u);
  EXPECT_EQ(c.here[2].fault, "Index names a record the table does not have:");
  EXPECT_EQ(c.here[3].texts.size(), 0u);  // the entry before its first is record 2001's
  EXPECT_EQ(c.here[3].fault, "Index names a record the table does not have:");
  EXPECT_EQ(c.here[4].texts.size(), 50u);
  EXPECT_EQ(c.here[4].fault, "");
}

}  // namespace
}  // namespace print_test
