#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <ctime>
#include <unistd.h>

#include "base/files.h"
#include "support/ntx_walk.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/ntx_index.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// One field of each type used here. The header takes 32 + 5 * 32 + 1 = 193 bytes and a record 1 +
// 20 + 7 + 8 + 1 + 8 = 45, the leading 1 being the deletion flag; the sizes worked out in the
// tests rest on this.
const Schema kLines = {
    {"L1", FieldType::Character, 20, 0},
    {"COUNT", FieldType::Numeric, 7, 0},
    {"SIZE", FieldType::Numeric, 8, 2},
    {"OK", FieldType::Logical, 1, 0},
    {"WHEN", FieldType::Date, 8, 0},
};

// Starts from the table's blank record, so the flag byte is blank and SIZE, OK and WHEN stay
// empty. The table only lends its layout: nothing is written to it, and the caller owns the image.
std::string make_record(DbfTable& t, const std::string& l1, double count) {
  std::string rec(t.blank_record(), t.record_length());
  store_value(rec.data(), *t.field("L1"), Value::text(l1));
  store_value(rec.data(), *t.field("COUNT"), Value::number(count));
  return rec;
}

// The count of records is the 32-bit number at bytes 4 to 7, low byte first. memcpy avoids an
// unaligned read, and the value is right on a little-endian machine. The string must hold at least
// 8 bytes.
uint32_t header_count(const std::string& bytes) {
  uint32_t n;
  std::memcpy(&n, bytes.data() + 4, 4);
  return n;
}

// A table of `n` records "line i" / i, written by us.
std::filesystem::path filled(const TempDir& dir, int n, const char* name = "t.dbf") {
  // The new, empty table is opened as shape just to give make_record the field layout. With n = 0
  // the result is a table without records.
  auto path = dir / name;
  DbfTable::create(path, kLines);
  DbfTable shape(path);
  DbfWriter w(path, kLines);
  for (int i = 1; i <= n; ++i) w.add(make_record(shape, "line " + std::to_string(i), i).data());
  w.commit();
  return path;
}

}  // namespace

