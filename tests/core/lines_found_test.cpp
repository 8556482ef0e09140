// The lines File Find! finds by their real names (core::find_lines): a
// name found in the entry table is taken back to its own line, however
// its records lie in the scan's chunks and blocks, and a disk whose
// entries do not pair with its lines gives no line by a real name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "core/catalog_entries.h"
#include "core/catalog_schema.h"
#include "core/lines_found.h"
#include "core/paired_disks.h"
#include "core/search_criteria.h"
#include "support/test_support.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace {

namespace fs = std::filesystem;
using core::EntryKind;

struct Line {
  std::string text;
  long count;
};

// The file lines and the entry table in a directory of their own, opened
// in areas 1 and 2 of a workspace whose NAME_TEXT and SELECTN are the
// search's, as File Find! has them.
class Catalogue {
 public:
  Catalogue(const std::vector<Line>& lines, const std::vector<core::EntryValues>& entries) {
    const fs::path lines_path = dir_ / "LINES.dat", entries_path = dir_ / "LINES.ent.dat";
    xbase::DbfTable::create(lines_path, core::file_line_table_schema());
    {
      xbase::DbfTable t(lines_path);
      std::string record(t.record_length(), ' ');
      for (const Line& l : lines) {
        std::fill(record.begin(), record.end(), ' ');
        xbase::store_value(record.data(), *t.field("L1"), xbase::Value::text(l.text));
        xbase::store_value(record.data(), *t.field("COUNT"), xbase::Value::number(static_cast<double>(l.count)));
        t.append(record.data());
      }
    }
    xbase::DbfTable::create(entries_path, core::entry_table_schema());
    {
      xbase::DbfTable t(entries_path);
      const core::EntryLayout layout(t);
      for (const core::EntryValues& e : entries)
        for (const std::string& r : core::entry_records(t, layout, e)) t.append(r.data());
    }
    ws_.set_deleted(true);
    ws_.area(1).use(lines_path);
    ws_.area(2).use(entries_path);
  }

  // The texts of the lines File Find! finds for `typed`, in record order,
  // scanned by `threads` threads at most.
  std::vector<std::string> find(const std::string& typed, unsigned threads) {
    ws_.set_scan_threads(threads);
    const core::Search& search = core::search(core::kFile);
    SELECTN_ = xbase::Value::text(core::search_text(search, base::upper(typed)));
    const core::LinesSought sought{.search = &search,
                                   .by_filter = true,
                                   .entries = &ws_.area(2),
                                   .name_text = core::name_search_text_of_utf8(typed),
                                   .name_text_variable = &name_text_};
    const xbase::ScanResult found = core::find_lines(ws_.area(1), sought);
    std::vector<std::string> texts;
    xbase::WorkArea& lines = ws_.area(1);
    for (uint32_t i = 0; i < found.count; ++i) {
      lines.go_to(found.records[i]);
      texts.emplace_back(base::trim_right(lines.value("L1").text()));
    }
    return texts;
  }
  xbase::WorkArea& lines() { return ws_.area(1); }
  xbase::WorkArea& entries() { return ws_.area(2); }

 private:
  testing_support::TempDir dir_;
  xbase::Value SELECTN_, name_text_;
  xbase::Workspace ws_{[this](std::string_view name) -> const xbase::Value* {
    if (name == "SELECTN") return &SELECTN_;
    if (name == core::kNameTextVariable) return &name_text_;
    return nullptr;
  }};
};

std::string short_name(int n) {
  std::string digits = std::to_string(n);
  return "F" + std::string(7 - digits.size(), '0') + digits + ".TXT";
}

// 7,001 entries of three records each (about 2.8 MB: the scan reads it in
// two chunks, each in blocks), every name going on in two More records
// with "kiwi" standing across its first cut; disk 1 holds the first
// 4,000, disk 2 the rest. The ends of the chunk and of many blocks fall
// inside a name.
TEST(LinesFound, ANameAcrossItsCutIsFoundWhereverTheScanCutsTheTable) {
  std::vector<Line> lines;
  std::vector<core::EntryValues> entries = {{1, EntryKind::Top, "", 0, 0, "/"}};
  std::vector<std::string> names;
  for (int i = 0; i < 7001; ++i) {
    lines.push_back({short_name(i), i < 4000 ? 1L : 2L});
    names.push_back(std::string(78, 'x') + "kiwi" + std::string(90, 'y') + std::to_string(i));
  }
  for (int i = 0; i < 7001; ++i) {
    if (i == 4000) entries.push_back({2, EntryKind::Top, "", 0, 0, "/"});
    entries.push_back({lines[i].count, EntryKind::File, lines[i].text, 1, 0, names[i]});
  }
  Catalogue cat(lines, entries);
  const std::vector<std::string> found = cat.find("KIWI", 1);
  ASSERT_EQ(found.size(), 7001u);
  EXPECT_EQ(found.front(), "F0000000.TXT");
  EXPECT_EQ(found[3999], "F0003999.TXT");
  EXPECT_EQ(found.back(), "F0007000.TXT");
  // In the third piece of each name: the one whose first More record
  // begins the table's second chunk, and the last.
  for (const char* n : {"3500", "7000"}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(cat.find(std::string("yy") + n, 1), std::vector<std::string>{std::string("F000") + n + ".TXT"});
  }
  EXPECT_TRUE(cat.find("QZX", 1).empty());
  // That name whole, its last More record counted from the next chunk.
  const core::PairedDisks pairs(cat.lines(), cat.entries(), {1, 2});
  const std::vector<core::LineEntry> e = pairs.entries_of(1, std::vector<uint32_t>{3501, 3502});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].name, names[3500]);
  EXPECT_EQ(e[1].name, names[3501]);
}

