// Erasing a disk: the erase screen, the confirmation, and the disk record
// and all its lines gone with the disk count lowered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/change_disk.h"
#include "catalog/erase_disk.h"
#include "catalog/read_disk.h"
#include "catalog/disk_store.h"
#include "core/catalog_change.h"
#include "core/catalog_entries.h"
#include "xbase/dbf_table.h"
#include "core/catalog_tables.h"
#include "change_fixture.h"
#include "core/screen_text.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform::key;
using catalog::fit;
using catalog_test::ChangeFixture;
using catalog_test::Disk;
using catalog_test::file_line;

// True when DELETE returned by itself, false when the keys ran out while it still waited for one.
// Tests use false to look at the screen as it stood at that moment.
bool erase(ChangeFixture& f, const std::vector<int>& keys) {
  for (int key : keys) f.con.key(key);
  return f.run(catalog::DELETE, {});
}

// A catalogue on a medium mounted read-only: Change and Erase say so and
// return before anything is picked; nothing is written.
TEST(EraseDisk, ChangeAndEraseRefuseAReadOnlyDrive) {
  for (auto procedure : {catalog::UPDATE, catalog::DELETE}) {
    ChangeFixture f;
    f.add_numbered(2);
    // The tables are closed before the mount covers their drive, and again at the end of the loop
    // body, because medium is declared after f and so is destroyed first.
    core::close_all_tables(f.st);
    testing_support::TmpfsMount medium(f.drive_c);
    if (!medium.mounted()) GTEST_SKIP() << medium.why_not();
    ASSERT_TRUE(medium.set_read_only(true));
    // Taken after the medium became read-only, so the comparison covers only what the procedure
    // itself does.
    const auto before = f.snapshot();
    EXPECT_TRUE(f.run(procedure, {k::Enter}));
    EXPECT_TRUE(f.was_shown("The Catalog On Drive C: Can Not Be Written!"));
    EXPECT_FALSE(f.was_shown("Highlight Option With")) << "no pick list";
    EXPECT_EQ(f.snapshot(), before);
    core::close_all_tables(f.st);
  }
}

TEST(EraseDisk, TheOnlyDiskLeavesBothTablesEmpty) {
  ChangeFixture f;
  // The number as shown, the title, COUNT, and how many lines to make.
  f.add({{"   1", "ONLY", 1, 3}});
  EXPECT_TRUE(erase(f, {k::Enter, k::Enter}));  // the disk, then Y as offered
  EXPECT_TRUE(f.disks().empty());
  EXPECT_EQ(f.line_records(), 0u);
  EXPECT_EQ(f.st.FILL, 0);
  EXPECT_EQ(f.stored_fill(), 0);
  EXPECT_EQ(core::current_area(f.st), core::Area::Settings) << "left with the settings area current";
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));

  // With no disk left the message stands on the screen and the procedure waits for a key, hence
  // false.
  EXPECT_FALSE(erase(f, {}));
  EXPECT_TRUE(f.screen_shows("You Have No Vosks To Erase!"));
}

TEST(EraseDisk, FortyLinesShowElevenAndAllGo) {
  ChangeFixture f;
  f.add({{"  12", "BIG", 1, 40, "COD", "big remark", "more", "BIG SUMMARY"}, {"  20", "SMALL", 2, 3}});
  // One Enter picks BIG and the script ends at the question, so the rows below are read before
  // anything is erased.
  EXPECT_FALSE(erase(f, {k::Enter}));  // waits at "Are You Sure?"
  EXPECT_EQ(f.row(1, 0, 80).find("}Vellix Erase{"), 33u);
  EXPECT_EQ(f.row(2, 6, 11), "Vosk #:  12");
  EXPECT_EQ(f.row(2, 26, 9), "Title:BIG");
  EXPECT_EQ(f.row(2, 64, 8), "Code:COD");
  EXPECT_EQ(f.row(5, 8, 10), "big remark");
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(f.row(8 + n, 4, 72), file_line(n, "about " + std::to_string(n)));
  EXPECT_FALSE(f.screen_shows("FILE12.TXT"));
  EXPECT_FALSE(f.screen_shows("BIG SUMMARY"));
  const std::string question = "Are You Sure? Y";
  EXPECT_EQ(f.row(22, 32, 15), question);  // 40 - (13 + 2) / 2, the half column dropped

  ChangeFixture g;
  g.add({{"  12", "BIG", 1, 40}, {"  20", "SMALL", 2, 3}});
  // Kept from before the erase, to show that the neighbour's lines come through unchanged and in
  // the same order.
  const auto small = g.lines(2);
  EXPECT_TRUE(erase(g, {k::Enter, k::Enter}));
  ASSERT_EQ(g.disks().size(), 1u);
  EXPECT_EQ(g.disks()[0].TITLE, fit("SMALL", 21));
  EXPECT_TRUE(g.lines(1).empty());
  EXPECT_EQ(g.lines(2), small);
  EXPECT_EQ(g.line_records(), 3u);
  EXPECT_EQ(g.stored_fill(), 1);
}