TEST(DbfTable, CreatesTheHeaderOtherToolsExpect) {
  TempDir dir;
  auto path = filled(dir, 2);
  std::string b = read_file(path);
  // Worked out from the layout and not asked of the engine, so a wrong length in the engine can't
  // confirm itself: 193 and 45.
  const uint32_t header_len = 32 + 32 * 5 + 1, rec_len = 1 + 20 + 7 + 8 + 1 + 8;
  // The last byte is the end marker: 193 + 2 * 45 + 1 = 284.
  ASSERT_EQ(b.size(), header_len + 2 * rec_len + 1);
  EXPECT_EQ(b[0], 0x03);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // The year is stored as years since 1900, just as tm_year has it, while tm_mon counts from 0 and
  // needs 1 added.
  EXPECT_EQ(static_cast<uint8_t>(b[1]), tm.tm_year);
  EXPECT_EQ(b[2], tm.tm_mon + 1);
  EXPECT_EQ(b[3], tm.tm_mday);
  EXPECT_EQ(header_count(b), 2u);
  // Both lengths are 16-bit numbers, low byte first. The casts keep a byte of 0x80 or more from
  // being sign-extended: 193 is such a byte.
  EXPECT_EQ(static_cast<uint8_t>(b[8]) | static_cast<uint8_t>(b[9]) << 8, static_cast<int>(header_len));
  EXPECT_EQ(static_cast<uint8_t>(b[10]) | static_cast<uint8_t>(b[11]) << 8, static_cast<int>(rec_len));
  EXPECT_EQ(b[29], 0x01);
  // Field descriptors are 32 bytes each, from byte 32 on. The name fills 11 bytes padded with
  // zeros, the type letter is at offset 11 and the width at 16, so the second field's are at 64 +
  // 11 and 64 + 16.
  EXPECT_EQ(std::string(b.data() + 32, 11), std::string("L1\0\0\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(b[32 + 11], 'C');
  EXPECT_EQ(b[64 + 11], 'N');
  EXPECT_EQ(b[64 + 16], 7);
  EXPECT_EQ(b[header_len - 1], 0x0D);
  // A blank flag, L1 padded on the right to 20, COUNT padded on the left to 7.
  EXPECT_EQ(b.substr(header_len, 1 + 20 + 7), " line 1                    1");
  EXPECT_EQ(b.back(), 0x1A);
}

TEST(DbfTable, RefusesFieldListsThatCannotBeATable) {
  TempDir dir;
  // In turn: no fields; a name of 11 characters; a blank in a name; two names that differ only in
  // case; a number too wide; a width of 3 that the point and two decimals use up, leaving no digit
  // before them; a date that is not 8 wide; a field of no width.
  const std::vector<Schema> bad = {
      {},
      {{"TOOLONGNAME", FieldType::Character, 5, 0}},
      {{"A B", FieldType::Character, 5, 0}},
      {{"A", FieldType::Character, 5, 0}, {"a", FieldType::Character, 5, 0}},
      {{"N", FieldType::Numeric, 21, 0}},
      {{"N", FieldType::Numeric, 3, 2}},
      {{"D", FieldType::Date, 6, 0}},
      {{"C", FieldType::Character, 0, 0}},
  };
  for (const Schema& s : bad) {
    try {
      DbfTable::create(dir / "x.dbf", s);
      ADD_FAILURE() << "accepted " << (s.empty() ? "no fields" : s[0].name);
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database);
    }
  }
  // A refused field list must leave no file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.dbf"));
}

TEST(DbfTable, StoresValuesRightAlignedAndRefusesWhatDoesNotFit) {
  struct Case {
    const char* field;
    Value value;
    const char* stored;  // nullptr: Error
  };
  // Text that is too long is cut to the width, but a number that doesn't fit is refused, since
  // cutting digits would change its value: 123456.7 needs 9 places as 123456.70. Infinity, NaN and
  // a value of the wrong type are refused too. Halves go away from zero, 2.5 to 3, but -1.005
  // gives -1.00 because the nearest double lies just short of it.
  const Case cases[] = {
      {"COUNT", Value::number(42), "     42"},
      {"COUNT", Value::number(-5), "     -5"},
      {"COUNT", Value::number(9999999), "9999999"},
      {"COUNT", Value::number(10000000), nullptr},
      {"COUNT", Value::number(1.0 / 0.0), nullptr},
      {"COUNT", Value::number(std::nan("")), nullptr},
      {"COUNT", Value::number(2.5), "      3"},
      {"SIZE", Value::number(-1.005), "   -1.00"},
      {"SIZE", Value::number(12345.678), "12345.68"},
      {"SIZE", Value::number(123456.7), nullptr},
      {"L1", Value::text("abc"), "abc                 "},
      {"L1", Value::text("123456789012345678901234"), "12345678901234567890"},
      {"L1", Value::number(1), nullptr},
      {"COUNT", Value::text("1"), nullptr},
      {"OK", Value::logical(true), "T"},
      {"WHEN", Value::date("19970105"), "19970105"},
  };
  TempDir dir;
  // No records are needed: the table serves only for its layout.
  auto path = filled(dir, 0);
  DbfTable t(path);
  for (const Case& c : cases) {
    std::string rec(t.blank_record(), t.record_length());
    const FieldInfo& f = *t.field(c.field);
    if (!c.stored) {
      EXPECT_THROW(store_value(rec.data(), f, c.value), Error) << c.field;
      continue;
    }
    store_value(rec.data(), f, c.value);
    EXPECT_EQ(field_bytes(rec.data(), f), c.stored) << c.field;
    if (f.def.type == FieldType::Numeric) {
      // A number read back equals its stored text, so 12345.678 comes back as 12345.68.
      EXPECT_EQ(field_value(rec.data(), f).number(), std::stod(c.stored)) << c.field;
    }
  }
}

TEST(FieldCodec, NumbersAreWrittenAsStrWritesThem) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;  // nullptr: does not fit
  };
  // A minus sign takes a place, so -123456 fits in 7 and -1234567 does not; 1e15 fits in 16 and
  // -1e15 does not. A result that rounds to zero loses its sign: -0.4 gives " 0".
  const Case cases[] = {
      {0, 7, 0, "      0"},         {-0.0, 3, 0, "  0"},          {42, 7, 0, "     42"},
      {1234567, 7, 0, "1234567"},   {12345678, 7, 0, nullptr},     {-123456, 7, 0, "-123456"},
      {-1234567, 7, 0, nullptr},    {2.5, 3, 0, "  3"},            {-2.5, 3, 0, " -3"},
      {0.4, 1, 0, "0"},             {-0.4, 2, 0, " 0"},            {999999999999999, 15, 0, "999999999999999"},
      {1e15, 16, 0, "1000000000000000"}, {-1e15, 16, 0, nullptr}, {1e300, 20, 0, nullptr},
      {3.14159, 6, 2, "  3.14"},    {-1.005, 6, 2, " -1.00"},      {12.5, 4, 1, "12.5"},
      {12.5, 3, 1, nullptr},
  };
  for (const Case& c : cases) {
    // The question marks show whether anything was written: a number that doesn't fit must leave
    // the buffer as it was, with no half-written digits.
    std::string out(static_cast<size_t>(c.width), '?');
    const bool ok = format_number(c.value, c.width, c.decimals, out.data());
    EXPECT_EQ(ok, c.text != nullptr) << c.value << " in " << c.width;
    EXPECT_EQ(out, c.text ? c.text : std::string(static_cast<size_t>(c.width), '?')) << c.value << " in " << c.width;
  }
}