// Three disks: the same name in two folders of disk 1; disk 2's entries
// out of step with its lines (an older program added a line); disk 3's
// lines and entries lying between disk 1's, as the tables never write
// them but may hold them.
TEST(LinesFound, EachNameFoundGivesItsOwnLine) {
  const std::vector<Line> lines = {
      {"README.TXT", 1}, {"\\A\\", 1},         {"NOTES~1.TXT", 1}, {"NOTES~1.TXT", 3},
      {"\\B\\", 1},      {"NOTES~1.TXT", 1},   {"NOTES~2.TXT", 2}, {"ADDED.TXT", 2},
  };
  const std::vector<core::EntryValues> entries = {
      {1, EntryKind::Top, "", 0, 0, "/"},
      {1, EntryKind::File, "README.TXT", 1, 0, "read me.txt"},
      {3, EntryKind::Top, "", 0, 0, "/"},
      {3, EntryKind::File, "NOTES~1.TXT", 1, 0, "notes of disk three.txt"},
      {1, EntryKind::FolderLine, "\\A\\", 0, 0, "/A/"},
      {1, EntryKind::File, "NOTES~1.TXT", 1, 0, "my notes.txt"},
      {1, EntryKind::FolderLine, "\\B\\", 0, 0, "/B/"},
      {1, EntryKind::File, "NOTES~1.TXT", 1, 0, "my notes.txt"},
      {2, EntryKind::Top, "", 0, 0, "/"},
      {2, EntryKind::File, "NOTES~2.TXT", 1, 0, "my notes too.txt"},
  };
  Catalogue cat(lines, entries);
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"my notes", {"NOTES~1.TXT", "NOTES~1.TXT"}},  // disk 1's two; disk 2's pairs with no line
      {"notes", {"NOTES~1.TXT", "NOTES~1.TXT", "NOTES~1.TXT", "NOTES~2.TXT"}},  // by the 8.3 names too
      {"three", {"NOTES~1.TXT"}},
      {"/b/", {"\\B\\"}},
      {"me.t", {"README.TXT"}},
      {"too", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(cat.find(c.typed, 1), c.found);
  }
}

// The entries of some of a disk's lines, as `vellix find` shows them: the
// real name and folder of each, a long folder's path put together from its
// More records, disk 3's records lying between disk 1's; a disk whose
// line was renamed by an older program (as many lines as entries, one
// that stands beside none) has none.
TEST(LinesFound, TheEntriesOfSomeLinesOfADisk) {
  // EntryValues holds views of its texts.
  const std::string top = "/" + std::string(90, 't') + "/", folder = "/" + std::string(100, 'f') + "/";
  const std::string long_name = std::string(85, 'b') + ".txt";
  const std::vector<Line> lines = {
      {"README.TXT", 1}, {"OTHER.TXT", 3}, {"\\FFFFFF~1\\", 1}, {"A.TXT", 1}, {"B.TXT", 1},
      {"RENAMED.TXT", 2},
  };
  const std::vector<core::EntryValues> entries = {
      {1, EntryKind::Top, "", 0, 0, top},
      {1, EntryKind::File, "README.TXT", 5, 20240101120000, "read me.txt"},
      {3, EntryKind::Top, "", 0, 0, "/"},
      {3, EntryKind::File, "OTHER.TXT", 6, 20240101120000, "other.txt"},
      {1, EntryKind::FolderLine, "\\FFFFFF~1\\", 0, 0, folder},
      {1, EntryKind::File, "A.TXT", 7, 20240102130000, "a.txt"},
      {1, EntryKind::File, "B.TXT", 8, 20240103140000, long_name},
      {2, EntryKind::Top, "", 0, 0, "/"},
      {2, EntryKind::File, "ORIGINAL.TXT", 9, 20240101120000, "original.txt"},
  };
  Catalogue cat(lines, entries);
  const core::PairedDisks pairs(cat.lines(), cat.entries(), {1, 2, 3});
  const std::vector<uint32_t> some = {1, 3, 5};  // README.TXT, the folder line, B.TXT
  const std::vector<core::LineEntry> found = pairs.entries_of(1, some);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "read me.txt");
  EXPECT_EQ(found[0].folder, top);
  EXPECT_EQ(found[0].size, 5);
  EXPECT_EQ(found[0].date, "20240101");
  EXPECT_EQ(found[0].time, "12:00:00");
  EXPECT_EQ(found[1].kind, EntryKind::FolderLine);
  EXPECT_EQ(found[1].name, folder);
  EXPECT_EQ(found[1].folder, folder);
  EXPECT_EQ(found[1].date, "");
  EXPECT_EQ(found[2].name, long_name);
  EXPECT_EQ(found[2].folder, folder);
  EXPECT_EQ(found[2].time, "14:00:00");
  // Entry records: 1 Top, 2 its More, 3 README, 4-5 disk 3's, 6 the
  // folder line, 7 its More, 8 A.TXT, 9 B.TXT, 10 its More; 11-12 disk 2's.
  EXPECT_EQ(pairs.line_of(1, 9), 5u);
  EXPECT_EQ(pairs.line_of(1, 8), 4u);
  EXPECT_EQ(pairs.line_of(1, 6), 3u);
  for (uint32_t none : {1u, 7u, 10u}) EXPECT_EQ(pairs.line_of(1, none), 0u) << none;  // Top and More records
  const std::vector<uint32_t> other = {2};
  ASSERT_EQ(pairs.entries_of(3, other).size(), 1u);
  EXPECT_EQ(pairs.entries_of(3, other)[0].name, "other.txt");
  EXPECT_FALSE(pairs.in_step(2));
  EXPECT_TRUE(pairs.entries_of(2, std::vector<uint32_t>{6}).empty());
  EXPECT_EQ(pairs.line_of(2, 12), 0u);
}

}  // namespace
