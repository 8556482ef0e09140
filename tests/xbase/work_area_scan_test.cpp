// The filtered scan of a whole table (count, find_records), on one thread
// and cut into ranges on several: the same records, in record order, the
// same runs of a field's value, the same failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/test_support.h"
#include "xbase/errors.h"
#include "xbase/progress.h"
#include "xbase/record_ranges.h"
#include "xbase/workspace.h"

using namespace xbase;
using testing_support::TempDir;

namespace {

constexpr uint32_t kLines = 420000;  // 33.6 MB of records: eight threads' shares

struct Line {
  std::string l1;
  long count;
  bool deleted;
};

// Disks of 50 lines in COUNT order, then a stretch of lines of earlier
// disks appended out of order, as a re-read leaves them; every 7th name
// holds zip in some case, every 11th line is deleted.
std::vector<Line> lines() {
  std::vector<Line> out;
  for (uint32_t i = 0; i < kLines; ++i) {
    std::string name = "F" + std::to_string(i) + (i % 7 == 0 ? (i % 2 ? ".ZIP" : ".zIp") : ".TXT");
    long count = i < kLines - 10000 ? static_cast<long>(i / 50 + 1) : static_cast<long>((i * 37) % 1200 + 1);
    out.push_back({name, count, i % 11 == 0});
  }
  return out;
}

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() {
    ws.set_variables([this](std::string_view name) -> const Value* { return name == "SELECTN" ? &selectn : nullptr; });
    path = dir / "lines.dbf";
    DbfWriter w(path, {{"L1", FieldType::Character, 72, 0}, {"COUNT", FieldType::Numeric, 7, 0}});
    std::string rec(w.record_length(), ' ');
    for (const Line& l : table) {
      rec.assign(w.record_length(), ' ');
      rec[0] = l.deleted ? '*' : ' ';
      rec.replace(1, l.l1.size(), l.l1);
      const std::string count = std::to_string(l.count);
      rec.replace(1 + 72 + 7 - count.size(), count.size(), count);
      w.add(rec.data());
    }
    w.commit();
  }

  // What the scan must find: the records whose name holds ZIP (and, with
  // `odd`, an odd COUNT), deleted ones left out when hidden.
  std::vector<uint32_t> expected(bool hide_deleted, bool odd) const {
    std::vector<uint32_t> out;
    for (uint32_t r = 1; r <= kLines; ++r) {
      const Line& l = table[r - 1];
      std::string head = l.l1.substr(0, 13);
      for (char& c : head) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      if (head.find("ZIP") == std::string::npos || (hide_deleted && l.deleted) || (odd && l.count % 2 == 0)) continue;
      out.push_back(r);
    }
    return out;
  }

  std::vector<ValueRun> expected_runs(const std::vector<uint32_t>& records) const {
    std::vector<ValueRun> runs;
    for (uint32_t i = 0; i < records.size(); ++i) {
      const double v = static_cast<double>(table[records[i] - 1].count);
      if (runs.empty() || runs.back().value != v) runs.push_back({v, i, records[i]});
    }
    return runs;
  }

  TempDir dir;
  const std::vector<Line> table = lines();
  std::filesystem::path path;
  Value selectn = Value::text("ZIP");
  Workspace ws;
};

TEST_F(ScanTest, EveryThreadCountFindsTheSame) {
  WorkArea& a = ws.area(2);
  a.use(path);
  a.set_filter("selectn$upper(substr(l1,1,13))");
  for (bool hide : {false, true}) {
    ws.set_deleted(hide);
    const std::vector<uint32_t> all = expected(hide, false), odd = expected(hide, true);
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
      SCOPED_TRACE("threads " + std::to_string(threads) + (hide ? ", deleted hidden" : ""));
      ws.set_scan_threads(threads);
      EXPECT_EQ(a.count(), all.size());
      EXPECT_TRUE(a.eof());
      EXPECT_EQ(a.count("right(str(count),1)$'13579'"), odd.size()) << "a condition beside the filter";
      a.go_to(5);
      ScanResult found = a.find_records("", "COUNT");
      EXPECT_EQ(a.recno(), 5u) << "find_records leaves the area where it was";
      ASSERT_EQ(found.count, all.size());
      EXPECT_EQ(std::vector<uint32_t>(found.records.begin(), found.records.end()), all);
      const std::vector<ValueRun> runs = expected_runs(all);
      ASSERT_EQ(found.runs.size(), runs.size());
      for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(found.runs[i].value, runs[i].value) << i;
        EXPECT_EQ(found.runs[i].first, runs[i].first) << i;
        EXPECT_EQ(found.runs[i].record, runs[i].record) << i;
      }
    }
  }
}