TEST(DbfTable, ReadsForwardsBackwardsAndByJumps) {
  TempDir dir;
  const int n = 250000;  // 11 MB: read in blocks, not whole
  auto path = filled(dir, n);
  DbfTable t(path);
  ASSERT_EQ(t.record_count(), static_cast<uint32_t>(n));
  const FieldInfo& count = *t.field("COUNT");
  // The field is parsed at once, before another call to record can replace the block its pointer
  // leads into.
  auto at = [&](uint32_t r) { return parse_number(field_bytes(t.record(r), count)); };
  for (uint32_t r = 1; r <= static_cast<uint32_t>(n); ++r) ASSERT_EQ(at(r), r);
  // Stops although r is unsigned: at 0 the condition r >= 1 fails before the value could wrap.
  for (uint32_t r = n; r >= 1; --r) ASSERT_EQ(at(r), r);
  // Jumps both ways, near and far, so that neither a forward nor a backward run of reads can be
  // counted on.
  for (uint32_t r : {1u, 39999u, 20000u, 5u, 40000u, 13107u}) EXPECT_EQ(at(r), r);
  // Record numbers start at 1 and end at the count; one past it throws instead of giving stray
  // bytes.
  EXPECT_THROW(t.record(n + 1), Error);
}

// A walk by an index goes back and forth between places of the table, each
// read on from where it was (two disks' lines interleaved, say), and at
// times to more places than the table keeps blocks for.
TEST(DbfTable, AWalkBetweenPlacesReadsEachRecordAndEveryWrite) {
  TempDir dir;
  const uint32_t n = 250000;  // 11 MB: read in blocks, not whole
  auto path = filled(dir, static_cast<int>(n));
  DbfTable t(path);
  const FieldInfo& count = *t.field("COUNT");
  auto at = [&](uint32_t r) { return static_cast<uint32_t>(parse_number(field_bytes(t.record(r), count))); };
  // Two runs taken in turn, records 1 to 30000 and 200000 to 229999, each going on from where it
  // stood.
  for (uint32_t i = 0; i < 30000; ++i) {
    ASSERT_EQ(at(1 + i), 1 + i);
    ASSERT_EQ(at(200000 + i), 200000 + i);
  }
  // Six places in turn, so blocks have to be given up and read again; the highest record asked for
  // is 241999, still inside the table.
  for (uint32_t i = 0; i < 2000; ++i)
    for (uint32_t place : {10u, 60000u, 120000u, 180000u, 240000u, 35000u}) ASSERT_EQ(at(place + i), place + i);

  // A write to a record read before, then another place read: the record
  // reads as written, now and after the other places.
  at(500);
  // Record 500 has been read and the table has then moved elsewhere, so the write concerns a block
  // that may be held but isn't the latest. If only the latest were brought up to date, the old
  // bytes would come back.
  at(100000);
  std::string rec = make_record(t, "changed", 7);
  t.write_record(500, rec.data());
  // The whole image is compared, since COUNT is now 7 in record 500 and no longer gives the
  // record's number.
  EXPECT_EQ(std::string(t.record(500), rec.size()), rec);
  at(100001);
  at(150000);
  EXPECT_EQ(std::string(t.record(500), rec.size()), rec);
  // The neighbours must be unharmed by the write.
  EXPECT_EQ(at(499), 499u);
  EXPECT_EQ(at(501), 501u);

  // The last records read, then another place; an append follows them.
  at(n);
  // Moves away from the end, so the append has to cope with an earlier block that stops at the old
  // last record.
  at(3);
  t.append(make_record(t, "appended", n + 1).data());
  EXPECT_EQ(at(n + 1), n + 1);
  EXPECT_EQ(at(n), n);
  EXPECT_EQ(at(4), 4u);

  // Opened while t is still open: the writes must be in the file already, not wait for t to be
  // closed.
  DbfTable again(path);
  EXPECT_EQ(std::string(again.record(500), rec.size()), rec);
  EXPECT_EQ(again.record_count(), n + 1);
}

