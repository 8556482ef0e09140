// The engine's long loops call the progress callback now and then, and an
// exception from the program's progress callback ends them with every file whole.
#include "xbase/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/journal.h"
#include "xbase/workspace.h"

using namespace xbase;
using testing_support::read_file;
using testing_support::TempDir;

namespace {

constexpr uint32_t kRecords = 3000;

// Thrown by the tests' callback, as the program's callback throws at a signal.
struct Interrupted {};

// The callback for as long as the object lives.
struct CallbackScope {
  explicit CallbackScope(ProgressCallback callback) : previous(set_progress_callback(std::move(callback))) {}
  ~CallbackScope() { set_progress_callback(std::move(previous)); }
  ProgressCallback previous;
};

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() {
    // NAME C(8) descending from the first record, N N(5); every third deleted.
    DbfWriter writer(table, {{"NAME", FieldType::Character, 8, 0}, {"N", FieldType::Numeric, 5, 0}});
    for (uint32_t r = 0; r < kRecords; ++r) {
      char rec[15];
      std::snprintf(rec, sizeof rec, "%cR%07u%5u", r % 3 == 2 ? '*' : ' ', kRecords - r, r);
      writer.add(rec);
    }
    writer.commit();
    Workspace build;
    build.area(1).use(table);
    build.area(1).index_on("NAME", index);
    std::string text;
    for (uint32_t r = 0; r < kRecords; ++r) text += "T" + std::to_string(r) + "\r\n";
    testing_support::write_file(lines, text);
    DbfTable::create(empty, {{"NAME", FieldType::Character, 8, 0}, {"N", FieldType::Numeric, 5, 0}});
  }

  // Every long operation, run on the table open with its index in area 1
  // (area 2 holds the empty table).
  struct Operation {
    const char* name;
    std::function<void(WorkArea& a, WorkArea& other)> run;
    // Reports its steps a 64 KiB block of records at a time, each report
    // a call: the 3000 records here are one block.
    bool by_block = false;
  };
  std::vector<Operation> operations() {
    return {
        {"count", [](WorkArea& a, WorkArea&) { a.count(); }, true},
        {"count for", [](WorkArea& a, WorkArea&) { a.count("N > 99999"); }, true},
        {"replace all", [](WorkArea& a, WorkArea&) { a.replace_all("N", Value::number(7)); }},
        {"recall all", [](WorkArea& a, WorkArea&) { a.recall_all(); }},
        {"copy to", [this](WorkArea& a, WorkArea&) { a.copy_to(dir / "copy.dbf"); }},
        {"sort to", [this](WorkArea& a, WorkArea&) { a.sort_to(dir / "sorted.dbf", {{"N", true}}); }},
        {"append from a table", [this](WorkArea&, WorkArea& other) { other.append_from(table); }},
        {"append from text", [this](WorkArea&, WorkArea& other) { other.append_from_text(lines); }},
        {"pack", [](WorkArea& a, WorkArea&) { a.pack(); }},
        {"index on", [this](WorkArea& a, WorkArea&) { a.index_on("N", dir / "n.ntx"); }},
        {"reindex", [](WorkArea& a, WorkArea&) { a.reindex(); }},
        {"walk in index order", [](WorkArea& a, WorkArea&) {
           for (a.go_top(); !a.eof();) a.skip(1);
         }},
        {"a filter nothing passes", [](WorkArea& a, WorkArea&) {
           a.set_filter("N > 99999");
           a.go_top();
         }},
        {"locate", [](WorkArea& a, WorkArea&) { a.locate("N > 99999"); }},
        {"open a table whose header counts no records", [this](WorkArea&, WorkArea&) {
           std::string bytes = read_file(table);
           bytes.replace(4, 4, std::string(4, '\0'));
           testing_support::write_file(dir / "stale.dbf", bytes);
           DbfTable stale(dir / "stale.dbf");
         }},
    };
  }

  void open(Workspace& ws) {
    ws.area(1).use(table, {index});
    ws.area(2).use(empty);
  }

  // The files of the directory that a rewrite leaves beside its target.
  std::vector<std::string> left_beside() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().ends_with(".new~")) names.push_back(entry.path().filename().string());
    return names;
  }

  TempDir dir;
  std::filesystem::path table = dir / "t.dbf", index = dir / "t.ntx", lines = dir / "lines.txt",
                        empty = dir / "e.dbf";
};

TEST_F(ProgressTest, EveryLongLoopCallsTheCallbackEveryFewHundredSteps) {
  for (const auto& op : operations()) {
    int calls = 0;
    CallbackScope callback([&] { ++calls; });
    Workspace ws;
    open(ws);
    calls = 0;
    op.run(ws.area(1), ws.area(2));
    // At least once for each kProgressSteps of the 3000 records it goes
    // through, or once for each block.
    EXPECT_GE(calls, op.by_block ? 1 : 11) << op.name;
  }
}

TEST_F(ProgressTest, AnExceptionFromTheCallbackEndsTheWorkAndLeavesTheFilesWhole) {
  const std::string table_bytes = read_file(table), index_bytes = read_file(index);
  for (const auto& op : operations()) {
    SCOPED_TRACE(op.name);
    testing_support::write_file(table, table_bytes);
    testing_support::write_file(index, index_bytes);
    {
      Workspace ws;
      open(ws);
      CallbackScope callback([] { throw Interrupted{}; });
      EXPECT_THROW(op.run(ws.area(1), ws.area(2)), Interrupted);
    }
    EXPECT_EQ(left_beside(), std::vector<std::string>{});
    for (const char* target : {"copy.dbf", "sorted.dbf", "n.ntx"})
      EXPECT_FALSE(std::filesystem::exists(dir / target)) << target;
    // The table and its index open and agree; a rewrite left them as they were.
    Workspace ws;
    open(ws);
    EXPECT_EQ(ws.area(1).table().record_count(), kRecords);
    uint32_t walked = 0;
    for (ws.area(1).go_top(); !ws.area(1).eof(); ws.area(1).skip(1)) ++walked;
    EXPECT_EQ(walked, kRecords);
    EXPECT_LT(ws.area(2).table().record_count(), kRecords);
    if (std::string(op.name) != "replace all" && std::string(op.name) != "recall all") {
      EXPECT_TRUE(read_file(table) == table_bytes) << "the table changed";
      EXPECT_TRUE(read_file(index) == index_bytes) << "the index changed";
    }
  }
}

TEST_F(ProgressTest, ARollbackDuringUnwindingIsNotInterrupted) {
  const std::string table_bytes = read_file(table);
  const std::filesystem::path journal = dir / "CHANGE.JNL";
  CallbackScope callback([] { throw Interrupted{}; });
  try {
    Workspace ws;
    ws.area(1).use(table, {index});
    Journal change(journal);
    change.enlist(ws.area(1));
    ws.area(1).go_to(5);
    ws.area(1).replace("N", Value::number(99));
    ws.area(1).append_blank();
    throw std::runtime_error("something failed");  // the change unwinds; its rollback rebuilds the index
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(std::filesystem::exists(journal)) << "the rollback was cut short";
  std::string restored = read_file(table);
  EXPECT_TRUE(restored.substr(8) == table_bytes.substr(8)) << "not the records as they were";
}

}  // namespace
