#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <string_view>

#include "base/text.h"
#include "support/ntx_walk.h"
#include "support/test_support.h"
#include "xbase/checked_indexes.h"
#include "xbase/errors.h"
#include "xbase/journal.h"
#include "xbase/workspace.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

struct Row {
  std::string name;
  double n;
  bool deleted = false;
};

// Six records in a table NAME C(8), N N(3), with deleted ones and equal
// names, so that record order, NAME order and N order all differ.
const std::vector<Row> kRows = {
    {"DELTA", 4}, {"ALPHA", 1, true}, {"CHARLIE", 3}, {"BRAVO", 2}, {"ECHO", 5, true}, {"ALPHA", 6},
};

class WorkAreaTest : public ::testing::Test {
 protected:
  // Expressions look up their variables here. The map is searched by exact name, so tests store
  // names in upper case (SELECTN) though the expressions write them in lower case. A null result
  // means there is no such variable, which is how "nosuch" ends as an undefined name.
  WorkAreaTest() {
    ws.set_variables([this](std::string_view name) -> const Value* {
      auto it = vars.find(std::string(name));
      return it == vars.end() ? nullptr : &it->second;
    });
  }

  std::filesystem::path make_table(const std::string& name, const std::vector<Row>& rows) {
    auto path = dir / name;
    DbfTable::create(path, {{"NAME", FieldType::Character, 8, 0}, {"N", FieldType::Numeric, 3, 0}});
    // Area 9 serves as scratch space. Tests keep their own tables in other areas, because a table
    // left open here would be displaced by the next call.
    WorkArea& a = ws.area(9);
    a.use(path);
    for (const Row& r : rows) {
      a.append_blank();
      a.replace("NAME", Value::text(r.name));
      a.replace("N", Value::number(r.n));
      if (r.deleted) a.delete_record();
    }
    // Closed before the path is returned, so that the caller can open the table in an area and
    // with indexes of its choice.
    a.close();
    return path;
  }

  // kRows in t.dbf, open in area 1.
  WorkArea& open_rows() {
    WorkArea& a = ws.area(1);
    a.use(make_table("t.dbf", kRows));
    return a;
  }

  // NAME of record r of many_rows: "R0001", blank-padded to 8.
  static std::string row_name(int r) {
    std::string digits = std::to_string(r);
    return "R" + std::string(4 - digits.size(), '0') + digits + "   ";
  }
  // `records` records named R0001 ... in record order, in many.dbf:
  // more than the open compares with their keys.
  std::filesystem::path many_rows(int records) {
    std::vector<Row> rows;
    for (int r = 1; r <= records; ++r) rows.push_back({row_name(r), static_cast<double>(r % 1000)});
    return make_table("many.dbf", rows);
  }

  // kRows open in area 1 in NAME order, N order kept too.
  WorkArea& open_indexed_rows() {
    WorkArea& a = open_rows();
    // A copy of the path, taken while the table is open, since the use() below opens it anew.
    auto table = a.table().path();
    a.index_on("N", dir / "n.ntx");
    a.index_on("NAME", dir / "name.ntx");
    // The first index listed sets the order of movement and seeking; the second is only kept up to
    // date. Swapping the two would make walk() return N order.
    a.use(table, {dir / "name.ntx", dir / "n.ntx"});
    return a;
  }

  // The records of the area in its order, as "recno" numbers.
  std::vector<uint32_t> walk(WorkArea& a) {
    std::vector<uint32_t> out;
    // Goes through the area's own movement, so SET DELETED and a filter shorten the result. The
    // area is left at EOF.
    for (a.go_top(); !a.eof(); a.skip()) out.push_back(a.recno());
    return out;
  }

  // Members are destroyed in reverse order: the workspace goes first, then the variables its
  // lookup points into, and last the directory its files lie in. Keep ws at the end.
  TempDir dir;
  std::map<std::string, Value> vars;
  Workspace ws;
};

}  // namespace