TEST(DbfTable, WritesKeepTheCacheAndTheHeaderCurrent) {
  TempDir dir;
  auto path = filled(dir, 3);
  DbfTable t(path);
  t.record(1);  // the block now holds records 1..3
  std::string rec = make_record(t, "changed", 7);
  // An asterisk in the first byte marks the record as deleted; it keeps its number and can still
  // be read.
  rec[0] = '*';
  t.write_record(2, rec.data());
  uint32_t r4 = t.append(make_record(t, "four", 4).data());
  EXPECT_EQ(r4, 4u);
  EXPECT_EQ(std::string(t.record(2), rec.size()), rec);
  EXPECT_EQ(field_bytes(t.record(4), *t.field("L1")).substr(0, 4), "four");

  DbfTable again(path);
  EXPECT_EQ(again.record_count(), 4u);
  EXPECT_EQ(again.record(2)[0], '*');
  std::string b = read_file(path);
  EXPECT_EQ(header_count(b), 4u);
  // The appended record takes the place of the end marker, so a new one has to follow it.
  EXPECT_EQ(b.back(), 0x1A);
}

TEST(DbfTable, PackAndZapRewriteTheFile) {
  TempDir dir;
  auto path = filled(dir, 6);
  DbfTable t(path);
  // The first, a middle and the last record are deleted. Records 2, 3 and 5 remain and are
  // renumbered 1, 2 and 3 in the same order.
  for (uint32_t r : {1u, 4u, 6u}) {
    // A copy, because record gives a pointer to the table's own bytes, which must change only
    // through write_record.
    std::string rec(t.record(r), t.record_length());
    rec[0] = '*';
    t.write_record(r, rec.data());
  }
  t.pack();
  ASSERT_EQ(t.record_count(), 3u);
  const FieldInfo& count = *t.field("COUNT");
  EXPECT_EQ(parse_number(field_bytes(t.record(1), count)), 2);
  EXPECT_EQ(parse_number(field_bytes(t.record(2), count)), 3);
  EXPECT_EQ(parse_number(field_bytes(t.record(3), count)), 5);
  EXPECT_EQ(header_count(read_file(path)), 3u);
  // The packed table must not leave a helper file lying next to it.
  EXPECT_FALSE(std::filesystem::exists(base::beside(path)));
  // The new record must go by the count after packing and become number 4, not 7.
  t.append(make_record(t, "after pack", 9).data());
  EXPECT_EQ(DbfTable(path).record_count(), 4u);

  t.zap();
  EXPECT_EQ(t.record_count(), 0u);
  std::string b = read_file(path);
  // Only the header and the end marker are left.
  EXPECT_EQ(b.size(), t.header_length() + 1);
  EXPECT_EQ(b.back(), 0x1A);
  EXPECT_EQ(DbfTable(path).record_count(), 0u);
}

// A pack and an index build write their file beside the old one and
// rename it into place: the new file is as private as the old one was.
TEST(DbfTable, RewritesKeepTheModeOfTheFileTheyReplace) {
  TempDir dir;
  auto path = filled(dir, 3);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  DbfTable t(path);
  std::string rec(t.record(2), t.record_length());
  rec[0] = '*';
  t.write_record(2, rec.data());
  ASSERT_TRUE(t.pack());
  EXPECT_EQ(testing_support::file_mode(path), 0600u);
  const auto index = dir / "t.ntx";
  write_file(index, "old");
  ASSERT_EQ(::chmod(index.c_str(), 0640), 0);
  NtxIndex::build(index, "L1", 4, 0, "bbbbaaaa", 2);
  EXPECT_EQ(testing_support::file_mode(index), 0640u);
  EXPECT_EQ(testing_support::ntx_entries(index), 2u);
}

