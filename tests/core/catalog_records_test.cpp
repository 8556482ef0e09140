// The typed records: fields found by name whatever their order and width
// in a table, one fault naming the table and the field it lacks, numbers
// read as whole numbers, records built whole to be appended.
#include <gtest/gtest.h>

#include <string>

#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"

namespace {

using core::DiskField;
using core::LineField;
using xbase::FieldType;

// A disk table of another program's making: our fields in another order
// and other widths, with one of its own among them.
const xbase::Schema kForeignDisks = {
    {"COUNT", FieldType::Numeric, 5, 0}, {"OWNER", FieldType::Character, 3, 0},
    {"TITLE", FieldType::Character, 6, 0}, {"TNUM", FieldType::Character, 4, 0},
    {"CODE", FieldType::Character, 3, 0}, {"RMK", FieldType::Character, 4, 0},
    {"RMK2", FieldType::Character, 4, 0}, {"FREE", FieldType::Character, 5, 0},
    {"FREEZ", FieldType::Numeric, 8, 0}, {"FLAG", FieldType::Character, 1, 0},
};

// Makes the table, opens it and, when a record is given, appends that one record. append gets a
// bare pointer, so the string must hold the flag byte and the full width of all fields: 44 bytes
// for kForeignDisks. An empty string leaves the table without records.
xbase::DbfTable table_with(const testing_support::TempDir& dir, const std::string& name, const xbase::Schema& schema,
                           const std::string& record = {}) {
  const auto path = dir / name;
  xbase::DbfTable::create(path, schema);
  xbase::DbfTable table(path);
  if (!record.empty()) table.append(record.data());
  return table;
}

TEST(CatalogRecords, FieldsAreFoundByNameWhereverTheTableKeepsThem) {
  testing_support::TempDir dir;
  //                   flag COUNT    OWNER  TITLE     TNUM    CODE   RMK     RMK2    FREE     FREEZ        FLAG
  const std::string record = "*" "   42" "abc" "SPACE " "  12" "XYZ" "r1  " "r2  " "12 KB" " 1234567" "\x10";
  xbase::DbfTable table = table_with(dir, "DISKS.DBF", kForeignDisks, record);
  const core::DiskLayout layout(table);
  const core::DiskRecord disk(layout, table.record(1));
  EXPECT_TRUE(disk.deleted());
  EXPECT_EQ(disk.count(), 42);
  EXPECT_EQ(disk.title(), "SPACE ");
  EXPECT_EQ(disk.number(), "  12");
  EXPECT_EQ(disk.code(), "XYZ");
  EXPECT_EQ(disk.remark(), "r1  ");
  EXPECT_EQ(disk.second_remark(), "r2  ");
  EXPECT_EQ(disk.space_summary(), "12 KB");
  EXPECT_EQ(disk.free_bytes(), 1234567);
  EXPECT_EQ(disk.mark(), "\x10");
  EXPECT_EQ(disk.count_bytes(), "   42");
}

TEST(CatalogRecords, ATableWithoutAFieldIsOneFaultNamingTableAndField) {
  testing_support::TempDir dir;
  xbase::Schema schema = core::disk_table_schema();
  // The test rests on COUNT being sixth in disk_table_schema(); if that order changes, another
  // field goes and the names expected below no longer match.
  schema.erase(schema.begin() + 5);  // COUNT
  xbase::DbfTable table = table_with(dir, "VOSKS.DAT", schema);
  try {
    const core::DiskLayout layout(table);
    FAIL() << "no fault";
  } catch (const xbase::Error& e) {
    EXPECT_EQ(e.kind(), xbase::ErrorKind::UndefinedName);
    EXPECT_STREQ(e.what(), "Field not found in VOSKS.DAT: COUNT");
    EXPECT_EQ(e.name(), "COUNT");
  }
}

TEST(CatalogRecords, NumbersReadAsWholeNumbers) {
  testing_support::TempDir dir;
  const xbase::Schema schema = {{"L1", FieldType::Character, 2, 0}, {"COUNT", FieldType::Numeric, 6, 0}};
  // Each text fills the six bytes of COUNT. Blanks give 0, a fraction is cut towards zero (-3.9
  // gives -3), letters after the digits are dropped (12ab gives 12), and infinity is held at
  // fifteen nines.
  const struct {
    const char* count;
    long expected;
  } cases[] = {{"     7", 7}, {"      ", 0}, {"  -3.9", -3}, {"   inf", 999'999'999'999'999}, {"  12ab", 12}};
  for (const auto& c : cases) {
    // One flag byte, two bytes of L1, six of COUNT: nine in all. Each pass makes LINES.DBF anew
    // under one name, so record 1 is this case's own.
    xbase::DbfTable table = table_with(dir, "LINES.DBF", schema, std::string(" ab") + c.count);
    const core::LineLayout layout(table);
    EXPECT_EQ(core::FileLine(layout, table.record(1)).count(), c.expected) << c.count;
  }
}

TEST(CatalogRecords, ADiskRecordIsBuiltWholeAndUnmarked) {
  testing_support::TempDir dir;
  xbase::DbfTable table = table_with(dir, "DISKS.DBF", kForeignDisks);
  const core::DiskLayout layout(table);
  core::DiskValues disk{.number = "7", .title = "A TITLE LONGER THAN SIX", .code = "AB", .remark = "one",
                        .second_remark = "two", .space_summary = "FREE", .count = 31, .free_bytes = 4096};
  // Text is cut or padded on the right to fit its field, and numbers are set to the right. OWNER
  // is no field of ours, so its three bytes stay blank, as does the mark, which was not given a
  // value.
  EXPECT_EQ(core::disk_record(table, layout, disk).bytes(),
            " " "   31" "   " "A TITL" "7   " "AB " "one " "two " "FREE " "    4096" " ");

  disk.count = 123456;  // six digits in a field of five
  // A title too long is cut, but a number too wide is refused, because a COUNT short of a digit
  // would be another disk's number.
  EXPECT_THROW(core::disk_record(table, layout, disk), xbase::Error);
}

TEST(CatalogRecords, ALineBelongsToTheDiskWithItsCount) {
  testing_support::TempDir dir;
  xbase::DbfTable disks = table_with(dir, "DISKS.DBF", kForeignDisks, "    42" + std::string(43, ' '));
  const core::DiskLayout disk_layout(disks);
  const core::DiskRecord disk(disk_layout, disks.record(1));
  // The file lines' COUNT as wide as the disks' (bytes compared), and wider.
  for (const uint8_t width : {5, 7}) {
    const xbase::Schema schema = {{"L1", FieldType::Character, 2, 0}, {"COUNT", FieldType::Numeric, width, 0}};
    const std::string name = "LINES" + std::to_string(width) + ".DBF";
    xbase::DbfTable lines = table_with(dir, name, schema);
    const core::LineLayout line_layout(lines);
    core::RecordBuilder<core::LineLayout> line(lines, line_layout);
    // The builder is used again for each line: set writes over the last COUNT, and append stores
    // the bytes before the next turn. 420 is there because it begins with the same digits as 42.
    for (int64_t count : {42, 41, 420}) lines.append(line.set(LineField::Count, count).bytes().data());
    core::SameDisk same(disk_layout, line_layout);
    // set must come before holds, which compares against the disk that was set. At width 5 both
    // fields hold three blanks and 42; at width 7 the line has two blanks more, so equal numbers
    // have unequal bytes.
    EXPECT_EQ(same.set(disk), 42);
    EXPECT_TRUE(same.holds(core::FileLine(line_layout, lines.record(1)))) << name;
    EXPECT_FALSE(same.holds(core::FileLine(line_layout, lines.record(2)))) << name;
    EXPECT_FALSE(same.holds(core::FileLine(line_layout, lines.record(3)))) << name;
  }
}

}  // namespace
