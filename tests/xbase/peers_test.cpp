// Tools we did not write check our files, and we read theirs:
// python3-dbf and python3-dbfread read our tables, python-dbf writes one
// for us, Perl's XBase::Index walks our NTX files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "support/ntx_walk.h"
#include "support/test_support.h"
#include "xbase/workspace.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::run_command;
using testing_support::source_dir;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// Splits on newlines. A final newline adds no empty last line, so the result holds one entry for
// each line a peer printed, and empty text gives an empty list.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Folds stderr into the returned text, so a failing peer's message shows up in the test output; a
// warning from a peer that succeeds also becomes lines the callers compare. The status starts at
// -1, so a run that never sets it counts as failed. The check is not fatal: the caller goes on
// with whatever was printed.
std::string peer(const std::string& command) {
  int status = -1;
  std::string out = run_command(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

std::string read_with(const std::string& library, const std::filesystem::path& table) {
  return peer("/usr/bin/python3 " + (source_dir() / "tests/peers/dbf_read.py").string() + " " + library + " " +
              table.string());
}

// Each entry is name, type, width and decimals, in the order of kFields. QTY is seven wide with
// two decimals, which 1234.56 fills exactly.
const Schema kSchema = {
    {"NAME", FieldType::Character, 12, 0}, {"QTY", FieldType::Numeric, 7, 2}, {"OK", FieldType::Logical, 1, 0},
    {"WHEN", FieldType::Date, 8, 0},       {"NOTE", FieldType::Character, 40, 0},
};

// The table dbf_write.py writes, as the readers print it (file order);
// "caf\x82 \xb3 box" is CP437 for the text the script stores.
const std::vector<std::string> kFields = {"F NAME C 12 0", "F QTY N 7 2", "F OK L 1 0", "F WHEN D 8 0",
                                          "F NOTE C 40 0"};
// The digit after "R " is the deleted flag, which live_then_deleted reads at index 2. Text is
// UTF-8 here: \xc3\xa9 stands for the CP437 byte \x82, and \xe2\x94\x82 for \xb3.
const std::vector<std::string> kRecords = {
    "R 0|ALPHA|1.5|T|19970105|first line",   "R 1|BRAVO|-20.25|F|19991231|deleted",
    "R 0|CHARLIE|0.0|T|20000229|caf\xc3\xa9 \xe2\x94\x82 box", "R 1|DELTA|1234.56|F|19800601|deleted too",
    "R 0|ECHO|3.0|T|20240309|",
};

// Live records first, then the deleted ones: the order dbfread lists them in.
std::vector<std::string> live_then_deleted(std::vector<std::string> records) {
  // The partition has to be stable, since file order must hold within both groups: kRecords
  // becomes ALPHA, CHARLIE, ECHO, BRAVO, DELTA.
  std::stable_partition(records.begin(), records.end(), [](const std::string& r) { return r[2] == '0'; });
  return records;
}

// Both libraries must print the field lines and then the records. The list is built in file order
// for dbf, cut back to the field lines, and filled again with live records first for dbfread.
void expect_read_back(const std::filesystem::path& table, const std::vector<std::string>& records) {
  std::vector<std::string> expect = kFields;
  for (const std::string& r : records) expect.push_back(r);
  EXPECT_EQ(lines_of(read_with("dbf", table)), expect);
  expect.resize(kFields.size());
  for (const std::string& r : live_then_deleted(records)) expect.push_back(r);
  EXPECT_EQ(lines_of(read_with("dbfread", table)), expect);
}

}  // namespace

TEST(Peers, ReadTheTablesWeWrite) {
  TempDir dir;
  auto path = dir / "ours.dbf";
  DbfTable::create(path, kSchema);
  Workspace ws;
  WorkArea& a = ws.area(1);
  a.use(path);
  struct Row {
    const char* name;
    double qty;
    bool ok;
    const char* when;
    const char* note;
  };
  // Same order and values as kRecords, but with text in the CP437 bytes the table stores.
  const Row rows[] = {{"ALPHA", 1.5, true, "19970105", "first line"},
                      {"BRAVO", -20.25, false, "19991231", "deleted"},
                      {"CHARLIE", 0, true, "20000229", "caf\x82 \xb3 box"},
                      {"DELTA", 1234.56, false, "19800601", "deleted too"},
                      {"ECHO", 3, true, "20240309", ""}};
  for (const Row& r : rows) {
    a.append_blank();
    a.replace("NAME", Value::text(r.name));
    a.replace("QTY", Value::number(r.qty));
    a.replace("OK", Value::logical(r.ok));
    a.replace("WHEN", Value::date(r.when));
    a.replace("NOTE", Value::text(r.note));
  }
  // Record numbers start at 1, so these are BRAVO and DELTA, at indexes 1 and 3 of kRecords.
  for (uint32_t r : {2u, 4u}) {
    a.go_to(r);
    a.delete_record();
  }
  // The table is still open in the work area while other processes read it, so the appends and
  // deletions must have reached the file by now.
  expect_read_back(path, kRecords);

  a.pack();
  expect_read_back(path, {kRecords[0], kRecords[2], kRecords[4]});

  // A copy of the live records in reverse order of NAME.
  a.sort_to(dir / "sorted.dbf", {{"NAME", true}});
  // Descending by NAME: ECHO, CHARLIE, ALPHA.
  expect_read_back(dir / "sorted.dbf", {kRecords[4], kRecords[2], kRecords[0]});
}

TEST(Peers, WeReadTheTablesTheyWrite) {
  TempDir dir;
  auto path = dir / "theirs.dbf";
  peer("/usr/bin/python3 " + (source_dir() / "tests/peers/dbf_write.py").string() + " " + path.string());
  DbfTable t(path);
  // Fatal on a mismatch, because the loop below indexes their schema by the size of ours.
  ASSERT_EQ(t.schema().size(), kSchema.size());
  for (size_t i = 0; i < kSchema.size(); ++i) {
    EXPECT_EQ(t.schema()[i].name, kSchema[i].name);
    EXPECT_EQ(t.schema()[i].type, kSchema[i].type);
    EXPECT_EQ(t.schema()[i].length, kSchema[i].length);
    EXPECT_EQ(t.schema()[i].decimals, kSchema[i].decimals);
  }
  Workspace ws;
  WorkArea& a = ws.area(1);
  a.use(path);
  std::vector<std::string> got;
  // Deleted records are visited too, as the deleted filter is not set until the end of this test.
  for (a.go_top(); !a.eof(); a.skip()) {
    std::ostringstream line;
    // The stream prints whole numbers bare, so 0 and 3 appear where the peers print 0.0 and 3.0.
    // Its default six significant digits are just enough for 1234.56.
    line << (a.deleted() ? 1 : 0) << "|" << a.value("NAME").text() << "|" << a.value("QTY").number() << "|"
         << (a.value("OK").logical() ? "T" : "F") << "|" << a.value("WHEN").text() << "|" << a.value("NOTE").text();
    got.push_back(line.str());
  }
  // Character values come back at full field width. "first line" is 10 characters, so
  // pad40.substr(10) adds the 30 blanks that fill NOTE's 40.
  const std::string pad40(40, ' ');
  EXPECT_EQ(got, (std::vector<std::string>{
                     "0|ALPHA       |1.5|T|19970105|first line" + pad40.substr(10),
                     "1|BRAVO       |-20.25|F|19991231|deleted" + pad40.substr(7),
                     "0|CHARLIE     |0|T|20000229|caf\x82 \xb3 box" + pad40.substr(10),
                     "1|DELTA       |1234.56|F|19800601|deleted too" + pad40.substr(11),
                     "0|ECHO        |3|T|20240309|" + pad40,
                 }));
  // Setting the filter affects the area already in use: BRAVO and DELTA drop out of the count,
  // leaving three.
  ws.set_deleted(true);
  EXPECT_EQ(a.count(), 3u);
}

// A table of theirs with a stale header count: we take in every record,
// and the header is right for them again after our next write.
TEST(Peers, SeeTheRecordsWeRecoverFromAStaleHeader) {
  TempDir dir;
  auto path = dir / "theirs.dbf";
  peer("/usr/bin/python3 " + (source_dir() / "tests/peers/dbf_write.py").string() + " " + path.string());
  std::string bytes = read_file(path);
  // Byte 4 is the lowest byte of the header's little-endian record count, so the header now claims
  // two records.
  bytes[4] = 2;  // five records stand in the file
  write_file(path, bytes);
  Workspace ws;
  WorkArea& a = ws.area(1);
  a.use(path);
  EXPECT_EQ(a.lastrec(), 5u);
  a.go_to(5);
  // This replace is the write that must put the header right; without it the file would still say
  // two when the peers read it.
  a.replace("NOTE", Value::text("seen"));
  std::vector<std::string> records = kRecords;
  records[4] = "R 0|ECHO|3.0|T|20240309|seen";
  expect_read_back(path, records);
}

// XBase::Index walks our indexes, built in one go and then kept current
// record by record, over enough records for several levels of pages.
TEST(Peers, XBaseIndexWalksOurNtxFiles) {
  TempDir dir;
  auto path = dir / "lines.dbf";
  DbfTable::create(path, {{"L1", FieldType::Character, 40, 0}, {"COUNT", FieldType::Numeric, 7, 0}});
  Workspace ws;
  WorkArea& a = ws.area(2);
  a.use(path);
  // The fixed seed gives the same records on every run.
  std::mt19937 rng(11);
  auto word = [&] {
    std::string w;
    // One to three letters out of four allow only 4 + 16 + 64 = 84 words, so thousands of records
    // share keys and the order among equal keys is tested.
    for (int i = 0, n = 1 + static_cast<int>(rng() % 3); i < n; ++i) w += static_cast<char>('A' + rng() % 4);
    return w;
  };
  for (int i = 0; i < 12000; ++i) {
    a.append_blank();
    a.replace("L1", Value::text(word()));
    // The cast comes before the subtraction because rng() is unsigned and would wrap below zero.
    // The range is -300 to 2699, so negative keys are covered.
    a.replace("COUNT", Value::number(static_cast<double>(rng() % 3000) - 300));
  }
  a.index_on("COUNT", dir / "count.ntx");
  a.index_on("L1", dir / "l1.ntx");
  // The order of this list gives the index numbers used below: 0 is count.ntx and 1 is l1.ntx.
  a.use(path, {dir / "count.ntx", dir / "l1.ntx"});
  for (int i = 0; i < 3000; ++i) {  // keep both current through appends and replaces
    a.append_blank();
    a.replace("L1", Value::text(word()));
    a.replace("COUNT", Value::number(static_cast<double>(rng() % 3000)));
    a.go_to(1 + static_cast<uint32_t>(rng() % a.lastrec()));
    // Moves the key of a random record, possibly the one just appended, into the crowded range 0
    // to 49, so entries are removed and inserted in the middle of the tree.
    a.replace("COUNT", Value::number(static_cast<double>(rng() % 50)));
  }
  ASSERT_EQ(testing_support::ntx_entries(a.index(0).path()), 15000u);
  ASSERT_EQ(testing_support::ntx_entries(a.index(1).path()), 15000u);

  struct Case {
    const char* file;
    const char* type;
    const char* field;
  };
  for (const Case& c : {Case{"count.ntx", "N", "COUNT"}, Case{"l1.ntx", "C", "L1"}}) {
    std::string out = peer("perl " + (source_dir() / "tests/peers/ntx_walk.pl").string() + " " +
                           (dir / c.file).string() + " " + c.type);
    std::vector<std::string> lines = lines_of(out);
    ASSERT_EQ(lines.size(), 15000u) << c.file;
    std::vector<int> seen(15001, 0);
    std::string prev_key;
    // Below every COUNT, so the first line passes the order check and is not taken for an equal
    // key.
    double prev_number = -1e300;
    uint32_t prev_recno = 0;
    for (const std::string& line : lines) {
      // The record number follows the last tab on the line; all before it is the key.
      size_t tab = line.rfind('\t');
      ASSERT_NE(tab, std::string::npos) << line;
      std::string key = line.substr(0, tab);
      uint32_t recno = static_cast<uint32_t>(std::stoul(line.substr(tab + 1)));
      // Must stop the test here, since recno is used next as an index into seen and as a record to
      // go to.
      ASSERT_TRUE(recno >= 1 && recno <= 15000) << line;
      ++seen[recno];
      a.go_to(recno);
      bool same_key;
      if (*c.type == 'N') {
        double k = std::stod(key);
        EXPECT_EQ(k, a.value(c.field).number()) << c.file << " record " << recno;
        ASSERT_GE(k, prev_number) << c.file;
        same_key = k == prev_number;
        prev_number = k;
      } else {
        EXPECT_EQ(key, a.value(c.field).text()) << c.file << " record " << recno;
        ASSERT_GE(key, prev_key) << c.file;
        same_key = key == prev_key;
        prev_key = key;
      }
      // Entries with equal keys must follow in rising record number, so the sequence is fully
      // determined by key and record.
      if (same_key) {
        EXPECT_GT(recno, prev_recno) << c.file << ": equal keys out of record order";
      }
      prev_recno = recno;
    }
    // The line count alone would pass with one record twice and another missing. Slot 0 is skipped
    // because no record has that number.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 15000) << c.file << ": a record missing or twice";
  }
}