// Damage done to a table we wrote, and how it opens.
TEST(DbfTable, OpensDamagedFilesAsTheyDeserve) {
  struct Case {
    const char* what;
    std::function<void(std::string&, uint32_t header_len, uint32_t rec_len)> damage;
    int records;  // -1: a Database error naming the file
  };
  const Case cases[] = {
      {"intact", [](std::string&, uint32_t, uint32_t) {}, 5},
      {"stale header count", [](std::string& b, uint32_t, uint32_t) { b[4] = 3; }, 5},
      {"stale count, no end marker", [](std::string& b, uint32_t, uint32_t) { b[4] = 2; b.pop_back(); }, 5},
      {"header padded after its terminator",
       [](std::string& b, uint32_t h, uint32_t) { b.insert(h, 1, '\0'); b[8] = static_cast<char>(b[8] + 1); }, 5},
      {"garbage after the end marker", [](std::string& b, uint32_t, uint32_t) { b += std::string(300, 'x'); }, 5},
      {"a whole deleted record after the end marker",
       [](std::string& b, uint32_t, uint32_t r) { b += "*" + std::string(r - 1, 'y'); }, 5},
      {"cut inside the last record", [](std::string& b, uint32_t, uint32_t r) { b.resize(b.size() - 1 - r / 2); }, 4},
      {"cut inside a record past a stale count",
       [](std::string& b, uint32_t, uint32_t r) { b[4] = 4; b.resize(b.size() - 1 - r / 2); }, 4},
      {"header count beyond the file", [](std::string& b, uint32_t, uint32_t) { b[4] = 9; }, 5},
      {"header length one byte long", [](std::string& b, uint32_t, uint32_t) { ++b[8]; }, -1},
      {"header length one byte short", [](std::string& b, uint32_t, uint32_t) { --b[8]; }, -1},
      {"first record without its flag", [](std::string& b, uint32_t h, uint32_t) { b[h] = 'x'; }, -1},
      {"no terminator after the field list", [](std::string& b, uint32_t h, uint32_t) { b[h - 1] = 'C'; }, -1},
      {"unknown version byte", [](std::string& b, uint32_t, uint32_t) { b[0] = 0x42; }, -1},
      {"record length that does not match", [](std::string& b, uint32_t, uint32_t) { b[10] = 3; }, -1},
      {"header length past the end", [](std::string& b, uint32_t, uint32_t) { b[9] = 0x7F; }, -1},
      {"unknown field type", [](std::string& b, uint32_t, uint32_t) { b[32 + 11] = 'X'; }, -1},
      {"only a few bytes", [](std::string& b, uint32_t, uint32_t) { b.resize(20); }, -1},
      {"a text file", [](std::string& b, uint32_t, uint32_t) { b = "hello, this is not a table\n" + std::string(100, 'z'); }, -1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto path = filled(dir, 5);
    std::string b = read_file(path);
    uint32_t header_len = 32 + 32 * 5 + 1, rec_len = (static_cast<uint32_t>(b.size()) - header_len - 1) / 5;
    c.damage(b, header_len, rec_len);
    write_file(path, b);
    try {
      DbfTable t(path);
      ASSERT_EQ(c.records, static_cast<int>(t.record_count())) << c.what;
      // Every record reads, and the next write puts the header right.
      for (uint32_t r = 1; r <= t.record_count(); ++r)
        EXPECT_EQ(parse_number(field_bytes(t.record(r), *t.field("COUNT"))), r) << c.what;
      const uint32_t after = static_cast<uint32_t>(c.records) + 1;
      t.append(make_record(t, "next", after).data());
      EXPECT_EQ(header_count(read_file(path)), after) << c.what;
      EXPECT_EQ(DbfTable(path).record_count(), after) << c.what;
    } catch (const OpenError&) {
      ADD_FAILURE() << c.what;
    } catch (const Error& e) {
      EXPECT_EQ(c.records, -1) << c.what << ": " << e.what();
      EXPECT_EQ(e.kind(), ErrorKind::Database) << c.what;
      EXPECT_EQ(e.name(), path.string()) << c.what;
    }
  }
}

// A header length one or two bytes off reads every record shifted: the
// open refuses it, naming where the field list shows the records start
// when the file bears that out, and the repair puts the header right with
// the old file kept as NAME.BAK.
TEST(DbfTable, AHeaderLengthThatDoesNotFitItsFieldListIsRefusedAndRepaired) {
  struct Case {
    const char* what;
    int header_change;   // added to the header length
    bool nul_room;       // a NUL left after the terminator first, as other tools do
    const char* info;
  };
  const Case cases[] = {
      {"one byte long", 1, false, "Table header reaches into its first record:"},
      {"two bytes long", 2, false, "Table header reaches into its first record:"},
      {"one byte short", -1, false, "Table header ends inside its field list:"},
      {"long past the room other tools leave", 1, true, "Table header reaches into its first record:"},
      {"short of the room other tools leave", -1, true, "Table records do not start where its header says:"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    auto path = filled(dir, 5);
    std::string b = read_file(path);
    uint16_t header_length = static_cast<uint16_t>(32 + 32 * 5 + 1);
    if (c.nul_room) b.insert(header_length++, 1, '\0');
    b[8] = static_cast<char>(header_length + c.header_change);
    write_file(path, b);
    try {
      DbfTable t(path);
      ADD_FAILURE() << c.what << ": opened";
      continue;
    } catch (const TableLayoutError& e) {
      EXPECT_EQ(e.info(), c.info) << c.what;
      EXPECT_EQ(e.table(), path.string()) << c.what;
      ASSERT_EQ(e.records_at(), std::optional<uint32_t>(header_length)) << c.what;
    }
    DbfTable::repair_header_length(path, header_length);
    EXPECT_EQ(read_file(dir / "t.BAK"), b) << c.what;
    DbfTable t(path);
    ASSERT_EQ(t.record_count(), 5u) << c.what;
    for (uint32_t r = 1; r <= 5; ++r) {
      EXPECT_EQ(parse_number(field_bytes(t.record(r), *t.field("COUNT"))), r) << c.what;
      EXPECT_EQ(field_bytes(t.record(r), *t.field("L1")).substr(0, 6), "line " + std::to_string(r)) << c.what;
    }
  }
  // Damage the field list cannot explain is refused with nothing to repair.
  TempDir dir;
  auto path = filled(dir, 5);
  std::string b = read_file(path);
  b[32 + 32 * 5 + 1] = 'x';
  write_file(path, b);
  try {
    DbfTable t(path);
    ADD_FAILURE() << "a first record without its flag opened";
  } catch (const TableLayoutError& e) {
    EXPECT_EQ(e.info(), "Table records do not start where its header says:");
    EXPECT_EQ(e.records_at(), std::nullopt);
  }
}

// A record read that does not start with a record flag is misread: its
// read fails, naming the table and the record, in a block and in a copy
// (what the scan reads).
TEST(DbfTable, ARecordWithoutItsFlagIsNotRead) {
  TempDir dir;
  auto path = filled(dir, 5);
  std::string b = read_file(path);
  const uint32_t rec_len = (static_cast<uint32_t>(b.size()) - (32 + 32 * 5 + 1) - 1) / 5;
  b[32 + 32 * 5 + 1 + 3 * rec_len] = '#';  // record 4
  write_file(path, b);
  DbfTable t(path);
  std::vector<char> out(5 * rec_len);
  for (const std::function<void()>& read : std::vector<std::function<void()>>{
           [&] { t.record(4); }, [&] { t.read_records(2, 3, out.data()); }}) {
    try {
      read();
      ADD_FAILURE() << "record 4 was read";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Database);
      EXPECT_EQ(std::string(e.what()), "Record 4 starts with neither a blank nor *: " + path.string());
    }
  }
  t.read_records(1, 3, out.data());
  EXPECT_EQ(parse_number(field_bytes(out.data() + 2 * rec_len, *t.field("COUNT"))), 3);
}

// A table whose header counts more records than it holds, or whose last
// record is cut short, opens with the whole records and says what it
// found; the first write puts the header right and keeps the cut record's
// bytes in NAME.BAK, and the next open finds nothing amiss.
TEST(DbfTable, AShortTableOpensWithItsWholeRecordsAndIsPutRightAtItsFirstWrite) {
  struct Case {
    const char* what;
    uint8_t counted;
    size_t cut;  // bytes of the last record left, 0: the record whole
    DbfTable::Shortfall found;
  };
  for (const Case& c : {Case{"counts 9 of 5", 9, 0, {9, 5, 0}}, Case{"last record cut", 5, 29, {5, 4, 29}},
                        Case{"counts 7, last record cut", 7, 1, {7, 4, 1}}}) {
    TempDir dir;
    auto path = filled(dir, 5);
    std::string b = read_file(path);
    const size_t rec_len = (b.size() - (32 + 32 * 5 + 1) - 1) / 5;
    b[4] = static_cast<char>(c.counted);
    if (c.cut) b.resize(b.size() - 1 - rec_len + c.cut);
    write_file(path, b);
    DbfTable t(path);
    ASSERT_TRUE(t.shortfall()) << c.what;
    EXPECT_EQ(t.shortfall()->counted, c.found.counted) << c.what;
    EXPECT_EQ(t.shortfall()->whole, c.found.whole) << c.what;
    EXPECT_EQ(t.shortfall()->cut_bytes, c.found.cut_bytes) << c.what;
    EXPECT_EQ(t.record_count(), c.found.whole) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "t.BAK")) << c.what << ": kept before any write";
    t.append(make_record(t, "added", 9).data());
    EXPECT_FALSE(t.shortfall()) << c.what;
    if (c.cut) EXPECT_EQ(read_file(dir / "t.BAK"), b.substr(b.size() - c.cut)) << c.what;
    else EXPECT_FALSE(std::filesystem::exists(dir / "t.BAK")) << c.what;
    const std::string after = read_file(path);
    EXPECT_EQ(header_count(after), c.found.whole + 1) << c.what;
    EXPECT_EQ(after.size(), 32 + 32 * 5 + 1 + (c.found.whole + 1) * rec_len + 1) << c.what;
    EXPECT_EQ(after.back(), 0x1A) << c.what;
    DbfTable again(path);
    EXPECT_FALSE(again.shortfall()) << c.what;
    EXPECT_EQ(parse_number(field_bytes(again.record(c.found.whole + 1), *again.field("COUNT"))), 9) << c.what;
  }
}