TEST_F(ScanTest, WithoutAFilterEveryVisibleRecordIsFound) {
  WorkArea& a = ws.area(2);
  a.use(path);
  ws.set_deleted(true);
  ws.set_scan_threads(8);
  ScanResult found = a.find_records();
  EXPECT_EQ(found.count, kLines - (kLines + 10) / 11);
  EXPECT_EQ(found.records[0], 2u);
  EXPECT_EQ(found.records[found.count - 1], kLines);
  EXPECT_TRUE(found.runs.empty());
  EXPECT_THROW(a.find_records("", "NOSUCH"), Error);
  // Runs alone: each with its first record, no list of every record.
  ScanResult runs = a.find_runs("COUNT");
  EXPECT_EQ(runs.count, found.count);
  EXPECT_TRUE(runs.records.empty());
  ASSERT_FALSE(runs.runs.empty());
  EXPECT_EQ(runs.runs[0].value, 1);
  EXPECT_EQ(runs.runs[0].record, 2u);
  EXPECT_EQ(runs.runs[1].value, 2);
  EXPECT_EQ(runs.runs[1].record, 51u);
}

// Finds that fill most of their room are joined where they lie: every
// record passes, and every record begins a run.
TEST_F(ScanTest, FindsFillingTheirRoomAreJoinedWhereTheyLie) {
  const std::filesystem::path each = dir / "each.dbf";
  constexpr uint32_t kRecords = 200000;  // 16 MB: four workers' shares
  {
    DbfWriter w(each, {{"NAME", FieldType::Character, 72, 0}, {"N", FieldType::Numeric, 7, 0}});
    std::string rec(w.record_length(), ' ');
    for (uint32_t i = 1; i <= kRecords; ++i) {
      const std::string n = std::to_string(i % 3 == 0 ? i - 1 : i);  // every third repeats the one before
      rec.assign(w.record_length(), ' ');
      rec.replace(rec.size() - n.size(), n.size(), n);
      w.add(rec.data());
    }
    w.commit();
  }
  WorkArea& a = ws.area(3);
  a.use(each);
  ws.set_scan_threads(8);
  ASSERT_GE(scan_plan(kRecords, a.table().record_length(), 8).chunks, 4u);
  ScanResult found = a.find_records("", "N");
  ASSERT_EQ(found.count, kRecords);
  ASSERT_EQ(found.records.size(), kRecords);
  for (uint32_t i = 0; i < kRecords; ++i) ASSERT_EQ(found.records[i], i + 1) << i;
  std::vector<ValueRun> runs;
  for (uint32_t i = 1; i <= kRecords; ++i) {
    const double v = i % 3 == 0 ? i - 1 : i;
    if (runs.empty() || runs.back().value != v) runs.push_back({v, i - 1, i});
  }
  ASSERT_EQ(found.runs.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_EQ(found.runs[i].value, runs[i].value) << i;
    ASSERT_EQ(found.runs[i].first, runs[i].first) << i;
    ASSERT_EQ(found.runs[i].record, runs[i].record) << i;
  }
}

TEST_F(ScanTest, AFailingRecordFailsTheScan) {
  WorkArea& a = ws.area(2);
  a.use(path);
  for (unsigned threads : {1u, 8u}) {
    ws.set_scan_threads(threads);
    a.go_to(7);
    try {
      a.count("1/(count-1000) > 0");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos) << e.what();
    }
    EXPECT_EQ(a.recno(), 7u);
    selectn = Value::number(1);
    EXPECT_THROW(a.count("selectn$l1"), Error) << "SELECTN of the wrong type";
    selectn = Value::text("ZIP");
  }
}