// Movement under every combination of index, SET DELETED and filter.
TEST_F(WorkAreaTest, MovesOverVisibleRecordsOnly) {
  WorkArea& a = open_rows();
  auto table = a.table().path();
  a.index_on("NAME", dir / "name.ntx");  // ALPHA 2, ALPHA 6, BRAVO 4, CHARLIE 3, DELTA 1, ECHO 5
  // Closed here because each scenario opens the table again, with or without the index.
  a.close();
  enum Op { Top, Bottom, Skip, Goto };
  // arg is a signed distance for Skip and a record number for Goto; Top and Bottom ignore it. The
  // other members are the state expected after the step.
  struct Step {
    Op op;
    long arg;
    uint32_t recno;
    bool eof, bof;
  };
  // An empty filter string means that no filter is set.
  struct Scenario {
    const char* what;
    bool indexed, hide_deleted;
    const char* filter;
    std::vector<Step> steps;
  };
  // With six records, 7 is EOF. Skipping too far forward stops there, and skipping back from it
  // lands on the last visible record. Skipping too far back stays on the first visible record and
  // sets bof. Goto reaches a hidden record all the same, and the next skip starts from its place
  // in the order: with the index and deleted records hidden, Goto 2 stands on the first ALPHA, and
  // one skip leads to 6, the second ALPHA.
  const Scenario scenarios[] = {
      {"record order",
       false, false, "",
       {{Top, 0, 1, false, false}, {Skip, 1, 2, false, false}, {Skip, 10, 7, true, false}, {Skip, 1, 7, true, false},
        {Skip, -1, 6, false, false}, {Skip, -10, 1, false, true}, {Bottom, 0, 6, false, false},
        {Goto, 5, 5, false, false}, {Goto, 9, 7, true, false}, {Goto, 0, 7, true, false}}},
      {"record order, deleted hidden",
       false, true, "",
       {{Top, 0, 1, false, false}, {Skip, 1, 3, false, false}, {Skip, 2, 6, false, false}, {Skip, 1, 7, true, false},
        {Skip, -1, 6, false, false}, {Skip, -2, 3, false, false}, {Skip, -5, 1, false, true},
        {Goto, 2, 2, false, false}, {Skip, 1, 3, false, false}, {Goto, 5, 5, false, false}, {Skip, -1, 4, false, false}}},
      {"index order, deleted hidden",
       true, true, "",
       {{Top, 0, 6, false, false}, {Skip, 1, 4, false, false}, {Skip, 2, 1, false, false}, {Skip, 1, 7, true, false},
        {Skip, -1, 1, false, false}, {Bottom, 0, 1, false, false}, {Skip, -10, 6, false, true},
        {Goto, 3, 3, false, false}, {Skip, 1, 1, false, false}, {Goto, 2, 2, false, false}, {Skip, 1, 6, false, false}}},
      {"index order, filter",
       true, false, "n > 2",
       {{Top, 0, 6, false, false}, {Skip, 1, 3, false, false}, {Skip, 2, 5, false, false}, {Skip, 1, 7, true, false},
        {Bottom, 0, 5, false, false}, {Skip, -3, 6, false, false}, {Skip, -1, 6, false, true}}},
      {"filter that hides everything",
       true, false, "n > 100",
       {{Top, 0, 7, true, true}, {Bottom, 0, 7, true, true}, {Skip, 1, 7, true, false}, {Skip, -1, 7, true, true}}},
  };
  for (const Scenario& s : scenarios) {
    ws.set_deleted(s.hide_deleted);
    WorkArea& area = ws.area(1);
    area.use(table, s.indexed ? std::vector<IndexFile>{dir / "name.ntx"} : std::vector<IndexFile>{});
    if (*s.filter) area.set_filter(s.filter);
    // Steps are not independent: each starts where the one before it stopped. Every list begins
    // with Top, so the position left by opening or by setting the filter does not matter.
    for (size_t i = 0; i < s.steps.size(); ++i) {
      const Step& st = s.steps[i];
      switch (st.op) {
        case Top: area.go_top(); break;
        case Bottom: area.go_bottom(); break;
        case Skip: area.skip(st.arg); break;
        case Goto: area.go_to(static_cast<uint32_t>(st.arg)); break;
      }
      EXPECT_EQ(area.recno(), st.recno) << s.what << ", step " << i;
      EXPECT_EQ(area.eof(), st.eof) << s.what << ", step " << i;
      EXPECT_EQ(area.bof(), st.bof) << s.what << ", step " << i;
    }
  }
}

TEST_F(WorkAreaTest, EofIsABlankPhantomRecord) {
  WorkArea& a = open_rows();
  a.go_bottom();
  a.skip();
  ASSERT_TRUE(a.eof());
  EXPECT_EQ(a.recno(), a.lastrec() + 1);
  // The phantom record keeps the field's width, so NAME reads as eight blanks and not as an empty
  // string, while a blank N reads as 0.
  EXPECT_EQ(a.value("NAME").text(), "        ");
  EXPECT_EQ(a.value("N").number(), 0);
  a.replace("NAME", Value::text("NOWHERE"));  // nothing to change at EOF
  EXPECT_EQ(a.lastrec(), 6u);
  // Shows that the replace at EOF neither added a record nor spilled into the last real one.
  EXPECT_EQ(a.count("name = 'NOWHERE'"), 0u);

  // With no records, EOF is record 0 + 1 = 1, and both flags are set as soon as the table is open.
  WorkArea& empty = ws.area(2);
  empty.use(make_table("e.dbf", {}));
  EXPECT_TRUE(empty.eof());
  EXPECT_TRUE(empty.bof());
  EXPECT_EQ(empty.recno(), 1u);
}

TEST_F(WorkAreaTest, SeekFindsTheLeftmostVisibleKey) {
  WorkArea& a = open_rows();
  auto table = a.table().path();
  a.index_on("NAME", dir / "name.ntx");
  a.index_on("N", dir / "n.ntx");
  struct Case {
    const char* index;
    Value key;
    bool hide_deleted;
    uint32_t recno;  // 7 (EOF): not found
  };
  // A text key matches as a prefix: "AL" finds ALPHA 2, and with deleted records hidden the seek
  // passes over 2 to the equal key at 6. A key longer than the field is not cut to fit: "ALPHA
  // X" has its X in column 10 of an 8-wide key and must miss. Likewise 12345, too wide for N's
  // three digits, is simply not found and raises no error.
  const Case cases[] = {
      {"name.ntx", Value::text("ALPHA"), false, 2},  {"name.ntx", Value::text("ALPHA"), true, 6},
      {"name.ntx", Value::text("AL"), false, 2},     {"name.ntx", Value::text("ALPHA   "), false, 2},
      {"name.ntx", Value::text("B"), false, 4},      {"name.ntx", Value::text("ECHO"), true, 7},
      {"name.ntx", Value::text("ALPHAX"), false, 7}, {"name.ntx", Value::text("ZULU"), false, 7},
      {"name.ntx", Value::text("ALPHA    X"), false, 7}, {"n.ntx", Value::number(3), false, 3},
      {"n.ntx", Value::number(1), true, 7},          {"n.ntx", Value::number(7), false, 7},
      {"n.ntx", Value::number(-1), false, 7},        {"n.ntx", Value::number(12345), false, 7},
  };
  for (const Case& c : cases) {
    ws.set_deleted(c.hide_deleted);
    a.use(table, {dir / c.index});
    bool found = a.seek(c.key);
    EXPECT_EQ(found, c.recno != 7) << c.key.text() << c.key.number();
    EXPECT_EQ(a.found(), found);
    EXPECT_EQ(a.recno(), c.recno) << c.key.text() << c.key.number();
    // A failed seek goes to EOF, not to the next higher key.
    EXPECT_EQ(a.eof(), !found);
  }
  a.use(table, {dir / "n.ntx"});
  // A text key on a numeric index is an error, not a miss, even though "3" looks like a number.
  EXPECT_THROW(a.seek(Value::text("3")), Error);
  // Opened without indexes, the area has no order to seek in, and that is an error too.
  a.use(table);
  EXPECT_THROW(a.seek(Value::number(3)), Error);
}