TEST(DbfTable, OpenFailuresCarryThePathAndErrno) {
  TempDir dir;
  try {
    DbfTable t(dir / "missing.dbf");
    ADD_FAILURE();
  } catch (const OpenError& e) {
    // A missing file is told apart from a damaged one by the system's error number.
    EXPECT_EQ(e.sys_errno(), ENOENT);
    EXPECT_EQ(e.name(), (dir / "missing.dbf").string());
  }
}

// A file size limit stands in for a full disk: the record is written only
// in part, as on a disk that fills up during a read.
TEST(DbfTable, AFailedAppendCutsTheFileBackToItsSizeBefore) {
  TempDir dir;
  auto path = filled(dir, 5);
  const std::string before = read_file(path);
  DbfTable t(path);
  const std::string record = make_record(t, "six", 6);
  // Declared outside the block so that the message outlives the limit, which must be lifted before
  // the checks and the second append.
  std::string what;
  {
    // The limit is 419 + 22 = 441 bytes, while six records need 193 + 270 + 1 = 464, so the write
    // starts and can't finish.
    testing_support::FileSizeLimit full(before.size() + t.record_length() / 2);
    try {
      t.append(record.data());
    } catch (const Error& e) {
      what = e.what();
    }
  }
  EXPECT_EQ(what, "Write error (File too large) in " + path.string());
  EXPECT_EQ(t.record_count(), 5u);
  // Byte for byte the same, so the part of the record that was written is gone and the end marker
  // and header count are as before.
  EXPECT_EQ(read_file(path), before);
  EXPECT_EQ(DbfTable(path).record_count(), 5u);
  // The table goes on as if the failed append had never been tried.
  EXPECT_EQ(t.append(record.data()), 6u);
  EXPECT_EQ(parse_number(field_bytes(DbfTable(path).record(6), *t.field("COUNT"))), 6);
}