TEST(EraseDisk, AnythingButYesErasesNothing) {
  for (int answer : {int('N'), int('n'), int('x'), int(' '), k::Esc}) {
    ChangeFixture f;
    f.add_numbered(2, 5);
    const auto before = f.snapshot();
    // Any of these answers leads back to the pick list, which waits for the next key, so the run
    // does not end. Down had moved to the second disk; the list starts again at the first.
    EXPECT_FALSE(erase(f, {k::Down, k::Enter, answer}));
    EXPECT_EQ(f.snapshot(), before) << answer;
    EXPECT_EQ(f.st.FILL, 2);
    EXPECT_EQ(f.row(2, 11, 26), fit("   1 DISK 1", 26)) << "the pick list from its first disk";
  }
}

TEST(EraseDisk, TitleSearchInLowerCaseFindsTheDiskToErase) {
  ChangeFixture f;
  f.add({{"   1", "GAMES COLLECTION", 1, 1}, {"   2", "WORK FILES", 2, 1}});
  // End and Enter open the title search. After the typed text, one Enter takes the disk found and
  // the next accepts the offered Y. "files" matches inside WORK FILES, not at its start.
  std::vector<int> keys = {k::End, k::Enter};
  for (char c : std::string("files")) keys.push_back(c);
  keys.insert(keys.end(), {k::Enter, k::Enter});
  EXPECT_TRUE(erase(f, keys));
  ASSERT_EQ(f.disks().size(), 1u);
  EXPECT_EQ(f.disks()[0].TITLE, fit("GAMES COLLECTION", 21));
}

// The next disk read after an erase, with automatic numbering.
TEST(EraseDisk, AutomaticNumberingReusesTheFreedNumberAboveTheLowest) {
  struct Case {
    int erased_position;  // in the pick list
    long next_count;
  };
  // Of the counts 1, 2, 3, erasing 2 leaves a gap that is filled with 2, and erasing 3 gives 3
  // again. Erasing 1 leaves 2 and 3, and the next is 4: a number below the lowest one in use is
  // not given out.
  for (Case c : {Case{2, 2}, Case{3, 3}, Case{1, 4}}) {
    ChangeFixture f;
    f.add_numbered(3);
    f.st.USED = 4;
    // The list opens on its first disk, so position 3 takes two Downs and position 1 none.
    std::vector<int> keys(static_cast<size_t>(c.erased_position - 1), k::Down);
    keys.insert(keys.end(), {k::Enter, k::Enter});
    ASSERT_TRUE(erase(f, keys));

    f.use_ndos();
    testing_support::write_file(f.drive_a / "new.txt", "n");
    f.st.ANS = "Y";
    core::open_catalog_tables(f.st);
    f.con.keys({k::PgDn, 'N', 'N'});
    ASSERT_TRUE(catalog::ADD(f.st));
    auto disks = f.disks();
    ASSERT_EQ(disks.size(), 3u);
    // The new record is appended, so it is the last of the three, after the two that stayed.
    EXPECT_EQ(disks.back().COUNT, c.next_count) << c.erased_position;
    EXPECT_EQ(disks.back().TNUM, catalog_test::numbered(c.next_count));
    EXPECT_EQ(f.lines(c.next_count).size(), 1u);
  }
}

}  // namespace

// The entries of an erased disk go with its lines; the other disk's stay.
TEST(EraseDisk, TheEntriesGoWithTheLines) {
  ChangeFixture f;
  core::open_catalog_tables(f.st);
  // Both disks use the same names, so only the count in an entry can tell whose it is.
  const std::vector<std::string> names = {"/", "First file.txt", "Second file.txt"};
  for (long count : {1, 2}) {
    catalog::DiskToStore disk{catalog_test::numbered(count), "DISK " + std::to_string(count), "", "", "", "", count, 0,
                              {file_line(1, ""), file_line(2, "")}};
    disk.entries = {{count, core::EntryKind::Top, "", 0, 0, names[0]},
                    {count, core::EntryKind::File, disk.lines[0], 100, 19970501143000, names[1]},
                    {count, core::EntryKind::File, disk.lines[1], 100, 19970501143000, names[2]}};
    catalog::store_disk(f.st, disk);
  }
  EXPECT_TRUE(erase(f, {k::Enter, k::Enter}));  // the first disk, then Y as offered
  core::open_catalog_tables(f.st);
  EXPECT_FALSE(core::DiskEntries::read(f.st, 1).present());
  const core::DiskEntries kept = core::DiskEntries::read(f.st, 2);
  // Three entries were stored for the disk, but the Top entry is not counted: index 0 is the first
  // line's entry and index 1 the second's.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept.at(1).name, "Second file.txt");
  // Six records went in, three a disk; the erased disk's Top entry has to go too for three to
  // remain.
  EXPECT_EQ(xbase::DbfTable(f.files.entries).record_count(), 3u);
}
