// A settings table the program cannot read as it stands, and what is kept
// of it when it is made anew. Each damaged table is made by a few lines from
// the sound one the program ships.
#include "core/settings_repair.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/catalog_schema.h"
#include "core/program_files.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"

namespace {

namespace fs = std::filesystem;

// The shipped settings table with DAT "C", FNAME "DISKS" and FILL 12.
struct Settings {
  testing_support::TempDir tmp;
  std::string own_copy, found;
  Settings() {
    core::write_program_files(tmp.path());
    own_copy = testing_support::read_file(tmp / "COLOUR.SET");
    found = own_copy;
    set("DAT", "C");
    set("FNAME", "DISKS   ");
    set("FILL", "     12");
  }
  xbase::FieldInfo info(const char* field) {
    testing_support::write_file(tmp / "look.dbf", own_copy);
    return *xbase::DbfTable(tmp / "look.dbf").field(field);
  }
  size_t at(const char* field) { return 737 + info(field).offset; }  // 737: the header of 22 fields
  void set(const char* field, const std::string& bytes) { found.replace(at(field), bytes.size(), bytes); }
  void retype(const char* field, char type) {
    testing_support::write_file(tmp / "look.dbf", own_copy);
    found[32 + 32 * xbase::DbfTable(tmp / "look.dbf").field_index(field) + 11] = type;
  }
  // A field of a table made anew, as stored.
  std::string field_of(const std::string& table, const char* field) {
    testing_support::write_file(tmp / "made.dbf", table);
    xbase::DbfTable t(tmp / "made.dbf");
    return std::string(xbase::field_bytes(t.record(1), *t.field(field)));
  }
};

TEST(SettingsRepair, WhatKeepsATableFromServingAndWhatIsKept) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> damage;
    const char* fault;
    size_t kept;
    const char* dat;
    const char* fname;
    const char* fill;
    const char* red;  // past the fields that the damage hides
  };
  const Case cases[] = {
      {"sound", [](Settings&) {}, "", 22, "C", "DISKS   ", "     12", "A"},
      {"cut after FNAME", [](Settings& s) { s.found.resize(s.at("RED")); }, "Its Record Is Cut Short", 2, "C",
       "DISKS   ", "      0", "A"},
      {"cut inside FNAME", [](Settings& s) { s.found.resize(s.at("FNAME") + 3); }, "Its Record Is Cut Short", 1, "C",
       "VOSKS   ", "      0", "A"},
      {"FILL a text field, holding a number",
       [](Settings& s) { s.retype("FILL", 'C'); }, "Field FILL Is Of Another Type", 22, "C", "DISKS   ", "     12", "A"},
      {"FILL a text field, holding words",
       [](Settings& s) {
         s.retype("FILL", 'C');
         s.set("FILL", "lots   ");
       },
       "Field FILL Is Of Another Type", 21, "C", "DISKS   ", "      0", "A"},
      {"DAT a number field", [](Settings& s) { s.retype("DAT", 'N'); }, "Field DAT Is Of Another Type", 22, "C",
       "DISKS   ", "     12", "A"},
      {"FNAME of an unknown type", [](Settings& s) { s.retype("FNAME", 'X'); }, "Field FNAME Is Of An Unknown Type", 21,
       "C", "VOSKS   ", "     12", "A"},
      {"FNAME zeroed by a crash", [](Settings& s) { s.set("FNAME", std::string(8, '\0')); }, "", 21, "C", "VOSKS   ",
       "     12", "A"},
      {"the record flag damaged", [](Settings& s) { s.found[737] = 'X'; }, "Its Record Is Damaged", 22, "C",
       "DISKS   ", "     12", "A"},
      {"a record longer than its fields", [](Settings& s) { s.found[10] = static_cast<char>(s.found[10] + 1); },
       "Its Fields Do Not Fill Its Record", 22, "C", "DISKS   ", "     12", "A"},
      {"not a table", [](Settings& s) { s.found = "hello, world\n"; }, "Its Header Cannot Be Read", 0, "Z", "VOSKS   ",
       "      0", "A"},
      {"no record",
       [](Settings& s) {
         s.found.resize(737);
         s.found[4] = 0;  // the count
       },
       "", 0, "Z", "VOSKS   ", "      0", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settings s;
    c.damage(s);
    EXPECT_EQ(core::settings_fault(s.found, s.own_copy), c.fault);
    const core::SettingsMadeAnew made = core::settings_made_anew(s.found, s.own_copy);
    EXPECT_EQ(made.kept, c.kept);
    EXPECT_EQ(made.fields, 22u);
    EXPECT_EQ(s.field_of(made.table, "DAT"), c.dat);
    EXPECT_EQ(s.field_of(made.table, "FNAME"), c.fname);
    EXPECT_EQ(s.field_of(made.table, "FILL"), c.fill);
    EXPECT_EQ(s.field_of(made.table, "RED"), c.red);
  }
}