// The lines of one disk: seek its COUNT, read on while COUNT holds, in
// the order they stand in the table.
TEST_F(WorkAreaTest, EqualKeysComeInRecordOrder) {
  auto path = dir / "lines.dbf";
  DbfTable::create(path, {{"L1", FieldType::Character, 10, 0}, {"COUNT", FieldType::Numeric, 7, 0}});
  WorkArea& a = ws.area(2);
  a.use(path);
  a.index_on("COUNT", dir / "lines.ntx");
  EXPECT_EQ(a.index(0).key_size(), 7);  // as wide as the field
  EXPECT_EQ(a.index(0).expression(), "COUNT");
  // Disks 1..40 with their lines interleaved, as re-reads leave them.
  std::map<int, std::vector<uint32_t>> lines_of;
  for (int i = 0; i < 4000; ++i) {
    int disk = (i * 7919) % 40 + 1;
    a.append_blank();
    a.replace("COUNT", Value::number(disk));
    a.replace("L1", Value::text("line " + std::to_string(i)));
    lines_of[disk].push_back(a.recno());
  }
  EXPECT_EQ(testing_support::ntx_entries(a.index(0).path()), 4000u);
  for (auto& [disk, expect] : lines_of) {
    std::vector<uint32_t> got;
    ASSERT_TRUE(a.seek(Value::number(disk)));
    for (; !a.eof() && a.value("COUNT").number() == disk; a.skip()) got.push_back(a.recno());
    ASSERT_EQ(got, expect) << disk;
  }
}

TEST_F(WorkAreaTest, IndexesStayCurrentThroughEveryChange) {
  WorkArea& a = open_indexed_rows();
  auto table = a.table().path();
  a.append_blank();  // 7
  a.replace("NAME", Value::text("AARDVARK"));
  a.replace("N", Value::number(9));
  a.go_to(3);
  a.replace("NAME", Value::text("ZULU"));  // moves to the end of the NAME order
  a.skip();
  EXPECT_TRUE(a.eof());  // ZULU is now last
  a.go_to(1);
  a.replace("N", Value::number(0));
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{7, 2, 6, 4, 1, 5, 3}));
  a.go_to(1);
  EXPECT_THROW(a.replace("N", Value::number(1000)), Error);  // does not fit: nothing changes
  EXPECT_EQ(a.value("N").number(), 0);

  a.go_to(7);
  a.delete_record();
  a.go_to(4);
  a.delete_record();
  a.pack();  // what is left: 1 DELTA 0, 2 ZULU 3, 3 ALPHA 6
  ASSERT_EQ(a.lastrec(), 3u);
  for (size_t i = 0; i < a.index_count(); ++i) EXPECT_EQ(testing_support::ntx_entries(a.index(i).path()), 3u);
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{3, 1, 2}));
  a.use(table, {dir / "n.ntx"});
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{1, 2, 3}));
  a.reindex();
  EXPECT_EQ(testing_support::ntx_entries(a.index(0).path()), 3u);
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_TRUE(a.seek(Value::number(6)));
  EXPECT_EQ(a.recno(), 3u);

  a.zap();
  EXPECT_EQ(a.lastrec(), 0u);
  EXPECT_TRUE(a.eof());
  EXPECT_EQ(testing_support::ntx_entries(a.index(0).path()), 0u);
  a.append_blank();
  EXPECT_TRUE(a.seek(Value::number(0)));
}

// A whole record appended at once: both indexes take its key, the change
// it makes inside a journal needs no before-image, and a record that
// cannot be stored leaves the files byte for byte as they were.
TEST_F(WorkAreaTest, AppendRecordStoresItWholeOrNotAtAll) {
  WorkArea& a = open_indexed_rows();
  auto table = a.table().path();

  int images = 0;
  Journal::set_test_hook([&](const char* at) { images += std::string_view(at) == "before-image written"; });
  {
    Journal j(dir / "change.jnl");
    j.enlist(a);
    EXPECT_EQ(a.append_record({{"name", Value::text("AARDVARK")}, {"N", Value::number(9)}}), 7u);
    EXPECT_EQ(a.recno(), 7u);
    EXPECT_FALSE(a.eof());
    EXPECT_EQ(a.value("NAME").text(), "AARDVARK");
    std::string bytes = std::string("*") + "BRAVO   " + "  8";
    EXPECT_EQ(a.append_record(bytes), 8u);
    EXPECT_TRUE(a.deleted());
    j.commit();
  }
  Journal::set_test_hook({});
  EXPECT_EQ(images, 0) << "an append changes no record in place";

  for (size_t i = 0; i < a.index_count(); ++i) EXPECT_EQ(testing_support::ntx_entries(a.index(i).path()), 8u);
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{7, 2, 6, 4, 8, 3, 1, 5}));  // equal keys in record order
  a.use(table, {dir / "n.ntx"});
  ASSERT_TRUE(a.seek(Value::number(8)));
  EXPECT_EQ(a.recno(), 8u);
  ASSERT_TRUE(a.seek(Value::number(9)));
  EXPECT_EQ(a.recno(), 7u);

  a.use(table, {dir / "name.ntx", dir / "n.ntx"});
  const std::string before[] = {read_file(table), read_file(dir / "name.ntx"), read_file(dir / "n.ntx")};
  struct Refused {
    const char* what;
    std::function<void()> append;
  };
  const Refused refused[] = {
      {"number too wide", [&] { a.append_record({{"NAME", Value::text("X")}, {"N", Value::number(1000)}}); }},
      {"wrong type", [&] { a.append_record({{"N", Value::text("12")}}); }},
      {"unknown field", [&] { a.append_record({{"NAME", Value::text("X")}, {"SIZE", Value::number(1)}}); }},
      {"short record", [&] { a.append_record(std::string(" ALPHA     1", 11)); }},
      {"not a record flag", [&] { a.append_record(std::string("\x1A") + "ALPHA   " + "  1"); }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_THROW(r.append(), Error);
    EXPECT_EQ(a.lastrec(), 8u);
  }
  const std::string after[] = {read_file(table), read_file(dir / "name.ntx"), read_file(dir / "n.ntx")};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i], before[i]) << "file " << i;
}

