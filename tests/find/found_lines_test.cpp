// The found lines of a file criterion move exactly as the work area moves
// with the same filter set, on a table whose record order is not its
// index order and on one where it is: the same record, EOF and BOF after
// every step.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/work_areas.h"
#include "find/catalog_view.h"
#include "find/found_lines.h"
#include "find_fixture.h"

namespace find_test {
namespace {

enum class Op { Top, Bottom, Skip, GoTo, Seek, SeekPast };

struct Step {
  Op op;
  long arg = 0;
};

struct WalkCase {
  const char* name;
  const char* search;
  std::vector<Step> steps;
};

// Lines of disks 1 to 4 appended out of COUNT order, as re-reading a disk
// leaves them; every third name holds ZIP.
std::vector<Line> scrambled() {
  const long counts[] = {3, 1, 4, 1, 2, 3, 4, 2, 1, 3, 2, 4, 1, 3};
  std::vector<Line> lines;
  for (int i = 0; i < 14; ++i)
    lines.push_back({file_line("N" + std::to_string(i) + (i % 3 == 0 ? ".ZIP" : ".TXT")), counts[i]});
  return lines;
}

// The same lines in COUNT order, as reading disks one after another leaves
// them.
std::vector<Line> in_order() {
  std::vector<Line> lines = scrambled();
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.COUNT < b.COUNT; });
  return lines;
}

class FoundLinesWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(FoundLinesWalk, MovesAsTheFilteredWorkArea) {
  for (const std::vector<Line>& table : {scrambled(), in_order()}) {
    FindFixture fx;
    std::vector<Disk> disks;
    for (long d = 1; d <= 4; ++d) disks.push_back(Disk{"   " + std::to_string(d), "Disk", d});
    fx.catalogue(disks, table);
    fx.st.SELECTN = xbase::Value::text(GetParam().search);
    const char* filter = "selectn$upper(substr(l1,1,13))";
    xbase::WorkArea& peer = fx.st.ws.area(core::Area::PrinterCodes);
    peer.use(fx.path_of(fx.st.FF), {fx.path_of(fx.st.FFN + ".NTX")});
    peer.set_filter(filter);
    auto peer_count = [&] { return static_cast<long>(peer.value("COUNT").number()); };
    find::CatalogView cat(fx.st);
    find::FoundLines found(cat);
    found.set_filter(filter);
    int i = 0;
    for (const Step& s : GetParam().steps) {
      switch (s.op) {
        case Op::Top: found.go_top(); peer.go_top(); break;
        case Op::Bottom: found.go_bottom(); peer.go_bottom(); break;
        case Op::Skip: found.skip(s.arg); peer.skip(s.arg); break;
        case Op::GoTo: found.go_to(static_cast<uint32_t>(s.arg)); peer.go_to(static_cast<uint32_t>(s.arg)); break;
        case Op::Seek: found.seek(s.arg); peer.seek(xbase::Value::number(static_cast<double>(s.arg))); break;
        case Op::SeekPast:
          // The walk it stands for: from the first found line on, past every
          // line of a COUNT up to the one given.
          found.seek_past(s.arg);
          for (peer.go_top(); !peer.eof() && peer_count() <= s.arg;) peer.skip();
          break;
      }
      SCOPED_TRACE("step " + std::to_string(i++) +
                   (table.front().COUNT == 1 ? " in COUNT order" : " out of order"));
      EXPECT_EQ(found.recno(), peer.recno());
      EXPECT_EQ(found.eof(), peer.eof());
      if (s.op != Op::SeekPast) {
        EXPECT_EQ(found.bof(), peer.bof());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FoundLinesWalk,
    ::testing::Values(
        WalkCase{"ForwardToTheEnd", "ZIP", {{Op::Top}, {Op::Skip, 1}, {Op::Skip, 1}, {Op::Skip, 1}, {Op::Skip, 1},
                                            {Op::Skip, 1}, {Op::Skip, 1}}},
        WalkCase{"BackPastTheFirst", "ZIP", {{Op::Bottom}, {Op::Skip, -1}, {Op::Skip, -2}, {Op::Skip, -3}, {Op::Skip, -1}}},
        WalkCase{"BackFromTheEnd", "ZIP", {{Op::Bottom}, {Op::Skip, 1}, {Op::Skip, -1}, {Op::Skip, 1}, {Op::Skip, -2}}},
        WalkCase{"FromALineThatDoesNotPass", "ZIP", {{Op::GoTo, 2}, {Op::Skip, 1}, {Op::GoTo, 2}, {Op::Skip, -1},
                                                     {Op::GoTo, 5}, {Op::Skip, 2}, {Op::GoTo, 14}, {Op::Skip, -1}}},
        WalkCase{"SeekEachDisk", "ZIP", {{Op::Seek, 1}, {Op::Seek, 2}, {Op::Seek, 3}, {Op::Seek, 4}, {Op::Seek, 5},
                                         {Op::Skip, -1}}},
        WalkCase{"PastEachDisk", "ZIP", {{Op::SeekPast, 0}, {Op::SeekPast, 1}, {Op::Skip, -1}, {Op::SeekPast, 2},
                                         {Op::SeekPast, 3}, {Op::SeekPast, 4}, {Op::Skip, -1}}},
        WalkCase{"NothingPasses", "QQQ", {{Op::Top}, {Op::Skip, 1}, {Op::Skip, -1}, {Op::Bottom}, {Op::Seek, 1},
                                          {Op::SeekPast, 1}}},
        WalkCase{"EveryLinePasses", ".", {{Op::Top}, {Op::Skip, 5}, {Op::Skip, -3}, {Op::Seek, 3}, {Op::Skip, 20},
                                          {Op::Skip, -20}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace find_test
