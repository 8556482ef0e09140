// A line's disk is found by its COUNT: the first disk in record order that
// holds it, none for a COUNT no disk holds, also when a COUNT is past what
// 32 bits hold; near the start of the table by reading it, further on
// through the list of every disk.
#include <gtest/gtest.h>

#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/work_areas.h"
#include "find/catalog_view.h"
#include "find_fixture.h"
#include "xbase/dbf_table.h"
#include "xbase/workspace.h"

namespace find_test {
namespace {

// Disk records holding only these COUNTs, `width` digits wide, written as
// the catalogue's disk table with its index on TNUM.
void write_disks(FindFixture& fx, const std::vector<long>& counts, uint8_t width = core::kCountWidth) {
  fx.catalogue({}, {});
  core::close_all_tables(fx.st);
  xbase::Schema schema = core::disk_table_schema();
  size_t at = 1;  // where COUNT lies in a record
  for (size_t i = 0; i < schema.size() && schema[i].name != "COUNT"; ++i) at += schema[i].length;
  for (xbase::FieldDef& f : schema)
    if (f.name == "COUNT") f.length = width;
  const auto path = fx.path_of(fx.st.SS);
  {
    xbase::DbfWriter w(path, schema);
    std::string rec;
    for (long count : counts) {
      rec.assign(w.record_length(), ' ');
      const std::string c = std::to_string(count);
      rec.replace(at + width - c.size(), c.size(), c);
      w.add(rec.data());
    }
    w.commit();
  }
  xbase::Workspace ws;
  ws.area(1).use(path);
  ws.area(1).index_on("TNUM", fx.path_of(fx.st.TT + ".NTX"));
  ws.area(1).close();
  core::open_catalog_tables(fx.st);
}

// (COUNT, the record find_disk must stand on: past the end for none).
using Expected = std::vector<std::pair<long, uint32_t>>;

void expect_found(FindFixture& fx, const Expected& cases) {
  find::CatalogView cat(fx.st);
  for (auto [count, record] : cases) {
    cat.find_disk(count);
    EXPECT_EQ(cat.disks.recno(), record) << "COUNT " << count;
  }
}

TEST(CatalogView, FindsTheFirstDiskInRecordOrderWithTheCount) {
  FindFixture fx;
  write_disks(fx, {5, 3, 9, 3});
  expect_found(fx, {{3, 2}, {9, 3}, {5, 1}, {4, 5}, {0, 5}, {-3, 5}});
}

TEST(CatalogView, FarIntoALargeTableTheListOfDisksFinds) {
  // 100,000 disks: the first found by reading from the start, the last
  // through the list, a COUNT held twice at its first record either way.
  std::vector<long> counts;
  for (long i = 1; i <= 100000; ++i) counts.push_back(i == 99999 ? 7 : i);
  FindFixture fx;
  write_disks(fx, counts);
  expect_found(fx, {{3, 3}, {100000, 100000}, {7, 7}, {99999, 100001}, {50000, 50000}, {8, 8}});
}

TEST(CatalogView, ACountPastThirtyTwoBitsIsFoundInFull) {
  std::vector<long> counts(100000, 1);
  counts[99990] = 5000000000L;
  counts[99991] = 705032704L;  // 5000000000 cut to 32 bits
  FindFixture fx;
  write_disks(fx, counts, 12);
  expect_found(fx, {{5000000000L, 99991}, {705032704L, 99992}, {1, 1}, {2, 100001}});
}

}  // namespace
}  // namespace find_test
