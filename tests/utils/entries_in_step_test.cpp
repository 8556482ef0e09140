// The utilities that rewrite the file lines rewrite the entry table in
// step: File Sorting keeps each folder's lines under its folder line and
// moves each entry with its line, Build For Speed and Chase Ghosts drop the
// entries of the lines they drop; entries out of step are left out.
#include <gtest/gtest.h>

#include "catalog/disk_store.h"
#include "core/catalog_entries.h"
#include "utils/file_sorting.h"
#include "utils/rebuild.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

// Disk 1 read with its folders (a top file, folders A and B), disk 2 one
// level; a disk 3 whose entries an older program put out of step (a line
// added after them).
struct Tree : UtilsFixture {
  std::vector<std::string> real = {"/", "zeta top.txt", "alpha top.txt", "/A/", "Zulu in A.txt", "Echo in A.txt",
                                    "/B/", "Mike in B.txt", std::string(150, 'c') + " in B.txt"};
  Tree() {
    core::open_catalog_tables(st);
    catalog::DiskToStore one{"   1", "ONE", "", "", "", "", 1, 0,
                             {line("ZETATO~1.TXT"), line("ALPHAT~1.TXT"), line("\\A\\"), line("ZULUIN~1.TXT"),
                              line("ECHOIN~1.TXT"), line("\\B\\"), line("MIKEIN~1.TXT"), line("CCCCCC~1.TXT")}};
    one.entries.push_back({1, core::EntryKind::Top, "", 0, 0, real[0]});
    for (size_t i = 0; i < one.lines.size(); ++i) {
      const bool folder = one.lines[i][0] == '\\';
      one.entries.push_back({1, folder ? core::EntryKind::FolderLine : core::EntryKind::File, one.lines[i],
                             folder ? 0 : static_cast<int64_t>(i), folder ? 0 : 19970501143000, real[i + 1]});
    }
    catalog::store_disk(st, one);
    catalog::store_disk(st, {"   2", "TWO", "", "", "", "", 2, 0, {line("B.TXT"), line("A.TXT")}});
    catalog::DiskToStore three{"   3", "THREE", "", "", "", "", 3, 0, {line("X.TXT")}};
    three.entries = {{3, core::EntryKind::Top, "", 0, 0, "/"}, {3, core::EntryKind::File, three.lines[0], 1, 0, "x.txt"}};
    catalog::store_disk(st, three);
    add_lines({{line("LATE.TXT"), 3}});
    core::open_catalog_tables(st);
  }
  // The real names of a disk's lines in their order ("-" for none).
  std::vector<std::string> real_names(long count) {
    core::open_catalog_tables(st);
    const core::DiskEntries entries = core::DiskEntries::read(st, count);
    std::vector<std::string> out;
    for (size_t i = 0; i < entries.size(); ++i) out.push_back(entries.at(i).name);
    return out;
  }
};

TEST(EntriesInStep, FileSortingSortsEachFolderUnderItsLine) {
  Tree f;
  for (int key : std::initializer_list<int>{'N', k::Enter}) f.con.key(key);
  ASSERT_TRUE(f.utility(utils::file_sorting));
  EXPECT_EQ(f.names(1), (std::vector<std::string>{"ALPHAT~1.TXT", "ZETATO~1.TXT", "\\A\\", "ECHOIN~1.TXT",
                                                  "ZULUIN~1.TXT", "\\B\\", "CCCCCC~1.TXT", "MIKEIN~1.TXT"}));
  EXPECT_EQ(f.real_names(1), (std::vector<std::string>{"alpha top.txt", "zeta top.txt", "/A/", "Echo in A.txt",
                                                       "Zulu in A.txt", "/B/", f.real[8], "Mike in B.txt"}));
  EXPECT_EQ(f.names(2), (std::vector<std::string>{"A.TXT", "B.TXT"})) << "a disk without folders sorts whole";
  EXPECT_TRUE(f.real_names(2).empty());
  EXPECT_TRUE(f.real_names(3).empty()) << "out of step: left out";
  xbase::DbfTable entries(f.files.entries);
  EXPECT_EQ(entries.record_count(), 1u + 8 + 1) << "disk 1's, its long name's piece; none of disk 3";
  testing_support::peer_walk(f.files.entries_index, f.files.entries, "COUNT");
  const std::vector<std::string> rows = testing_support::peer_rows("dbfread", f.files.entries, "utf-8");
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[7], "R 0|1.0|F|CCCCCC~1.TXT|7.0|19970501|14:30:00|80.0|" + std::string(80, 'c'));
  EXPECT_EQ(rows[8], "R 0|1.0|+||None|None||79.0|" + std::string(70, 'c') + " in B.txt");

  // Descending keeps the folders in their order too.
  for (int key : std::initializer_list<int>{'-', 'N'}) f.con.key(key);
  ASSERT_TRUE(f.utility(utils::file_sorting));
  EXPECT_EQ(f.names(1), (std::vector<std::string>{"ZETATO~1.TXT", "ALPHAT~1.TXT", "\\A\\", "ZULUIN~1.TXT",
                                                  "ECHOIN~1.TXT", "\\B\\", "MIKEIN~1.TXT", "CCCCCC~1.TXT"}));
  EXPECT_EQ(f.real_names(1)[3], "Zulu in A.txt");
}

TEST(EntriesInStep, RebuildsDropTheEntriesOfTheLinesTheyDrop) {
  for (const bool in_count_order : {true, false}) {
    SCOPED_TRACE(in_count_order ? "Build For Speed" : "Chase Ghosts");
    Tree f;
    // Disk 4 holds a ghost (a line whose name is blank) with its entry;
    // disk 1's "Mike" line is deleted.
    catalog::DiskToStore four{"   4", "FOUR", "", "", "", "", 4, 0, {line(""), line("KEPT.TXT")}};
    four.entries = {{4, core::EntryKind::Top, "", 0, 0, "/"},
                    {4, core::EntryKind::File, four.lines[0], 0, 0, "?"},
                    {4, core::EntryKind::File, four.lines[1], 1, 0, "kept.txt"}};
    catalog::store_disk(f.st, four);
    xbase::WorkArea& lines = f.st.ws.area(core::Area::FileLines);
    for (lines.go_top(); !lines.eof(); lines.skip())
      if (name_of(lines.value("L1").text()) == "MIKEIN~1.TXT") lines.delete_record();
    utils::rebuild_catalogue(f.st, in_count_order);
    EXPECT_EQ(f.names(1), (std::vector<std::string>{"ZETATO~1.TXT", "ALPHAT~1.TXT", "\\A\\", "ZULUIN~1.TXT",
                                                    "ECHOIN~1.TXT", "\\B\\", "CCCCCC~1.TXT"}));
    EXPECT_EQ(f.real_names(1), (std::vector<std::string>{"zeta top.txt", "alpha top.txt", "/A/", "Zulu in A.txt",
                                                         "Echo in A.txt", "/B/", f.real[8]}));
    EXPECT_EQ(f.real_names(4), (std::vector<std::string>{"kept.txt"}));
    EXPECT_TRUE(f.real_names(3).empty());
    testing_support::peer_walk(f.files.entries_index, f.files.entries, "COUNT");
  }
}

}  // namespace
}  // namespace utils_test
