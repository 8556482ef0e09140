/*
 * Checks the text of a DOS directory listing and the order its entries come in. Small builders
 * make DirEntry values in memory, so no real directory is read and the tests share no state.
 * entry_line turns one entry into a line; format_listing takes a whole DirListing and adds the
 * volume heading and the totals. For sorting, parse_sort_order turns the letters into an order
 * first, and sort_entries then rearranges the vector in place by it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "shell/dir_listing.h"

using shell::DirEntry;
using shell::DirListing;
using shell::DosTime;

namespace {

// The description is a std::string here, unlike in the two shorter builders, so that a test can
// pass a built one such as 100 letters d.
DirEntry entry(const char* name, bool is_dir, std::uint64_t size, DosTime t, std::string description) {
  DirEntry e;
  e.name = name;
  e.is_dir = is_dir;
  e.size = size;
  e.time = t;
  e.description = std::move(description);
  return e;
}
DirEntry file(const char* name, std::uint64_t size, DosTime t = {}, const char* description = "") {
  return entry(name, false, size, t, description);
}
// The size is 0 because a folder's line shows <DIR> in its place.
DirEntry folder(const char* name, DosTime t = {}, const char* description = "") {
  return entry(name, true, 0, t, description);
}

}  // namespace

TEST(DirListing, EntryLines) {
  struct Case {
    DirEntry entry;
    std::string line;
  };
  // A size has 9 columns. One that needs more is divided by 1024 and cut, again and again until
  // number and letter fit: 1,234,567,890 gives 1205632K. 104,857,600,000,000 is 100,000,000M, one
  // column too many, so it becomes 97656G, while one byte less still fits as 99999999M. A name of
  // 12 characters and a size of 9 digits touch, with no blank between. Files are shown in lower
  // case, folders in upper case, and a long description is not cut.
  const Case cases[] = {
      {file("README.TXT", 1234, {1997, 1, 5, 14, 30}, "Read me first"),
       "readme.txt       1234   1-05-97  14:30 Read me first"},
      {folder("games", {1996, 12, 31, 23, 59}), "GAMES        <DIR>     12-31-96  23:59"},
      {folder("..", {2001, 2, 3, 4, 5}), "..           <DIR>      2-03-01  04:05"},
      {file("X", 0, {2000, 10, 1, 9, 5}), "x                   0  10-01-00  09:05"},
      {file("LONGFI~1.TXT", 999999999, {2024, 7, 8, 0, 0}, "Long File Name.txt"),
       "longfi~1.txt999999999   7-08-24  00:00 Long File Name.txt"},
      {file("BIG.ISO", 1234567890, {2024, 7, 8, 0, 0}), "big.iso      1205632K   7-08-24  00:00"},
      {file("HUGE.IMG", 99999999999999, {2024, 7, 8, 0, 0}), "huge.img    95367431M   7-08-24  00:00"},
      // 100,000,000 MiB and more no longer fit in M.
      {file("ARRAY.IMG", 104857600000000, {2024, 7, 8, 0, 0}), "array.img      97656G   7-08-24  00:00"},
      {file("EDGE.IMG", 104857599999999, {2024, 7, 8, 0, 0}), "edge.img    99999999M   7-08-24  00:00"},
      {file("POOL.IMG", 1073741824000000000, {2024, 7, 8, 0, 0}), "pool.img      976562T   7-08-24  00:00"},
      {file("ALL.IMG", UINT64_MAX, {2024, 7, 8, 0, 0}), "all.img     16777215T   7-08-24  00:00"},
      {entry("A.B", false, 1, {2024, 7, 8, 0, 0}, std::string(100, 'd')),
       "a.b                 1   7-08-24  00:00 " + std::string(100, 'd')},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::entry_line(c.entry), c.line);
}

TEST(DirListing, ColumnsOfAnEntry) {
  // The column numbers beside the checks count from 1, substr from 0. Size takes columns 13-21,
  // and <DIR> starts one column further in.
  std::string line = shell::entry_line(file("README.TXT", 1234, {1997, 1, 5, 14, 30}, "Desc"));
  EXPECT_EQ(line.substr(0, 12), "readme.txt  ");   // 1-12
  EXPECT_EQ(line.substr(12, 9), "     1234");      // 13-21
  EXPECT_EQ(line.substr(23, 8), " 1-05-97");       // 24-31
  EXPECT_EQ(line.substr(33, 5), "14:30");          // 34-38
  EXPECT_EQ(line.substr(39), "Desc");              // 40-
  EXPECT_EQ(shell::entry_line(folder("GAMES")).substr(13, 5), "<DIR>");  // 14-18
}

TEST(DirListing, Counts) {
  struct Case {
    std::uint64_t n;
    const char* thousands;
    const char* total;
  };
  // total_column fills 13 columns. 1,234,567,890 just fits with its separators; 12,345,678,901
  // would take 14, so it loses them and is padded instead. With 14 digits even the bare number is
  // too long, and it runs over rather than being cut.
  const Case cases[] = {
      {0, "0", "            0"},
      {999, "999", "          999"},
      {1000, "1,000", "        1,000"},
      {1407488, "1,407,488", "    1,407,488"},
      {1234567890, "1,234,567,890", "1,234,567,890"},
      {12345678901, "12,345,678,901", "  12345678901"},
      {12345678901234, "12,345,678,901,234", "12345678901234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::thousands(c.n), c.thousands);
    EXPECT_EQ(shell::total_column(c.n), c.total);
  }
}

TEST(DirListing, WholeListings) {
  struct Case {
    const char* what;
    DirListing listing;
    std::string text;
  };
  // The last two numbers of a listing are the bytes allocated and the bytes free; the bytes in
  // files are added up from the entries, 1,234 + 45,678 = 46,912. The dot entries count as dirs.
  // The label is padded to 12 columns, and an empty one reads unlabeled. Without entries the
  // directory line and the blank line after it are left out. Free space keeps its separators past
  // 13 columns, where total_column would drop them.
  const Case cases[] = {
      {"root with files and a directory",
       {"A", "LABEL", "A:\\*.*",
        {file("README.TXT", 1234, {1997, 1, 5, 14, 30}, "Read me first"), file("DATA.DAT", 45678, {1997, 1, 6, 8, 0}),
         folder("GAMES", {1996, 12, 31, 23, 59})},
        47616, 1407488},
       "\n"
       " Volume in drive A is LABEL       \n"
       " Directory of  A:\\*.*\n"
       "\n"
       "readme.txt       1234   1-05-97  14:30 Read me first\n"
       "data.dat        45678   1-06-97  08:00\n"
       "GAMES        <DIR>     12-31-96  23:59\n"
       "       46,912 bytes in 2 files    and 1 dir    47,616 bytes allocated\n"
       "    1,407,488 bytes free\n"},
      {"subdirectory: one file, the two dot entries",
       {"C", "WORK", "C:\\GAMES\\*.*",
        {folder(".", {2020, 3, 4, 5, 6}), folder("..", {2020, 3, 4, 5, 6}), file("X.EXE", 5, {2020, 3, 4, 5, 6})},
        512, 0},
       "\n"
       " Volume in drive C is WORK        \n"
       " Directory of  C:\\GAMES\\*.*\n"
       "\n"
       ".            <DIR>      3-04-20  05:06\n"
       "..           <DIR>      3-04-20  05:06\n"
       "x.exe               5   3-04-20  05:06\n"
       "            5 bytes in 1 file     and 2 dirs    512 bytes allocated\n"
       "            0 bytes free\n"},
      {"nothing listed: no directory line, unlabeled",
       {"A", "", "A:\\*.*", {}, 0, 1457664},
       "\n"
       " Volume in drive A is unlabeled   \n"
       "            0 bytes in 0 files    and 0 dirs    0 bytes allocated\n"
       "    1,457,664 bytes free\n"},
      {"today's free space: the separators run on past the 13 columns",
       {"C", "DATA", "C:\\*.*", {}, 0, 79754694656},
       "\n"
       " Volume in drive C is DATA        \n"
       "            0 bytes in 0 files    and 0 dirs    0 bytes allocated\n"
       "79,754,694,656 bytes free\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::format_listing(c.listing), c.text) << c.what;
}

TEST(DirListing, TotalsReadWellInTheirFirst34Columns) {
  std::vector<DirEntry> many(10000, file("F", 0));
  DirListing big{"A", "X", "A:\\*.*", {}, 0, 0};
  big.entries = std::move(many);
  std::string text = shell::format_listing(big);
  size_t at = text.find(" bytes in ");
  // The total takes the 13 columns before " bytes in ", so the line starts at - 13. "10000 files"
  // ends right at column 34, and a blank still parts it from "and", which moves one column on.
  std::string line = text.substr(at - 13, text.find('\n', at) - at + 13);
  EXPECT_EQ(line, "            0 bytes in 10000 files and 0 dirs    0 bytes allocated");

  DirListing small{"A", "X", "A:\\*.*", {file("F", 7)}, 512, 0};
  std::string totals = shell::format_listing(small);
  totals = totals.substr(totals.find("            7 bytes"));
  EXPECT_EQ(totals.substr(0, 34), "            7 bytes in 1 file     ");
  EXPECT_EQ(totals.substr(34, 9), "and 0 dir");
}

namespace {

// The entries come by value, so each case sorts a fresh copy in the starting order.
std::vector<std::string> names_after_sort(std::vector<DirEntry> entries, const char* letters) {
  shell::sort_entries(entries, shell::parse_sort_order(letters));
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

}  // namespace

TEST(DirListing, SortLetters) {
  const std::vector<DirEntry> entries = {
      file("README.TXT", 1234, {1997, 1, 5, 14, 30}, "b"),
      folder("ZZ", {1990, 1, 1, 0, 0}, "a"),
      file("FILE10.TXT", 5, {1999, 1, 1, 0, 0}),
      folder(".."),
      file("A.BAT", 10, {1998, 1, 1, 0, 0}, "C"),
      folder("GAMES", {1996, 12, 31, 23, 59}),
      file("FILE9.TXT", 7, {1999, 1, 1, 0, 1}),
      folder("."),
  };
  struct Case {
    const char* letters;
    std::vector<std::string> order;
  };
  // The dot entries stay in front even when the order is reversed. n compares digits as numbers,
  // FILE9 before FILE10, and na by character, FILE10 first. A minus turns round the letter after
  // it only, so -g-n needs two. Entries with equal keys do not keep their starting order: under s
  // GAMES comes before ZZ, both of size 0. d goes down to the minute, 00:00 before 00:01, and u
  // leaves the rest as it was given.
  const Case cases[] = {
      {"n", {".", "..", "A.BAT", "FILE9.TXT", "FILE10.TXT", "GAMES", "README.TXT", "ZZ"}},
      {"", {".", "..", "A.BAT", "FILE9.TXT", "FILE10.TXT", "GAMES", "README.TXT", "ZZ"}},
      {"GN", {".", "..", "GAMES", "ZZ", "A.BAT", "FILE9.TXT", "FILE10.TXT", "README.TXT"}},
      {"na", {".", "..", "A.BAT", "FILE10.TXT", "FILE9.TXT", "GAMES", "README.TXT", "ZZ"}},
      {"-n", {".", "..", "ZZ", "README.TXT", "GAMES", "FILE10.TXT", "FILE9.TXT", "A.BAT"}},
      {"r", {".", "..", "ZZ", "README.TXT", "GAMES", "FILE10.TXT", "FILE9.TXT", "A.BAT"}},
      {"rn", {".", "..", "ZZ", "README.TXT", "GAMES", "FILE10.TXT", "FILE9.TXT", "A.BAT"}},
      {"-g-n", {".", "..", "README.TXT", "FILE10.TXT", "FILE9.TXT", "A.BAT", "ZZ", "GAMES"}},
      {"s", {".", "..", "GAMES", "ZZ", "FILE10.TXT", "FILE9.TXT", "A.BAT", "README.TXT"}},
      {"-s", {".", "..", "README.TXT", "A.BAT", "FILE9.TXT", "FILE10.TXT", "GAMES", "ZZ"}},
      {"e", {".", "..", "GAMES", "ZZ", "A.BAT", "FILE9.TXT", "FILE10.TXT", "README.TXT"}},
      {"d", {".", "..", "ZZ", "GAMES", "README.TXT", "A.BAT", "FILE10.TXT", "FILE9.TXT"}},
      {"D-N", {".", "..", "ZZ", "GAMES", "README.TXT", "A.BAT", "FILE10.TXT", "FILE9.TXT"}},
      {"i", {".", "..", "GAMES", "FILE9.TXT", "FILE10.TXT", "ZZ", "README.TXT", "A.BAT"}},
      {"u", {".", "..", "README.TXT", "ZZ", "FILE10.TXT", "A.BAT", "GAMES", "FILE9.TXT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(names_after_sort(entries, c.letters), c.order) << "/O" << c.letters;

  // The last two start with valid letters, so a bad character is refused wherever it stands and
  // not just in front.
  for (const char* bad : {"x", "n1", "gn?"}) EXPECT_THROW(shell::parse_sort_order(bad), shell::BadSortOrder) << bad;
}
