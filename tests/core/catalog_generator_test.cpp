// The benchmark's catalogue generator writes a catalogue the program opens
// like any other: tables in the catalogue layouts, indexes it can seek,
// file lines in their columns, and files a peer reads back the same way.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "base/text.h"
#include "base/utf8.h"
#include "core/work_areas.h"
#include "catalog_generator.h"
#include "platform/cp437.h"
#include "support/ntx_walk.h"
#include "support/test_support.h"
#include "xbase/errors.h"
#include "xbase/workspace.h"

using testing_support::read_file;
using testing_support::run_command;
using testing_support::source_dir;
using testing_support::TempDir;

namespace {

// The line count per disk is an average: the tests expect 20 * 5 = 100 lines in all, but want at
// least one disk with some other count than 5.
constexpr uint32_t kDisks = 20;
constexpr uint32_t kLines = 5;

// The size column of a file line: digits in groups of three.
bool size_text(std::string_view s) {
  // With a comma before each full group of three, a length divisible by 4 would put a comma first,
  // so such lengths are refused. In "42,166" (length 6) the comma falls at i = 2, where 6 - 2 = 4.
  std::string t(base::trim(s));
  if (t.empty() || t.size() % 4 == 0) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    bool comma = (t.size() - i) % 4 == 0;
    if (comma ? t[i] != ',' : !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  }
  return true;
}

// " m-dd-yy" or "mm-dd-yy".
bool date_text(std::string_view d) {
  auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(d[i])) != 0; };
  // The length is tested first: the indexes up to 7 are read only once there are eight characters.
  return d.size() == 8 && (d[0] == ' ' || digit(0)) && digit(1) && d[2] == '-' && digit(3) && digit(4) &&
         d[5] == '-' && digit(6) && digit(7);
}

class CatalogGenerator : public ::testing::Test {
 protected:
  // Runs before each test in a directory of its own, so no test sees files another one made.
  void SetUp() override { files_ = bench::generate_catalog(dir_.path(), "DISKS", kDisks, kLines); }
  TempDir dir_;
  bench::GeneratedCatalog files_;
};

// Walks the disks and, for each, follows its lines through the index by COUNT, checking the text
// columns against the counts found on the way.
TEST_F(CatalogGenerator, OpensLikeAnyCatalogueAndSeeksEveryDisk) {
  EXPECT_EQ(files_.disks.filename(), "DISKS.dat");
  EXPECT_EQ(files_.disks_index.filename(), "DISKS.NTX");
  EXPECT_EQ(files_.lines.filename(), "FISKS.dat");
  EXPECT_EQ(files_.lines_index.filename(), "FISKS.NTX");
  EXPECT_EQ(files_.line_count, kDisks * kLines);

  xbase::Workspace ws;
  xbase::WorkArea& lines = ws.area(core::Area::FileLines);
  xbase::WorkArea& disks = ws.area(core::Area::Disks);
  lines.use(files_.lines, {files_.lines_index});
  disks.use(files_.disks, {files_.disks_index});
  ASSERT_EQ(lines.lastrec(), kDisks * kLines);
  ASSERT_EQ(disks.lastrec(), kDisks);
  // As many index entries as records: a record left out of the index would show here.
  EXPECT_EQ(testing_support::ntx_entries(lines.index(0).path()), kDisks * kLines);
  EXPECT_EQ(testing_support::ntx_entries(disks.index(0).path()), kDisks);

  uint32_t seen = 0;
  bool line_counts_vary = false;
  for (disks.go_top(); !disks.eof(); disks.skip()) {
    const uint32_t count = disks.recno();  // disks stand in COUNT order, TNUM order too
    EXPECT_EQ(disks.value("COUNT").number(), count);
    char tnum[8];
    std::snprintf(tnum, sizeof tnum, "%4u", count);
    EXPECT_EQ(disks.value("TNUM").text(), tnum);
    EXPECT_NE(disks.value("TITLE").text().substr(0, 3), "   ") << "a ghost disk";

    // FREE: "<bytes> BYTES IN <n> FILES WITH <free> BYTES FREE", FREEZ the free count.
    const std::string free(base::trim(disks.value("FREE").text()));
    const size_t with = free.find(" WITH ");
    ASSERT_NE(with, std::string::npos) << free;
    ASSERT_TRUE(free.ends_with(" BYTES FREE")) << free;
    // 6 is the length of " WITH " and 11 that of " BYTES FREE"; what is left between them is the
    // number. Both were asserted above, so the subtraction cannot wrap.
    std::string free_count = free.substr(with + 6, free.size() - with - 6 - 11);
    EXPECT_TRUE(size_text(free_count)) << free;
    // std::stod stops at a comma and would read "1,234" as 1.
    std::erase(free_count, ',');
    EXPECT_EQ(disks.value("FREEZ").number(), std::stod(free_count));

    // Its lines: seek its COUNT, read on while COUNT holds, in table order.
    ASSERT_TRUE(lines.seek(xbase::Value::number(count)));
    // Record numbers start at 1, so 0 lets the first line pass the rising check.
    uint32_t n = 0, files = 0, last_recno = 0;
    for (; !lines.eof() && lines.value("COUNT").number() == count; lines.skip(), ++n) {
      EXPECT_GT(lines.recno(), last_recno);
      last_recno = lines.recno();
      const std::string l = lines.value("L1").text();
      // An assertion that stops the test, since the fixed offsets below need the full width.
      ASSERT_EQ(l.size(), 72u);
      const std::string name = l.substr(0, 12);
      for (char c : name) EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << l;
      // The mark takes offsets 8 to 12, running over the end of the name column into the first
      // size column; the rest of the size, 13 to 20, must then be blank.
      if (l.substr(8, 5) == "<DIR>") {
        EXPECT_EQ(l.substr(13, 8), std::string(8, ' ')) << l;
        EXPECT_EQ(files, 0u) << "directories are listed first: " << l;
      } else {
        EXPECT_TRUE(size_text(l.substr(12, 9))) << l;
        EXPECT_NE(l[20], ' ') << "size ends in column 21: " << l;
        ++files;
      }
      EXPECT_EQ(l.substr(21, 2), "  ") << l;
      EXPECT_TRUE(date_text(l.substr(23, 8))) << l;
      EXPECT_EQ(l[31], ' ') << l;
    }
    // Directories are not counted here. The blanks around the number keep 1 from matching inside
    // 11, and a single file takes the singular.
    EXPECT_TRUE(free.find(" IN " + std::to_string(files) + (files == 1 ? " FILE " : " FILES ")) !=
                std::string::npos)
        << free;
    line_counts_vary |= n != kLines;
    seen += n;
  }
  // Together with the record count above, this shows that no line carries a COUNT without a disk.
  EXPECT_EQ(seen, kDisks * kLines);
  EXPECT_TRUE(line_counts_vary);
}