// Records appended side by side: one write, both indexes take each key,
// the area ends on the last; a batch with a bad record stores none of it.
TEST_F(WorkAreaTest, AppendRecordsStoresThemAllOrNone) {
  WorkArea& a = open_indexed_rows();
  const std::string three = std::string(" ") + "AARDVARK" + "  9" + "*BRAVO   " + "  8" + " ZULU    " + "  0";
  EXPECT_EQ(a.append_records(three), 9u);
  EXPECT_EQ(a.recno(), 9u);
  EXPECT_EQ(a.value("NAME").text(), "ZULU    ");
  for (size_t i = 0; i < a.index_count(); ++i) EXPECT_EQ(testing_support::ntx_entries(a.index(i).path()), 9u);
  EXPECT_EQ(walk(a), (std::vector<uint32_t>{7, 2, 6, 4, 8, 3, 1, 5, 9}));
  a.go_to(8);
  EXPECT_TRUE(a.deleted());
  const std::string before = read_file(a.table().path());
  EXPECT_THROW(a.append_records(std::string(" ") + "X       " + "  1" + "\x1A" + "Y       " + "  2"), Error);
  EXPECT_THROW(a.append_records(std::string(" ") + "X       " + "  1" + " Y"), Error);
  EXPECT_EQ(a.lastrec(), 9u);
  EXPECT_EQ(read_file(a.table().path()), before);
}

// Index pages held in memory over many appends to a large index: the
// area reads them all along, and they reach the file whole when written
// or when the area closes, however often the page cache filled up with
// pages read from the file on the way.
TEST_F(WorkAreaTest, HeldIndexPagesReachTheFile) {
  constexpr uint32_t kRecords = 40000;  // far more pages than are cached
  // Record r is named (r - 1) * 7919 mod kRecords: each name once, all
  // over the order, so every append splits somewhere else.
  auto name_of = [](uint32_t recno) { return std::to_string((recno - 1) * 7919 % kRecords); };
  for (bool close_instead : {false, true}) {
    SCOPED_TRACE(close_instead ? "closed" : "written");
    WorkArea& a = ws.area(1);
    a.use(make_table("held.dbf", {}));
    for (uint32_t r = 1; r <= kRecords / 2; ++r) a.append_record({{"NAME", Value::text(name_of(r))}});
    a.index_on("NAME", dir / "held.ntx");  // its pages in the file, none in memory
    a.hold_index_pages();
    for (uint32_t r = kRecords / 2 + 1; r <= kRecords; ++r) a.append_record({{"NAME", Value::text(name_of(r))}});
    ASSERT_TRUE(a.seek(Value::text(name_of(kRecords))));
    EXPECT_EQ(a.recno(), kRecords);
    if (close_instead) a.close();
    else a.write_held_index_pages();
    NtxIndex ntx(dir / "held.ntx");
    ASSERT_EQ(testing_support::ntx_entries(ntx.path()), kRecords);
    std::string last;
    uint32_t n = 0;
    for (bool on = ntx.first(); on; on = ntx.next(), ++n) {
      std::string key(ntx.key());
      ASSERT_LT(last, key);
      ASSERT_EQ(key.substr(0, key.find(' ')), name_of(ntx.recno()));
      last = key;
    }
    EXPECT_EQ(n, kRecords);
    a.close();
  }
}

TEST_F(WorkAreaTest, LocateCountReplaceAndRecall) {
  WorkArea& a = open_rows();
  EXPECT_EQ(a.count(), 6u);
  // The comparison matches by prefix: 'A' equals both ALPHA records.
  EXPECT_EQ(a.count("name = 'A'"), 2u);
  EXPECT_TRUE(a.eof());
  ws.set_deleted(true);
  EXPECT_EQ(a.count(), 4u);
  EXPECT_EQ(a.count("name = 'A'"), 1u);

  // Locating starts at the first record, even though the count before it left the area at EOF.
  EXPECT_TRUE(a.locate("n >= 3"));
  EXPECT_EQ(a.recno(), 1u);
  EXPECT_TRUE(a.continue_locate());
  EXPECT_EQ(a.recno(), 3u);
  EXPECT_TRUE(a.continue_locate());
  EXPECT_EQ(a.recno(), 6u);  // 5 is deleted
  EXPECT_FALSE(a.continue_locate());
  EXPECT_TRUE(a.eof());
  EXPECT_FALSE(a.locate("name = 'NONE'"));

  vars["SELECTN"] = Value::text("A");
  // The $ operator tests containment: DELTA, CHARLIE, BRAVO and ALPHA 6 have an A. 'X' + name is
  // nine characters for a field of eight, so the last blank is cut off; text is shortened where a
  // number that does not fit is refused.
  EXPECT_EQ(a.replace_all("NAME", "'X' + name", "selectn $ name"), 4u);  // not ALPHA(2), ECHO: deleted
  ws.set_deleted(false);
  EXPECT_EQ(a.count("name = 'X'"), 4u);
  EXPECT_EQ(a.count("name = 'XBRAVO'"), 1u);
  // Deleted records are visible again, so ECHO 5 is changed along with ALPHA 6.
  EXPECT_EQ(a.replace_all("N", Value::number(0), "n > 4"), 2u);
  EXPECT_EQ(a.count("n = 0"), 2u);
  EXPECT_EQ(a.recall_all(), 2u);
  ws.set_deleted(true);
  // SET DELETED is on, so a count of 6 proves that no deletion mark is left.
  EXPECT_EQ(a.count(), 6u);
}

