// The Catalog, to the file and to the printer, compared byte for byte: a
// disk without lines, a disk whose lines cross the page limit, Esc before
// a disk's line.
#include <gtest/gtest.h>

#include "print/print.h"
#include "xbase/checked_indexes.h"
#include "xbase/errors.h"
#include "xbase/file_io.h"
#include "xbase/ntx_index.h"
#include "report_texts.h"

namespace print_test {
namespace {

using platform::key::Esc;

// `n` lines of disk `count`, named FILE1.TXT, FILE2.TXT, ...
std::vector<Line> lines_of(long count, int n) {
  std::vector<Line> lines;
  for (int i = 1; i <= n; ++i)
    lines.push_back({file_line("FILE" + std::to_string(i) + ".TXT", std::to_string(i * 100), "Line " + std::to_string(i)), count});
  return lines;
}

std::string l1s(int first, int last) {
  std::string out;
  for (int i = first; i <= last; ++i)
    out += NL + file_line("FILE" + std::to_string(i) + ".TXT", std::to_string(i * 100), "Line " + std::to_string(i));
  return out;
}

struct CatalogFixture : PrintFixture {
  std::string as_of() { return "As Of:" + core::today_text(st); }
  bool catalog(const std::vector<Disk>& disks, const std::vector<Line>& lines, int answer,
               std::initializer_list<int> type_ahead = {}) {
    catalogue(disks, lines);
    con.keys({'A', 'C', answer});
    for (int k : type_ahead) con.type_ahead(k);
    con.key(Esc);
    return run(print::LNL);
  }
  std::string page_line(int page, const std::string& code) {
    return "Page" + right(page, 10) + code + "         Vellix Catalog";
  }
  std::string file_heading(int page) {
    // NL, NL, NL, "Page" on the first page; NL, NL, then NL, NL, "Page" on later ones.
    const std::string before = page == 1 ? NL + NL : NL + NL + NL;
    return before + NL + page_line(page, "") + NL + as_of() + NL;
  }
  // A disk of numbered_disks(): its header, then its lines' text.
  static std::string header(long n) {
    const std::string k = std::to_string(n);
    return NL + "Vosk: " + right(n) + " Title: " + padded("Title " + k, 21) + " Code: " + padded("C" + k, 3) + NL +
           std::string(30, ' ') + "Remarks" + NL + padded("Remark " + k, 65) + NL +
           padded("Second remark " + k, 65) + NL + NL + std::string(31, ' ') + "Files";
  }
  static std::string trailer(long n) {
    return NL + padded("1 FILE(S) WITH " + std::to_string(n) + ",000 BYTES FREE", 70) + NL + NL;
  }
};

TEST(Catalog, DiskWithoutLinesHasItsHeaderAndTrailerOnly) {
  CatalogFixture fx;
  EXPECT_TRUE(fx.catalog(numbered_disks(2), lines_of(1, 3), 'F'));
  // Counter 5; +6 +3 +3 for the first disk, +6 +3 for the second: 26.
  EXPECT_EQ(fx.on_c("CATALOG.TXT"), fx.file_heading(1) + fx.header(1) + l1s(1, 3) + fx.trailer(1) + fx.header(2) +
                                        fx.trailer(2) + times(34, NL) + NL + kFooter + NL + NL + NL + "\x1a");
}

TEST(Catalog, LinesCrossingThePageLimitGoOnAfterTheHeadingInTheFile) {
  CatalogFixture fx;
  EXPECT_TRUE(fx.catalog(numbered_disks(1), lines_of(1, 60), 'F'));
  // 11 after the header; the 48th line makes 59, the file's limit.
  EXPECT_EQ(fx.on_c("CATALOG.TXT"), fx.file_heading(1) + fx.header(1) + l1s(1, 48) + NL + NL + kFooter +
                                        fx.file_heading(2) + l1s(49, 60) + fx.trailer(1) + times(40, NL) + NL +
                                        kFooter + NL + NL + NL + "\x1a");
}

TEST(Catalog, LinesCrossingThePageLimitOnThePrinter) {
  CatalogFixture fx;
  EXPECT_TRUE(fx.catalog(numbered_disks(1), lines_of(1, 60), 'P'));
  // The printer's limit is 60: the 49th line ends the page.
  const std::string first = NL + NL + "\x1bM" + NL + fx.page_line(1, "\x0E") + NL + fx.as_of() + NL;
  const std::string second = "\f" + NL + NL + NL + fx.page_line(2, "\x0E") + NL + fx.as_of() + NL;
  EXPECT_EQ(fx.printed(), first + fx.header(1) + l1s(1, 49) + NL + NL + kFooter + second + l1s(50, 60) +
                              fx.trailer(1) + times(42, NL) + NL + kFooter + "\f");
}

TEST(Catalog, EscBeforeALineEndsTheWholeReport) {
  CatalogFixture fx;
  // One key is looked at before the disk and before each line: Esc is
  // found before the third line.
  EXPECT_TRUE(fx.catalog(numbered_disks(2), lines_of(1, 5), 'F', {'x', 'x', 'x', Esc}));
  EXPECT_EQ(fx.on_c("CATALOG.TXT"), fx.file_heading(1) + fx.header(1) + l1s(1, 2) + NL + NL + NL + "\x1a");
  CatalogFixture printer;
  EXPECT_TRUE(printer.catalog(numbered_disks(2), lines_of(1, 5), 'P', {'x', 'x', 'x', Esc}));
  EXPECT_EQ(printer.printed(), NL + NL + "\x1bM" + NL + printer.page_line(1, "\x0E") + NL + printer.as_of() + NL +
                                   printer.header(1) + l1s(1, 2) + "\f");
}

TEST(Catalog, EachDiskGetsItsOwnLinesInIndexOrder) {
  CatalogFixture fx;
  std::vector<Line> lines = lines_of(2, 2);
  for (Line& l : lines_of(1, 1)) lines.push_back(l);
  std::vector<Disk> disks = numbered_disks(2);
  disks[0].TNUM = "   9";  // the index on TNUM puts disk 2 first
  EXPECT_TRUE(fx.catalog(disks, lines, 'F'));
  const std::string text = fx.on_c("CATALOG.TXT");
  const size_t second = text.find("Vosk:    2"), first = text.find("Vosk:    9");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(second, first);
  EXPECT_NE(text.substr(second, first - second).find("FILE2.TXT"), std::string::npos);
  EXPECT_EQ(text.substr(first).find("FILE2.TXT"), std::string::npos) << "disk 1 has one line only";
}

// The lines of the disks ahead are found on threads of their own unless
// the workspace scans on one; the Catalog reads the same either way: 1,500
// disks in an order that goes back and forth in the line table, n % 4
// lines each, some disks' lines not together.
TEST(Catalog, TheLinesFoundAheadPrintAsTheLinesWalkedHere) {
  std::vector<Disk> disks = numbered_disks(1500);
  for (Disk& d : disks) d.TNUM = right((d.COUNT - 1) % 100 * 15 + (d.COUNT - 1) / 100 + 1);
  std::vector<Line> lines;
  for (long n = 1; n <= 1500; ++n)
    for (long i = 1; i <= n % 4; ++i) lines.push_back({file_line("D" + std::to_string(n) + "L" + std::to_string(i)), n});
  for (long n = 3; n <= 1500; n += 97) lines.push_back({file_line("D" + std::to_string(n) + "LATE"), n});
  std::string text[2];
  for (unsigned threads : {1u, 8u}) {
    CatalogFixture fx;
    fx.st.ws.set_scan_threads(threads);
    EXPECT_TRUE(fx.catalog(disks, lines, 'F'));
    text[threads == 8] = fx.on_c("CATALOG.TXT");
  }
  EXPECT_EQ(text[0].size(), 699716u);
  EXPECT_TRUE(text[0] == text[1]);
  EXPECT_NE(text[0].find("D1458LATE"), std::string::npos);
}

// The disk index of 600 disks names a record the table does not have
// after disk 300's: the disks read ahead of the one printed meet it long
// before the report reaches it, and the report stops there all the same,
// disk 300 printed whole.
TEST(Catalog, ADamagedDiskIndexStopsTheReportWhereTheWalkMeetsIt) {
  std::string printed[2], fault[2];
  for (unsigned threads : {1u, 8u}) {
    CatalogFixture fx;
    std::vector<Line> lines;
    for (long n = 1; n <= 600; ++n) lines.push_back({file_line("D" + std::to_string(n)), n});
    fx.catalogue(numbered_disks(600), lines);
    fx.st.ws.area(core::Area::Disks).close();
    const fs::path index = fx.drive_c / (fx.st.TT + ".NTX");
    std::string keys;
    for (long n = 1; n <= 600; ++n) keys += right(n);
    keys += right(300);  // record 601, right after disk 300 in TNUM order
    xbase::NtxIndex::build(index, "TNUM", 4, 0, keys.data(), 601);
    xbase::CheckedIndexes::remember(index, xbase::identity_of(index), 600);  // as if walked
    core::open_catalog_tables(fx.st);
    fx.st.ws.set_scan_threads(threads);
    fx.con.keys({'A', 'C', 'P', Esc});
    try {
      print::LNL(fx.st);
    } catch (const xbase::Error& e) {
      fault[threads == 8] = e.info();
    }
    printed[threads == 8] = fx.printed();
  }
  EXPECT_EQ(fault[0], "Index names a record the table does not have:");
  EXPECT_EQ(fault[1], fault[0]);
  EXPECT_TRUE(printed[0] == printed[1]);
  EXPECT_NE(printed[0].find("D300"), std::string::npos);
  EXPECT_EQ(printed[0].find("D301"), std::string::npos);
}

}  // namespace
}  // namespace print_test
