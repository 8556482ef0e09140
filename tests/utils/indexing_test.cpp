// Indexing: the submenu, the four keys, and the key kept by the index file
// across a restart, so that Find and Change go through the disks in its
// order and a read, a change and an erase keep the index in it.
#include <gtest/gtest.h>

#include "catalog/change_disk.h"
#include "catalog/disk_store.h"
#include "catalog/erase_disk.h"
#include "find/find.h"
#include "print/print.h"
#include "print/print_fixture.h"
#include "support/ntx_walk.h"
#include "utils/indexing.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;

// Three disks whose four keys each give another order.
struct Indexing : UtilsFixture {
  Indexing() {
    add({{"   2", "beta", 1, 1, "ZZZ"}, {"  10", "Alpha", 2, 1, "AAA"}, {"   1", "alpha", 3, 1, "MMM"}});
    xbase::Workspace ws;
    xbase::WorkArea& d = ws.area(core::Area::Disks);
    d.use(files.disks, {files.disks_index});
    for (auto [recno, freez] : {std::pair{1u, 500.0}, {2u, 0.0}, {3u, 70000.0}}) {
      d.go_to(recno);
      d.replace("FREEZ", xbase::Value::number(freez));
    }
  }
  std::vector<uint32_t> walk(const char* key) { return peer_walk(files.disks_index, files.disks, key); }
};

TEST(Indexing, EachKeyGivesItsOrderAndTheIndexKeepsIt) {
  struct Case {
    std::vector<int> keys;
    int choice;
    const char* key;
    std::vector<uint32_t> order;  // record numbers
  };
  const std::vector<Case> cases = {
      {{'V'}, 1, "TNUM", {3, 1, 2}},
      {{'T'}, 2, "TITLE", {2, 3, 1}},  // upper case before lower case
      {{'C'}, 3, "CODE", {2, 3, 1}},
      {{'F'}, 4, "FREEZ", {2, 1, 3}},  // least free space first
      {{k::Down, k::Enter}, 2, "TITLE", {2, 3, 1}},
      {{k::Enter}, 1, "TNUM", {3, 1, 2}},
  };
  for (const Case& c : cases) {
    Indexing f;
    for (int key : c.keys) f.con.key(key);
    ASSERT_TRUE(f.utility(utils::indexing)) << c.key;
    EXPECT_EQ(f.index_key(f.files.disks_index), c.key);
    EXPECT_EQ(f.walk(c.key), c.order) << c.key;
    EXPECT_EQ(testing_support::ntx_entries(f.files.disks_index), 3u);
    // The disk table is open on the new index, at its first disk.
    EXPECT_EQ(f.st.ws.current_number(), 3);
    EXPECT_EQ(f.st.ws.area(core::Area::Disks).recno(), c.order[0]) << c.key;
    EXPECT_EQ(f.st.SELECTN.number(), c.choice);
  }
}

TEST(Indexing, TheSubmenuAndEscapeChangesNothing) {
  Indexing f;
  const auto before = f.snapshot();
  EXPECT_FALSE(f.utility(utils::indexing));
  EXPECT_EQ(f.row(12, 18, 14), "\xC9\xCD}Indexing{\xCD\xBB");
  EXPECT_EQ(f.row(13, 19, 12), "Vosk Number ");
  EXPECT_EQ(f.attr(13, 19), f.st.colours.input);
  EXPECT_EQ(f.row(14, 19, 12), "Title       ");
  EXPECT_EQ(f.row(15, 19, 12), "Code        ");
  EXPECT_EQ(f.row(16, 19, 12), "Free Space  ");
  EXPECT_EQ(f.row(17, 18, 16), "\xC8" + std::string(12, '\xCD') + "\xBC\xDB\xDB");
  EXPECT_EQ(f.row(18, 19, 15), std::string(15, '\xDB'));
  EXPECT_EQ(f.row(24, 0, 65), base::pad_right("Put File In Vosk Number Order", 64) + f.row(24, 64, 1));
  f.con.key(k::Esc);
  ASSERT_TRUE(f.utility(utils::indexing));
  EXPECT_EQ(f.snapshot(), before);
}

// Indexed on Title, then started again: Find, the Listing and Change go
// through the disks in title order; a disk read, a title changed and a disk erased keep the
// index in it.
TEST(Indexing, TitleOrderOutlivesTheRunAndTheCatalogueKeepsIt) {
  Indexing f;
  f.con.key('T');
  ASSERT_TRUE(f.utility(utils::indexing));
  f.restart();
  EXPECT_EQ(f.st.ws.area(core::Area::Disks).index(0).expression(), "TITLE");

  EXPECT_FALSE(f.run(find::FIND, {'A'}));
  EXPECT_EQ(f.row(2, 11, 26), "  10 " + base::pad_right("Alpha", 21));
  EXPECT_EQ(f.row(3, 11, 26), "   1 " + base::pad_right("alpha", 21));
  EXPECT_EQ(f.row(4, 11, 26), "   2 " + base::pad_right("beta", 21));

  // The Listing, to a file.
  f.restart();
  EXPECT_TRUE(f.run(print::LNL, {'A', 'L', 'F', k::Esc}));
  EXPECT_EQ(print_test::listed_numbers(testing_support::read_file(f.drive_c / "VOSKLIST.TXT")),
            (std::vector<std::string>{"  10", "   1", "   2"}));

  f.restart();
  EXPECT_FALSE(f.run(catalog::UPDATE, {}));
  EXPECT_EQ(f.row(2, 11, 26), base::pad_right("  10 Alpha", 26));
  EXPECT_EQ(f.row(3, 11, 26), base::pad_right("   1 alpha", 26));
  EXPECT_EQ(f.row(4, 11, 26), base::pad_right("   2 beta", 26));

  // A disk read in.
  f.restart();
  catalog::store_disk(f.st, {"   4", "Beta", "", "", "", "", 4, 0, {line("NEW.TXT")}});
  EXPECT_EQ(f.walk("TITLE"), (std::vector<uint32_t>{2, 4, 3, 1}));
  // Its title changed on the supplemental screen: "Beta" becomes "zeta"
  // and moves to the end.
  f.restart();
  EXPECT_TRUE(f.run(catalog::UPDATE, {k::Down, k::Enter, 'S', 'z', k::PgDn, k::Esc, k::Esc}));
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"beta", "Alpha", "alpha", "zeta"}));
  EXPECT_EQ(f.walk("TITLE"), (std::vector<uint32_t>{2, 3, 1, 4}));
  // The first disk in title order erased.
  f.restart();
  EXPECT_TRUE(f.run(catalog::DELETE, {k::Enter, k::Enter}));
  EXPECT_EQ(f.titles(), (std::vector<std::string>{"beta", "alpha", "zeta"}));
  EXPECT_EQ(f.walk("TITLE"), (std::vector<uint32_t>{2, 1, 3}));
  EXPECT_EQ(f.index_key(f.files.disks_index), "TITLE");
}

}  // namespace
}  // namespace utils_test