TEST_F(WorkAreaTest, CopyToTakesVisibleRecordsInIndexOrder) {
  WorkArea& a = open_rows();
  auto table = a.table().path();
  a.index_on("NAME", dir / "name.ntx");
  ws.set_deleted(true);
  a.set_filter("n <> 3");
  EXPECT_EQ(a.copy_to(dir / "all.dbf"), 3u);  // ALPHA 6, BRAVO 4, DELTA 1
  // The condition comes on top of the filter and the hiding of deleted records: of ALPHA 6, BRAVO
  // 2 and DELTA 4, the last two pass. Only N is copied.
  EXPECT_EQ(a.copy_to(dir / "some.dbf", "n < 5", {"n"}), 2u);
  EXPECT_TRUE(a.eof());
  // The copies are read with deleted records shown, so that one copied by mistake would turn up.
  ws.set_deleted(false);

  WorkArea& b = ws.area(2);
  b.use(dir / "all.dbf");
  EXPECT_EQ(b.table().schema().size(), 2u);
  std::vector<std::string> names;
  for (b.go_top(); !b.eof(); b.skip()) names.push_back(b.value("NAME").text());
  EXPECT_EQ(names, (std::vector<std::string>{"ALPHA   ", "BRAVO   ", "DELTA   "}));
  b.use(dir / "some.dbf");
  ASSERT_EQ(b.table().schema().size(), 1u);
  EXPECT_EQ(b.table().schema()[0].name, "N");
  std::vector<double> ns;
  for (b.go_top(); !b.eof(); b.skip()) ns.push_back(b.value("N").number());
  EXPECT_EQ(ns, (std::vector<double>{2, 4}));
  EXPECT_THROW(a.copy_to(dir / "bad.dbf", "", {"NOSUCH"}), Error);
  // The field list is checked before the output file is created, so the failure leaves nothing
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.dbf"));
}

TEST_F(WorkAreaTest, AppendFromATableTakesFieldsByName) {
  auto src = dir / "src.dbf";
  DbfTable::create(src, {{"N", FieldType::Numeric, 5, 1},
                         {"NAME", FieldType::Character, 12, 0},
                         {"OTHER", FieldType::Character, 4, 0},
                         {"KIND", FieldType::Character, 1, 0}});
  WorkArea& s = ws.area(3);
  s.use(src);
  const std::vector<std::tuple<double, std::string, std::string>> rows = {
      {12.5, "LONGER NAME!", "F"}, {3, "SHORT", "V"}, {7, "DELETED", "F"}, {99.9, "BIG", "F"}};
  for (const auto& [n, name, kind] : rows) {
    s.append_blank();
    s.replace("N", Value::number(n));
    s.replace("NAME", Value::text(name));
    s.replace("KIND", Value::text(kind));
  }
  s.go_to(3);
  s.delete_record();
  s.close();

  auto table = make_table("t.dbf", {});
  WorkArea& a = ws.area(1);
  a.use(table);
  a.index_on("NAME", dir / "name.ntx");
  EXPECT_EQ(a.append_from(src, "kind = 'F' .and. n < 50"), 2u);
  ws.set_deleted(true);
  EXPECT_EQ(a.append_from(src), 3u);
  ws.set_deleted(false);
  std::vector<std::string> got;
  for (a.go_top(); !a.eof(); a.skip())
    got.push_back(a.value("NAME").text() + "|" + std::to_string(static_cast<int>(a.value("N").number())) +
                  (a.deleted() ? "*" : ""));
  EXPECT_EQ(got, (std::vector<std::string>{"BIG     |100", "DELETED |7*", "LONGER N|13", "LONGER N|13", "SHORT   |3"}));
  EXPECT_EQ(testing_support::ntx_entries(a.index(0).path()), 5u);
}

// The staging table's layout: a listing line fills L1 and spills over.
TEST_F(WorkAreaTest, AppendFromTextFillsRecordsByPosition) {
  auto path = dir / "red.sts";
  DbfTable::create(path, {{"L1", FieldType::Character, 80, 0},
                          {"DIT", FieldType::Character, 1, 0},
                          {"TNUM", FieldType::Character, 4, 0},
                          {"COUNT", FieldType::Numeric, 7, 0}});
  const std::string l80(80, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> l1;
    std::vector<std::string> dit_tnum;
  };
  // A line is laid over the record from its first byte without regard to field borders. The record
  // holds 80 + 1 + 4 + 7 = 92 characters, so of the 94 in the last case two are dropped; the rest
  // past TNUM falls into COUNT, which is not compared here.
  const std::vector<Case> cases = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}, {"", ""}},
      {"LF, no last newline", "one\ntwo", {"one", "two"}, {"", ""}},
      {"lone CR", "one\rtwo\r", {"one", "two"}, {"", ""}},
      {"empty lines are blank records", "\r\n\r\nend\r\n", {"", "", "end"}, {"", "", ""}},
      {"Ctrl-Z ends the file", "one\r\n\x1Agarbage\r\n", {"one"}, {""}},
      {"spill into the next fields", l80 + "DT123\r\n", {l80}, {"DT123"}},
      {"cut at the record's end", l80 + "D1234567890123\r\n", {l80}, {"D1234"}},
  };
  WorkArea& a = ws.area(1);
  for (const Case& c : cases) {
    a.use(path);
    // Empties the table left by the previous case, so the record counts start from nothing.
    a.zap();
    write_file(dir / "blick.txt", c.text);
    EXPECT_EQ(a.append_from_text(dir / "blick.txt"), c.l1.size()) << c.what;
    a.go_top();
    for (size_t i = 0; i < c.l1.size(); ++i, a.skip()) {
      ASSERT_FALSE(a.eof()) << c.what;
      std::string l1 = a.value("L1").text();
      EXPECT_EQ(l1, c.l1[i] + std::string(80 - c.l1[i].size(), ' ')) << c.what;
      std::string rest = a.value("DIT").text() + a.value("TNUM").text();
      EXPECT_EQ(rest, c.dit_tnum[i] + std::string(5 - c.dit_tnum[i].size(), ' ')) << c.what;
      EXPECT_FALSE(a.deleted());
    }
    EXPECT_TRUE(a.eof()) << c.what;
  }
}