// Records appended side by side go in with one write: all of them, read
// back as they were given, or (a full disk) none.
TEST(DbfTable, RecordsAppendedTogetherGoInWholeOrNotAtAll) {
  TempDir dir;
  auto path = filled(dir, 5);
  const std::string before = read_file(path);
  DbfTable t(path);
  std::string three;
  for (int n = 6; n <= 8; ++n) three += make_record(t, "n" + std::to_string(n), n);
  {
    testing_support::FileSizeLimit full(before.size() + 2 * t.record_length());
    EXPECT_THROW(t.append(three.data(), 3), Error);
  }
  EXPECT_EQ(t.record_count(), 5u);
  EXPECT_EQ(read_file(path), before);
  t.record(5);  // a block ending at the last record, which the append grows
  EXPECT_EQ(t.append(three.data(), 3), 8u);
  for (uint32_t n = 6; n <= 8; ++n) {
    EXPECT_EQ(parse_number(field_bytes(t.record(n), *t.field("COUNT"))), n) << "as this table holds it";
    EXPECT_EQ(parse_number(field_bytes(DbfTable(path).record(n), *t.field("COUNT"))), n) << "as the file holds it";
  }
  EXPECT_EQ(DbfTable(path).record_count(), 8u);
}

TEST(DbfTable, WriteErrorsSayWhy) {
  // On Linux every write to /dev/full fails for want of space, which gives the disk-full error
  // without filling a disk.
  File full = File::open("/dev/full", true);
  try {
    full.write_at(0, "x", 1);
    ADD_FAILURE();
  } catch (const Error& e) {
    // A failed write is of kind Other: the table itself isn't damaged, so Database would mislead.
    EXPECT_EQ(e.kind(), ErrorKind::Other);
    EXPECT_EQ(std::string(e.what()), "Write error (disk full) in /dev/full");
  }
}