// The second catalogue goes to another directory, so a path written into a file would show as a
// difference.
TEST_F(CatalogGenerator, SameArgumentsGiveTheSameBytes) {
  TempDir again;
  bench::GeneratedCatalog other = bench::generate_catalog(again.path(), "DISKS", kDisks, kLines);
  for (auto [a, b] : {std::pair{files_.disks, other.disks}, {files_.disks_index, other.disks_index},
                      {files_.lines, other.lines}, {files_.lines_index, other.lines_index}}) {
    const std::string bytes = read_file(a);
    // Two empty files would compare equal and prove nothing.
    EXPECT_FALSE(bytes.empty()) << a;
    EXPECT_EQ(bytes, read_file(b)) << a.filename();
  }
}

TEST(CatalogGeneratorNames, RefusesBaseNamesThatCannotNameACatalogue) {
  TempDir dir;
  // FOO would give both tables the name FOO.dat.
  for (const char* base : {"", "FOO", "blick", "TEMP1", "TOOLONGNM", "../x", "A/B", "A*B"}) {
    EXPECT_THROW(bench::generate_catalog(dir.path(), base, 2, 2), xbase::Error) << base;
  }
  // The refusal must come before the first file is created.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// What dbf_read.py prints for a table, from our own reading of it.
std::string as_the_peer_prints(const std::filesystem::path& table) {
  xbase::Workspace ws;
  xbase::WorkArea& a = ws.area(core::Area::Work);
  // Opened without an index, so the records come in table order.
  a.use(table);
  std::ostringstream out;
  for (const xbase::FieldInfo& f : a.table().fields())
    out << "F " << f.def.name << ' ' << static_cast<char>(f.def.type) << ' ' << int(f.def.length) << " 0\n";
  for (a.go_top(); !a.eof(); a.skip()) {
    out << "R 0";
    for (const xbase::FieldInfo& f : a.table().fields()) {
      xbase::Value v = a.value(f.def.name);
      out << '|';
      if (v.is_number()) {
        // Numbers are compared as whole ones with ".0" added, so 5 prints as "5.0"; a fraction
        // would be cut off here.
        out << static_cast<long long>(v.number()) << ".0";
        continue;
      }
      const std::string stored = v.text();
      std::string text;
      // Stored text is CP437, one byte a character; it is turned into UTF-8 after the padding is
      // trimmed.
      for (char c : base::trim_right(stored)) base::append_utf8(text, platform::cp437_to_unicode(static_cast<uint8_t>(c)));
      out << text;
    }
    out << '\n';
  }
  return out.str();
}

TEST_F(CatalogGenerator, DbfreadReadsWhatWeRead) {
  for (const auto& table : {files_.disks, files_.lines}) {
    int status = -1;
    // Error output is joined to the normal output, so a failing script's message appears in the
    // assertion below.
    std::string got = run_command("/usr/bin/python3 " + (source_dir() / "tests/peers/dbf_read.py").string() +
                                      " dbfread " + table.string() + " 2>&1",
                                  &status);
    ASSERT_EQ(status, 0) << got;
    EXPECT_EQ(got, as_the_peer_prints(table)) << table.filename();
  }
}

}  // namespace