TEST_F(WorkAreaTest, SortToIsStableOnSeveralKeys) {
  auto path = dir / "type.dat";
  DbfTable::create(path, {{"L1", FieldType::Character, 6, 0},
                          {"COUNT", FieldType::Numeric, 7, 0},
                          {"SORTER", FieldType::Character, 13, 0}});
  WorkArea& a = ws.area(2);
  a.use(path);
  // L1 tells the record apart; COUNT and SORTER carry ties on purpose.
  const std::vector<std::tuple<std::string, double, std::string>> rows = {
      {"r1", 10, "B"}, {"r2", 2, "A"}, {"r3", 10, "A"}, {"r4", 2, "B"}, {"r5", 10, "B"}, {"r6", 2, "A"}, {"r7", -1, "Z"}};
  for (const auto& [l1, count, sorter] : rows) {
    a.append_blank();
    a.replace("L1", Value::text(l1));
    a.replace("COUNT", Value::number(count));
    a.replace("SORTER", Value::text(sorter));
  }
  struct Case {
    std::vector<SortKey> keys;
    const char* condition;
    std::vector<std::string> order;
  };
  // A descending key does not reverse ties: in the second case r2 still comes before r6, and r1
  // before r5. COUNT sorts as a number, so -1 comes before 2 and 2 before 10. In the last case the
  // condition drops r7.
  const Case cases[] = {
      {{{"COUNT", false}, {"SORTER", false}}, "", {"r7", "r2", "r6", "r4", "r3", "r1", "r5"}},
      {{{"COUNT", false}, {"SORTER", true}}, "", {"r7", "r4", "r2", "r6", "r1", "r5", "r3"}},
      {{{"COUNT", true}}, "", {"r1", "r3", "r5", "r2", "r4", "r6", "r7"}},
      {{{"SORTER", false}}, "count > 0", {"r2", "r3", "r6", "r1", "r4", "r5"}},
  };
  WorkArea& b = ws.area(3);
  for (const Case& c : cases) {
    EXPECT_EQ(a.sort_to(dir / "blick.dat", c.keys, c.condition), c.order.size());
    b.use(dir / "blick.dat");
    std::vector<std::string> got;
    for (b.go_top(); !b.eof(); b.skip()) got.push_back(b.value("L1").text().substr(0, 2));
    EXPECT_EQ(got, c.order);
    // The next case writes blick.dat again, so the area must let go of it first.
    b.close();
  }
  EXPECT_THROW(a.sort_to(dir / "x.dat", {{"NOSUCH", false}}), Error);
}

// One numeric key: counted when its values are whole and span no more
// than the records (or 65,536), sorted as any key otherwise; either way in
// the order of the numbers, equal ones in record order, deleted ones left
// out when hidden.
TEST_F(WorkAreaTest, SortToOnOneNumberCountsOrSortsAlike) {
  auto path = dir / "numbers.dat";
  DbfTable::create(path, {{"L1", FieldType::Character, 3, 0}, {"COUNT", FieldType::Numeric, 9, 0}});
  WorkArea& a = ws.area(2);
  a.use(path);
  struct Case {
    const char* what;
    std::vector<double> counts;  // of records r1, r2, ...; r3 deleted
    bool descending;
    std::vector<std::string> order;  // with deleted records hidden
  };
  const Case cases[] = {
      {"a narrow range", {3, 1, 2, 1, 3, -2}, false, {"r6", "r2", "r4", "r1", "r5"}},
      {"a narrow range, descending", {3, 1, 2, 1, 3, -2}, true, {"r1", "r5", "r2", "r4", "r6"}},
      {"a range wider than can be counted", {99999999, 1, 5, -99999999, 1, 0}, false, {"r4", "r6", "r2", "r5", "r1"}},
      {"a range wider than can be counted, descending", {99999999, 1, 5, -99999999, 1, 0}, true,
       {"r1", "r2", "r5", "r6", "r4"}},
      {"one number", {7, 7, 7, 7}, false, {"r1", "r2", "r4"}},
  };
  WorkArea& b = ws.area(3);
  for (const Case& c : cases) {
    a.zap();
    for (size_t i = 0; i < c.counts.size(); ++i)
      a.append_record({{"L1", Value::text("r" + std::to_string(i + 1))}, {"COUNT", Value::number(c.counts[i])}});
    a.go_to(3);
    a.delete_record();
    ws.set_deleted(true);
    EXPECT_EQ(a.sort_to(dir / "sorted.dat", {{"COUNT", c.descending}}), c.order.size()) << c.what;
    ws.set_deleted(false);
    b.use(dir / "sorted.dat");
    std::vector<std::string> got;
    for (b.go_top(); !b.eof(); b.skip()) got.push_back(std::string(base::trim_right(b.value("L1").text())));
    EXPECT_EQ(got, c.order) << c.what;
    b.close();
  }
}