// The progress callback is called on the calling thread only, as often as
// its own share of the records asks; a callback that throws ends the scan.
TEST_F(ScanTest, TheProgressCallbackRunsOnTheCallingThreadOnly) {
  WorkArea& a = ws.area(2);
  a.use(path);
  a.set_filter("selectn$upper(substr(l1,1,13))");
  ws.set_scan_threads(8);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> calls{0}, elsewhere{0};
  ProgressCallback was = set_progress_callback([&] {
    ++calls;
    if (std::this_thread::get_id() != caller) ++elsewhere;
  });
  a.count();
  // A call a whole block at least in the first chunk, which the calling
  // thread always scans: 420,000 records in 32 chunks of 13,125, 819
  // records of 80 bytes to a 64 KiB block, 16 whole blocks.
  EXPECT_GE(calls.load(), 16);
  EXPECT_EQ(elsewhere.load(), 0);
  struct Stop {};
  set_progress_callback([] { throw Stop{}; });
  EXPECT_THROW(a.count(), Stop);
  EXPECT_THROW(a.find_records("", "COUNT"), Stop);
  set_progress_callback(std::move(was));
}

TEST(RecordRanges, SmallTablesTakeOneThread) {
  auto workers = [](uint64_t records, unsigned most) { return scan_plan(static_cast<uint32_t>(records), 80, most).workers; };
  EXPECT_EQ(workers(1000, 8), 1u);
  EXPECT_EQ(workers(2 * kOneThreadBytes / 80 - 1, 8), 1u);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  EXPECT_EQ(workers(3 * kOneThreadBytes / 80 + 1, 8), std::min(cores, 3u));
  EXPECT_EQ(workers(1'000'000, 8), std::min(cores, 8u));
  EXPECT_EQ(workers(1'000'000, 3), std::min(cores, 3u));
  EXPECT_EQ(workers(1'000'000, 1), 1u);
  EXPECT_EQ(workers(1'000'000, 64), std::min(cores, kMostScanThreads));
  // A chunk a megabyte, at least one a worker, at most eight.
  EXPECT_EQ(scan_plan(1000, 80, 8).chunks, 1u);
  EXPECT_EQ(scan_plan(3, 80, 8).chunks, 1u);
  const ScanPlan large = scan_plan(25'000'000, 80, 8);
  EXPECT_EQ(large.chunks, 8 * large.workers);
  const ScanPlan middle = scan_plan(static_cast<uint32_t>(5 * kOneThreadBytes / 80), 80, 8);
  EXPECT_EQ(middle.chunks, std::clamp(20u, middle.workers, 8 * middle.workers));
}

TEST(RecordRanges, ChunksCoverEveryRecordOnceInOrder) {
  for (auto [records, workers, chunks] : {std::tuple{10u, 3u, 3u}, {7u, 2u, 7u}, {3u, 4u, 8u}, {1000u, 8u, 64u}}) {
    std::mutex m;
    std::vector<std::pair<uint32_t, uint32_t>> seen(chunks, {0, 0});
    scan_in_chunks(records, {workers, chunks}, [&](const ScanChunk& c) {
      std::lock_guard<std::mutex> hold(m);
      EXPECT_LT(c.worker, workers);
      if (c.chunk == 0) {
        EXPECT_EQ(c.worker, 0u) << "the calling thread scans the first chunk";
      }
      seen[c.chunk] = {c.first, c.last};
    });
    uint32_t next = 1;
    for (auto [first, last] : seen) {
      if (first == 0) continue;  // more chunks than records
      EXPECT_EQ(first, next);
      EXPECT_LE(first, last);
      next = last + 1;
    }
    EXPECT_EQ(next, records + 1) << records << " records in " << chunks;
  }
}

TEST(RecordRanges, TheLowestFailingChunkDecides) {
  for (unsigned workers : {1u, 4u}) {
    std::mutex m;
    std::vector<unsigned> called;
    try {
      scan_in_chunks(100, {workers, 10}, [&](const ScanChunk& c) {
        {
          std::lock_guard<std::mutex> hold(m);
          called.push_back(c.chunk);
        }
        if (c.chunk >= 3) throw std::runtime_error("chunk " + std::to_string(c.chunk));
      });
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "chunk 3") << workers << " workers";
    }
    std::sort(called.begin(), called.end());
    EXPECT_EQ(std::vector<unsigned>(called.begin(), called.begin() + 4), (std::vector<unsigned>{0, 1, 2, 3}));
    // No chunk is started once a chunk before it failed: one worker stops
    // at the failure, several at most one chunk each past it.
    if (workers == 1) {
      EXPECT_EQ(called.size(), 4u);
    }
    EXPECT_LE(called.size(), 4u + workers - 1);
  }
}

}  // namespace
