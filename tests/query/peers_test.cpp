// The export read back by tools we did not write: the CSV by Python's csv
// module and the JSON by json.loads, each equal field for field to what
// dbfread reads from the tables themselves.
#include <gtest/gtest.h>

#include "query_fixture.h"

namespace query_test {
namespace {

TEST(ExportPeers, CsvAndJsonReadAsDbfreadReadsTheTables) {
  QueryFixture fx;
  for (const char* form : {"csv", "json"}) {
    SCOPED_TRACE(form);
    const fs::path dir = fx.tmp / form;
    fs::create_directory(dir);
    const Outcome run = fx.vellix(std::string("export --format ") + form + " " + dir.string());
    ASSERT_EQ(run.status, 0) << run.err;
    struct Table {
      fs::path table;
      const char* file;
      const char* checked;
    };
    for (const Table& t : {Table{fx.disks, "disks.", "ok 3\n"}, Table{fx.lines, "lines.", "ok 8\n"}}) {
      const std::string check = testing_support::run_command(
          "/usr/bin/python3 " + (testing_support::source_dir() / "tests/peers/export_check.py").string() + " " +
          t.table.string() + " " + (dir / (std::string(t.file) + form)).string() + " " + form);
      EXPECT_EQ(check, t.checked) << t.file;
    }
  }
}

}  // namespace
}  // namespace query_test