// Keys made by the caller; more records than the window the sort writes
// through, in an order far from record order: every record comes out once,
// in key order, equal keys in record order, deleted ones still deleted.
TEST_F(WorkAreaTest, SortToOnCallersKeysPastItsWriteWindow) {
  auto path = dir / "big.dat";
  DbfTable::create(path, {{"NAME", FieldType::Character, 190, 0}, {"N", FieldType::Numeric, 7, 0}});
  constexpr uint32_t kRecords = 60000;  // about 11 MiB of records
  {
    DbfWriter w(path, DbfTable(path).schema());
    // One flag byte, 190 for NAME and 7 for N. The name is set from the left at offset 1, the
    // number flush right at the record's end, as the field types require.
    std::string rec(198, ' ');
    for (uint32_t r = 1; r <= kRecords; ++r) {
      rec.assign(198, ' ');
      rec[0] = r % 7 == 0 ? '*' : ' ';
      std::string name = std::to_string(r);
      rec.replace(1, name.size(), name);
      std::string n = std::to_string((r * 7919u) % 1000);  // ties on purpose
      rec.replace(198 - n.size(), n.size(), n);
      w.add(rec.data());
    }
    w.commit();
  }
  WorkArea& a = ws.area(2);
  a.use(path);
  // Copied out of the table's description, because the key function below goes on using it during
  // the sort.
  const FieldInfo n_field = *a.table().field("N");
  // Descending on N: the key is 999 - N in three digits.
  auto key_of = [&](const char* record) {
    int n = static_cast<int>(parse_number(field_bytes(record, n_field)));
    char key[12];
    // Record 1 has N = 7919 mod 1000 = 919 and so the key "080". Leading zeros make byte order
    // agree with number order; without them "80" would sort after "100".
    std::snprintf(key, sizeof key, "%03d", 999 - n);
    return std::string(key, 3);
  };
  // The callback fills exactly the three bytes announced as the key size, with no terminating
  // zero.
  EXPECT_EQ(a.sort_to(dir / "sorted.dat", 3, [&](const char* record, char* key) { key_of(record).copy(key, 3); }),
            kRecords);
  std::vector<uint32_t> expected(kRecords);
  std::iota(expected.begin(), expected.end(), 1u);
  DbfTable source(path);
  std::vector<std::string> keys(kRecords + 1);
  for (uint32_t r = 1; r <= kRecords; ++r) keys[r] = key_of(source.record(r));
  // The expected order is worked out separately in memory. Starting from ascending record numbers,
  // a stable sort leaves equal keys in record order. Slot 0 of keys is unused, since records count
  // from 1.
  std::stable_sort(expected.begin(), expected.end(), [&](uint32_t x, uint32_t y) { return keys[x] < keys[y]; });
  DbfTable sorted(dir / "sorted.dat");
  ASSERT_EQ(sorted.record_count(), kRecords);
  for (uint32_t i = 0; i < kRecords; ++i) {
    // All 198 bytes are compared, so the deletion flag must survive the sort as well.
    ASSERT_EQ(std::string(sorted.record(i + 1), 198), std::string(source.record(expected[i]), 198)) << "at " << i;
  }
  EXPECT_TRUE(a.eof());
}

TEST_F(WorkAreaTest, ExpressionsSeeFieldsAliasesAndVariables) {
  auto disks = make_table("disks.dat", kRows);
  ws.select(3);
  ws.current().use(disks);
  ws.select(2);
  ws.area(2).use(make_table("fisks.dat", {{"OTHER", 3}}));
  // Plain names are the current area's; DISKS->name reaches area 3.
  ws.area(3).go_to(4);
  vars["AF"] = Value::number(2);
  // The filter depends on where area 3 stands. It is evaluated anew at each move: with BRAVO
  // current there, the only row passes (3 > 2); once area 3 moves to DELTA, nothing does.
  ws.area(2).set_filter("disks->name = 'BRAVO' .and. n > af");
  ws.area(2).go_top();
  EXPECT_EQ(ws.area(2).recno(), 1u);
  ws.area(3).go_to(1);
  ws.area(2).go_top();
  EXPECT_TRUE(ws.area(2).eof());
  ASSERT_TRUE(ws.find_alias("disks"));
  EXPECT_EQ(ws.find_alias("disks")->number(), 3);
  // An area also answers to a letter: C is the third.
  EXPECT_EQ(ws.find_alias("C")->number(), 3);
  EXPECT_EQ(ws.find_alias("nosuch"), nullptr);
  ws.select(3);
  EXPECT_EQ(ws.current().alias(), "DISKS");
  try {
    // The unknown name is reported when the filter is set, not at the first move. Caught by hand
    // because the kind of error is checked too.
    ws.area(3).set_filter("nosuch = 1");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::UndefinedName);
  }
  EXPECT_THROW(ws.area(3).set_filter("name = "), Error);
  EXPECT_THROW(ws.select(11), Error);
}

// An index that cannot serve the table it is opened with is an IndexError
// naming it, and the area stays closed: one of another table, one on a key
// the caller does not accept, one left behind by appends it never saw.
TEST_F(WorkAreaTest, AnIndexThatDoesNotFitItsTableIsRefusedAtTheOpen) {
  WorkArea& a = open_rows();
  const auto rows = a.table().path();
  a.index_on("NAME", dir / "name.ntx");
  const auto others = make_table("others.dbf", {{"ONE", 1}, {"TWO", 2}, {"THREE", 3}});
  a.use(others);
  a.index_on("N", dir / "others.ntx");
  // Opening the table again without the index lets the next append pass it by: three entries now
  // stand against four records.
  a.use(others);
  a.append_blank();  // appended without its index
  struct Case {
    const char* what;
    std::filesystem::path table;
    IndexFile index;
    const char* fault;
  };
  // The second index would pass on its key, as both tables have a NAME field, so only the entry
  // count gives it away. The list beside a path holds the keys the caller accepts; they are
  // compared without regard to case, and a null fault means the open must succeed.
  const Case cases[] = {
      {"three entries over a table of four", others, {dir / "others.ntx"},
       "Index holds 3 entries for 4 records:"},
      {"another table's index", others, {dir / "name.ntx"}, "Index holds 6 entries for 4 records:"},
      {"a key the caller does not accept", rows, {dir / "name.ntx", {"N", "  n  "}},
       "Index is built on NAME, not a key of this table:"},
      {"an accepted key, in another case", rows, {dir / "name.ntx", {"N", "name"}}, nullptr},
  };
  for (const Case& c : cases) {
    try {
      a.use(c.table, {c.index});
      EXPECT_EQ(c.fault, nullptr) << c.what;
      EXPECT_TRUE(a.is_open()) << c.what;
    } catch (const IndexError& e) {
      ASSERT_NE(c.fault, nullptr) << c.what << ": " << e.what();
      EXPECT_EQ(e.info(), c.fault) << c.what;
      EXPECT_EQ(e.index(), c.index.path.string()) << c.what;
      // A failed open must not leave the table open without its index, where later changes would
      // miss it.
      EXPECT_FALSE(a.is_open()) << c.what;
    }
  }
}

