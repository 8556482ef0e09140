// Found records read back a stretch at a time: whether they lie close
// together (read with the records between them) or far apart (each alone),
// every one comes back as it is in the table, with its deletion flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record_stretches.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"

using testing_support::TempDir;

namespace {

const xbase::Schema kLines = {{"L1", xbase::FieldType::Character, 20, 0}, {"COUNT", xbase::FieldType::Numeric, 7, 0}};

TEST(RecordStretches, CloseAndFarRecordsComeBackAsStored) {
  TempDir dir;
  const auto path = dir / "lines.dbf";
  xbase::DbfTable::create(path, kLines);
  {
    xbase::DbfTable shape(path);
    xbase::DbfWriter writer(path, kLines);
    std::string record(shape.blank_record(), shape.record_length());
    for (int i = 1; i <= 60000; ++i) {
      xbase::store_value(record.data(), *shape.field("L1"), xbase::Value::text("line " + std::to_string(i)));
      writer.add(record.data());
    }
    writer.commit();
  }
  const xbase::DbfTable table(path);
  struct Case {
    const char* what;
    std::vector<uint32_t> records;
  };
  std::vector<uint32_t> every_tenth;
  for (uint32_t r = 7; r <= 60000; r += 10) every_tenth.push_back(r);
  const Case cases[] = {
      {"one", {31337}},
      {"far apart", {1, 20000, 40001, 60000}},
      {"close, then far", {2, 3, 5, 900, 1700, 52000, 52001}},
      {"every tenth", every_tenth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::RecordStretches stretches(table, c.records);
    for (size_t i = 0; i < c.records.size(); ++i) {
      const char* record = stretches.at(i);
      EXPECT_EQ(record[0], ' ');
      EXPECT_EQ(std::string(record + 1, 20), "line " + std::to_string(c.records[i]) +
                                                 std::string(15 - std::to_string(c.records[i]).size(), ' '));
    }
  }
}

}  // namespace