// Zap stopped dead at each of its steps: the table opens afterwards either
// as it was or empty, never with a count of records that are not there.
TEST(DbfTable, ZapKilledAtEachStepLeavesTheOldOrTheEmptyTable) {
  for (const char* point : {"zap: count written", "zap: end marker written"}) {
    TempDir dir;
    auto path = filled(dir, 5);
    // The zap runs in a child process, which also keeps the test hook out of this one.
    const int status = testing_support::exit_status_in_child([&] {
      DbfTable t(path);
      DbfTable::set_test_hook([&](const char* reached) {
        // _exit ends the child at once without running destructors, so nothing can be tidied up on
        // the way out, as when a program is killed.
        if (std::string(reached) == point) _exit(9);
      });
      t.zap();
    });
    // Status 9 comes only from the hook, so this proves the step was reached and the zap didn't
    // simply run to its end.
    ASSERT_EQ(status, 9) << point;
    DbfTable t(path);
    // Empty is one of the two outcomes allowed. Otherwise all five records must be there with
    // their values.
    if (t.record_count() == 0) continue;
    ASSERT_EQ(t.record_count(), 5u) << point;
    for (uint32_t r = 1; r <= 5; ++r) EXPECT_EQ(parse_number(field_bytes(t.record(r), *t.field("COUNT"))), r) << point;
  }
}

TEST(FieldCodec, WholeNumbersAreTruncatedAndClampedNotCast) {
  struct Case {
    const char* text;  // as a field or a capture holds it
    int64_t whole;
  };
  // Fractions are cut towards zero, so -5.7 gives -5 and 2.9 gives 2. Blanks and NaN give 0, and
  // whatever lies beyond 15 digits, infinity included, stops at 999999999999999 with its sign. A
  // plain cast of such values to int64_t would be undefined behaviour in C++.
  const Case cases[] = {
      {"     42", 42},       {"   -5.7", -5},
      {"    2.9", 2},        {"       ", 0},
      {"inf    ", 999999999999999},  {"-inf", -999999999999999},
      {"nan", 0},          {"1e300", 999999999999999},
      {"99999999999999999999", 999999999999999},
      {"999999999999999", 999999999999999},
  };
  for (const Case& c : cases) EXPECT_EQ(whole_number(parse_number(c.text)), c.whole) << c.text;
}

TEST(FieldCodec, IntegersKeepEverySixtyFourBitDigit) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  const Case cases[] = {
      {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
      {"   9007199254740993", 9007199254740993},  // a double holds ...992 or ...994
      {"   ", 0},  {" 12 ", 12},  {"9223372036854775808", std::nullopt},
      {"1.5", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt}, {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(xbase::parse_integer(c.text), c.value) << c.text;
  char out[19];
  ASSERT_TRUE(xbase::format_integer(INT64_MAX, 19, out));
  EXPECT_EQ(std::string(out, 19), "9223372036854775807");
  ASSERT_TRUE(xbase::format_integer(-42, 19, out));
  EXPECT_EQ(std::string(out, 19), std::string(16, ' ') + "-42");
  std::memset(out, 'x', sizeof out);
  EXPECT_FALSE(xbase::format_integer(INT64_MIN, 19, out));
  EXPECT_EQ(std::string(out, 19), std::string(19, 'x'));
}