// Past the check, a record number the table does not have (here the check
// is made to trust a file that names record 2001 of 2000) is an IndexError
// for the caller to rebuild on, not a fault of the table.
TEST_F(WorkAreaTest, ARecordNumberOutOfRangeInAWalkIsADamagedIndex) {
  // 2000 records, of which the open compares 256 with their keys (1, 8,
  // 16, ...): record 2's entry names record 2001 instead, and the check
  // of the whole tree is taken as done before.
  const auto table = many_rows(2000);
  std::string keys;
  for (int r = 1; r <= 2001; ++r) keys += row_name(r == 2001 ? 2 : r);
  NtxIndex::build(dir / "k.ntx", "NAME", 8, 0, keys.data(), 2001);
  {
    NtxIndex ix(dir / "k.ntx");
    ASSERT_TRUE(ix.remove(row_name(2).data(), 2));
  }
  CheckedIndexes::remember(dir / "k.ntx", identity_of(dir / "k.ntx"), 2000);
  WorkArea& a = ws.area(1);
  try {
    a.use(table, {dir / "k.ntx"});
    for (a.go_top(); !a.eof(); a.skip()) {
    }
    ADD_FAILURE() << "walked to the end";
  } catch (const IndexError& e) {
    EXPECT_EQ(e.info(), "Index names a record the table does not have:");
    EXPECT_EQ(e.index(), (dir / "k.ntx").string());
  }
  EXPECT_EQ(a.recno(), 1u) << "met past the first entry, in the walk";
}

// A key changed in place with the order kept passes every check of the
// tree: the open compares keys with their records (every record of a
// small table), and a seek that meets such a key, or lands just after
// it, finds the index damaged instead of hiding the record.
TEST_F(WorkAreaTest, AKeyChangedInPlaceIsADamagedIndex) {
  auto change_key = [](const std::filesystem::path& index, const std::string& from, const std::string& to) {
    std::string bytes = read_file(index);
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, to.size(), to);
    write_file(index, bytes);
  };
  {
    WorkArea& a = open_rows();  // ALPHA 2, ALPHA 6, BRAVO 4, CHARLIE 3, DELTA 1, ECHO 5
    const auto table = a.table().path();
    a.index_on("NAME", dir / "name.ntx");
    a.close();
    change_key(dir / "name.ntx", "CHARLIE ", "BRAVP   ");
    try {
      a.use(table, {dir / "name.ntx"});
      ADD_FAILURE() << "opened";
    } catch (const IndexError& e) {
      EXPECT_EQ(e.info(), "Index key does not hold the value of record 3:");
      EXPECT_EQ(e.index(), (dir / "name.ntx").string());
    }
  }
  // Records 2 to 7 lie between the first two the open compares.
  const auto table = many_rows(2000);
  WorkArea& a = ws.area(1);
  a.use(table);
  a.index_on("NAME", dir / "many.ntx");
  a.close();
  change_key(dir / "many.ntx", row_name(2), "R0001~  ");  // below its place, order kept
  change_key(dir / "many.ntx", row_name(5), "R0005!  ");  // above it
  a.use(table, {dir / "many.ntx"});
  struct Case {
    const char* sought;
    uint32_t damaged;  // 0: found
  };
  for (const Case& c : {Case{"R0002", 2}, Case{"R0005", 5}, Case{"R0004", 0}, Case{"R1999", 0}}) {
    try {
      EXPECT_TRUE(a.seek(Value::text(c.sought))) << c.sought;
      EXPECT_EQ(c.damaged, 0u) << c.sought << " found";
      EXPECT_EQ(a.value("NAME").text(), std::string(c.sought) + "   ");
    } catch (const IndexError& e) {
      EXPECT_EQ(e.info(), "Index key does not hold the value of record " + std::to_string(c.damaged) + ":")
          << c.sought;
    }
  }
}

// The open's comparison of sampled keys with their records is kept in the
// index's side file with the state of the table it was made against: a
// later run that finds both files as they were trusts it (here an index
// whose sampled record 8 has another key, remembered as compared), and
// any field of the table's identity that differs has the keys compared
// again.
TEST_F(WorkAreaTest, TheSampledKeysAreComparedOncePerStateOfTheIndexAndItsTable) {
  const auto table = many_rows(2000);
  const auto index = dir / "many.ntx";
  WorkArea& a = ws.area(1);
  a.use(table);
  a.index_on("NAME", index);
  a.close();
  a.use(table, {index});
  a.close();
  const FileIdentity table_state = identity_of(table);
  auto compared_against = [&](const FileIdentity& t) {
    CheckedFacts facts;
    facts.set("entries", 2000);
    facts.set("table-device", static_cast<int64_t>(t.device));
    facts.set("table-inode", static_cast<int64_t>(t.inode));
    facts.set("table-size", static_cast<int64_t>(t.size));
    facts.set("table-modified", t.modified_ns);
    facts.set("table-changed", t.changed_ns);
    return facts;
  };
  EXPECT_EQ(CheckedFiles::facts(index, "index", identity_of(index)), compared_against(table_state));

  std::string bytes = read_file(index);
  bytes.replace(bytes.find(row_name(8)), 8, "R0007~  ");  // below its place, order kept
  write_file(index, bytes);
  struct Case {
    const char* what;
    std::function<void(FileIdentity&)> change;
    const char* fault;
  };
  const Case cases[] = {
      {"another table device", [](FileIdentity& id) { ++id.device; }, "Index key does not hold the value of record 8:"},
      {"another table inode", [](FileIdentity& id) { ++id.inode; }, "Index key does not hold the value of record 8:"},
      {"another table size", [](FileIdentity& id) { id.size += 16; }, "Index key does not hold the value of record 8:"},
      {"another table modification time", [](FileIdentity& id) { ++id.modified_ns; },
       "Index key does not hold the value of record 8:"},
      {"another table change time", [](FileIdentity& id) { ++id.changed_ns; },
       "Index key does not hold the value of record 8:"},
      {"the table as it was", [](FileIdentity&) {}, nullptr},
  };
  for (const Case& c : cases) {
    FileIdentity remembered = table_state;
    c.change(remembered);
    CheckedFiles::remember(index, "index", identity_of(index), compared_against(remembered));
    try {
      a.use(table, {index});
      EXPECT_EQ(c.fault, nullptr) << c.what;
      a.close();
    } catch (const IndexError& e) {
      ASSERT_NE(c.fault, nullptr) << c.what << ": " << e.what();
      EXPECT_EQ(e.info(), c.fault) << c.what;
    }
  }
}
