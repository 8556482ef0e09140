// A line's disk is found by its COUNT: the first disk in record order that
// holds it, none for a COUNT no disk holds, also when a COUNT is past what
// 32 bits hold.
#include <gtest/gtest.h>

#include "core/catalog_schema.h"
#include "core/catalog_tables.h"
#include "core/work_areas.h"
#include "find/catalog_view.h"
#include "find_fixture.h"
#include "xbase/dbf_table.h"

namespace find_test {
namespace {

TEST(CatalogView, FindsTheFirstDiskInRecordOrderWithTheCount) {
  FindFixture fx;
  fx.catalogue({Disk{"   1", "Five", 5}, Disk{"   2", "Three", 3}, Disk{"   3", "Nine", 9}, Disk{"   4", "Three too", 3}},
               {});
  find::CatalogView cat(fx.st);
  const std::pair<long, uint32_t> cases[] = {{3, 2}, {9, 3}, {5, 1}, {4, 5}, {0, 5}, {-3, 5}};
  for (auto [count, record] : cases) {
    cat.find_disk(count);
    EXPECT_EQ(cat.disks.recno(), record) << "COUNT " << count;
  }
}

TEST(CatalogView, ACountPastThirtyTwoBitsIsFoundInFull) {
  FindFixture fx;
  fx.catalogue({}, {});
  core::close_all_tables(fx.st);
  // A disk table written by another tool, its COUNT twelve digits wide.
  xbase::Schema wide = core::disk_table_schema();
  for (xbase::FieldDef& f : wide)
    if (f.name == "COUNT") f.length = 12;
  const auto path = fx.path_of(fx.st.SS);
  {
    xbase::DbfWriter w(path, wide);
    std::string rec(w.record_length(), ' ');
    for (const char* count : {"5000000000", "705032704", "7"}) {  // 705032704 is 5000000000 cut to 32 bits
      rec.assign(w.record_length(), ' ');
      const std::string c(count);
      // COUNT lies after TNUM, TITLE, CODE, RMK and RMK2.
      size_t at = 1;
      for (const xbase::FieldDef& f : wide) {
        if (f.name == "COUNT") break;
        at += f.length;
      }
      rec.replace(at + 12 - c.size(), c.size(), c);
      w.add(rec.data());
    }
    w.commit();
  }
  xbase::Workspace ws;
  ws.area(1).use(path);
  ws.area(1).index_on("TNUM", fx.path_of(fx.st.TT + ".NTX"));
  ws.area(1).close();
  core::open_catalog_tables(fx.st);
  find::CatalogView cat(fx.st);
  cat.find_disk(5000000000L);
  EXPECT_EQ(cat.disks.recno(), 1u);
  cat.find_disk(705032704L);
  EXPECT_EQ(cat.disks.recno(), 2u);
  cat.find_disk(7);
  EXPECT_EQ(cat.disks.recno(), 3u);
  cat.find_disk(8);
  EXPECT_TRUE(cat.disks.eof());
}

}  // namespace
}  // namespace find_test