// A table of an older layout: a field the program reads is not there,
// the ones that are keep their values; one of another width is read too.
TEST(SettingsRepair, AMissingFieldIsTheFactoryOneAndAnotherWidthIsRead) {
  Settings s;
  xbase::Schema older = core::settings_schema();
  older.pop_back();      // no TIP6
  older[1].length = 10;  // FNAME of 10
  const fs::path path = s.tmp / "older.dbf";
  xbase::DbfTable::create(path, older);
  {
    xbase::DbfTable t(path);
    std::string record(t.blank_record(), t.record_length());
    xbase::store_value(record.data(), *t.field("DAT"), xbase::Value::text("D"));
    xbase::store_value(record.data(), *t.field("FNAME"), xbase::Value::text("CATALOG"));
    xbase::store_value(record.data(), *t.field("USET"), xbase::Value::number(40));
    t.append(record.data());
  }
  const std::string found = testing_support::read_file(path);
  EXPECT_EQ(core::settings_fault(found, s.own_copy), "Field TIP6 Is Missing");
  const core::SettingsMadeAnew made = core::settings_made_anew(found, s.own_copy);
  EXPECT_EQ(made.kept, 21u);
  EXPECT_EQ(s.field_of(made.table, "DAT"), "D");
  EXPECT_EQ(s.field_of(made.table, "FNAME"), "CATALOG ");
  EXPECT_EQ(s.field_of(made.table, "USET"), "     40");
  EXPECT_EQ(s.field_of(made.table, "TIP6"), "F1 shows this box from any screen.      ");
}

// A number field that cannot hold what the program writes into it at
// every start (the counters) does not serve: narrower than the program's,
// or with places after the point (USET N(7,248) stopped every start with
// "NUMERIC VALUE DOES NOT FIT FIELD USET"). Made anew, it keeps the value.
TEST(SettingsRepair, ANumberFieldThatCannotHoldTheCountersDoesNotServe) {
  struct Case {
    const char* what;
    uint8_t length, decimals;
  };
  for (const Case& c : {Case{"narrower", 2, 0}, Case{"places after the point", 7, 2}}) {
    Settings s;
    xbase::Schema layout = core::settings_schema();
    for (xbase::FieldDef& field : layout)
      if (field.name == "USET") field = {"USET", xbase::FieldType::Numeric, c.length, c.decimals};
    const fs::path path = s.tmp / "narrow.dbf";
    xbase::DbfTable::create(path, layout);
    {
      xbase::DbfTable t(path);
      std::string record(t.blank_record(), t.record_length());
      xbase::store_value(record.data(), *t.field("USET"), xbase::Value::number(40));
      t.append(record.data());
    }
    const std::string found = testing_support::read_file(path);
    EXPECT_EQ(core::settings_fault(found, s.own_copy), "Field USET Cannot Hold Its Numbers") << c.what;
    EXPECT_EQ(s.field_of(core::settings_made_anew(found, s.own_copy).table, "USET"), "     40") << c.what;
  }
}

}  // namespace
