/*
 * Checks what adding a disk to the catalogue leaves behind: the stored disk record, its file
 * lines, the numbering mark and the work files. Each test builds a ReadDisk fixture with its own
 * drive contents, adjusts the state st, the shell or the drive, and then feeds ADD a script of
 * keys, one for each question it will ask. A script that is too short ends in ScriptEnded, which
 * some tests use on purpose to look at a form or message still on the screen. Results are read
 * from the table files themselves, not from the areas ADD has open, while USED and ANS are read
 * from st.
 */
#include "catalog/read_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/columns.h"
#include "catalog/description_file.h"
#include "catalog/disk_store.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "catalog_fixture.h"
#include "platform/drives.h"
#include "platform/keys.h"
#include "xbase/dbf_table.h"

namespace {

namespace fs = std::filesystem;
namespace k = platform::key;
using testing_support::read_file;
using testing_support::write_file;

// One disk record with its text fields at full width, blanks included, so expectations are padded
// with fit. COUNT and FREEZ are converted to numbers.
struct StoredDisk {
  std::string TNUM, TITLE, CODE, RMK, FREE;
  long COUNT;
  double FREEZ;
};

// Record numbers start at 1, and the name must be a field of the table because the lookup is
// dereferenced as it is.
std::string field(xbase::DbfTable& t, uint32_t r, const char* name) {
  return std::string(xbase::field_bytes(t.record(r), *t.field(name)));
}

// Drive A holds a small disk: a subdirectory, a described file, a file
// with a long name and one in lower case, all dated 1 May 1997, 14:30. It is
// read one level (folders = top), as disks have always been read; the
// reading of every folder has its own tests below.
struct ReadDisk : catalog_test::CatalogFixture {
  // Initialised before the constructor body runs, so the catalogue's files are set up by the time
  // open_catalog_tables is reached.
  testing_support::CatalogFiles files = use_catalogue();

  ReadDisk() {
    use_ndos();
    use_folders("top");
    fs::create_directories(drive_a / "GAMES");
    write_file(drive_a / "GAMES" / "chess.exe", std::string(1000, 'x'));
    write_file(drive_a / "readme.txt", "hello\n");
    write_file(drive_a / "My Long File Name.txt", "x");
    write_file(drive_a / "DESCRIPT.ION", "readme.txt Read me first\r\n");
    // The dates are set after the last file is written, because creating a file in a directory
    // changes that directory's own time, and GAMES is expected with 5-01-97 too.
    for (const auto& e : fs::recursive_directory_iterator(drive_a))
      testing_support::run_command("touch -t 199705011430 '" + e.path().string() + "'");
    testing_support::run_command("touch -t 199705011430 '" + drive_a.string() + "/GAMES'");
    st.OPT = "GN";
    st.AUDO = 1;
    st.ANS = "Y";
    // As the main menu leaves them for every choice.
    core::open_catalog_tables(st);
  }

  // Runs ADD; false when the script ran out while it still waited.
  bool run(std::initializer_list<int> keys, bool* added = nullptr) {
    // The script is the whole conversation: one key too few gives false here, so tests assert the
    // result before they look at the tables.
    con.script(keys);
    try {
      bool result = catalog::ADD(st);
      if (added) *added = result;
    } catch (const testing_support::ScriptEnded&) {
      // The caller's added keeps the value it had, since ADD never returned.
      return false;
    }
    return true;
  }

  // Gives the records in the order they were written, so back() is the disk just added in tests
  // that store older ones first.
  std::vector<StoredDisk> disks() {
    xbase::DbfTable t(files.disks);
    std::vector<StoredDisk> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r)
      out.push_back({field(t, r, "TNUM"), field(t, r, "TITLE"), field(t, r, "CODE"), field(t, r, "RMK"),
                     field(t, r, "FREE"), std::stol(field(t, r, "COUNT")), std::stod(field(t, r, "FREEZ"))});
    return out;
  }
  // Selects by COUNT, the number that ties file lines to their disk, and keeps the record order,
  // so comparisons also check the sorting.
  std::vector<std::string> lines(long count) {
    xbase::DbfTable t(files.lines);
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= t.record_count(); ++r)
      if (std::stol(field(t, r, "COUNT")) == count) out.push_back(field(t, r, "L1"));
    return out;
  }
  // A disk catalogued before, with one line.
  void store_old_disk(long count) {
    // The disk number is "   1" whatever the count, so stored disks differ in COUNT alone.
    catalog::store_disk(st, {"   1", "OLD", "", "", "", "", count, 0, {"OLD.TXT"}});
  }
  bool work_files_left() { return fs::exists(home / "blick.txt") || fs::exists(home / "bink.ali"); }
};

std::string line72(const std::string& s) { return catalog::fit(s, 72); }

// The listing in name order: lower case names become upper case, the long name gets an alias and
// moves to the description, and README.TXT takes its text from DESCRIPT.ION, which has no line
// itself. CHESS.EXE is absent because only the top level is read.
const std::vector<std::string> kRootLines = {
    line72("GAMES   <DIR>           5-01-97"),
    line72("MYLONG~1.TXT        1   5-01-97 My Long File Name.txt"),
    line72("README.TXT          6   5-01-97 Read me first"),
};

// The four letters of Work replace the start of the label DRIVE_A, which gives WorkE_A. Enter
// moves on to CODE, whose three columns ABC fills, so x lands in RMK without another Enter. PgDn
// ends the form, and the two N answers decline descriptions and another disk.
TEST(ReadDisk, ADiskEndToEndIntoTheTables) {
  ReadDisk f;
  bool added = false;
  ASSERT_TRUE(f.run({'W', 'o', 'r', 'k', k::Enter, 'A', 'B', 'C', 'x', k::PgDn, 'N', 'N'}, &added));
  EXPECT_TRUE(added);
  auto disks = f.disks();
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].TNUM, "   1");
  EXPECT_EQ(disks[0].COUNT, 1);
  EXPECT_EQ(disks[0].TITLE, catalog::fit("WorkE_A", 21)) << "the volume label, typed over";
  EXPECT_EQ(disks[0].CODE, "ABC");
  EXPECT_EQ(disks[0].RMK, catalog::fit("x", 65));
  // The space summary ends with the free count that FREEZ holds.
  std::string free = std::string(catalog::trim(disks[0].FREE));
  // The 7 bytes are the 6 of readme.txt and the 1 of the long-named file; neither DESCRIPT.ION nor
  // the file inside GAMES is counted.
  const std::string head = "7 BYTES IN 2 FILES WITH ", tail = " BYTES FREE";
  ASSERT_EQ(free.substr(0, head.size()), head);
  ASSERT_EQ(free.substr(free.size() - tail.size()), tail);
  std::string count = free.substr(head.size(), free.size() - head.size() - tail.size());
  // std::stod stops at a comma, so 1,407,488 would be read as 1 if the separators stayed.
  std::erase(count, ',');
  EXPECT_EQ(disks[0].FREEZ, std::stod(count));
  EXPECT_GT(disks[0].FREEZ, 0);
  EXPECT_EQ(f.lines(1), kRootLines);
  EXPECT_EQ(f.st.USED, 2);
  EXPECT_EQ(f.st.ANS, "N");
  EXPECT_FALSE(f.work_files_left());
  EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
}

}  // namespace

namespace {

// The capture goes through the staging table: one record per line of
// BLICK.TXT while the disk is being read, nothing once the read is over.
TEST(ReadDisk, TheCaptureIsStagedInTheStagingTable) {
  ReadDisk f;
  ASSERT_FALSE(f.run({}));  // stops on the supplemental form
  std::string capture = read_file(f.home / "blick.txt");
  ASSERT_FALSE(capture.empty());
  xbase::DbfTable staging(f.home / "RED.STS");
  ASSERT_EQ(staging.record_count(), static_cast<uint32_t>(std::count(capture.begin(), capture.end(), '\n')));
  EXPECT_EQ(field(staging, 2, "L1"), catalog::fit(capture.substr(1, capture.find('\n', 1) - 1), 80))
      << "the volume line, by position";
  ReadDisk g;
  ASSERT_TRUE(g.run({k::PgDn, 'N', 'N'}));
  // The table file remains after a finished read, but holds no records.
  EXPECT_EQ(xbase::DbfTable(g.home / "RED.STS").record_count(), 0u);
}

TEST(ReadDisk, EscAtEachQuestion) {
  struct Case {
    const char* what;
    std::initializer_list<int> keys;
    bool added;
    const char* ANS;
  };
  // The last case also shows that lower case answers count and that ANS keeps the key as typed.
  const Case cases[] = {
      {"Esc on the form: nothing stored, Another? still asked", {k::Esc, 'Y'}, false, "Y"},
      {"Esc on Add Descriptions Now?: stored without descriptions", {k::PgDn, k::Esc, 'N'}, true, "N"},
      {"Esc on Another?: the answer is N", {k::PgDn, 'N', k::Esc}, true, "N"},
      {"Another? answered y", {k::PgDn, 'n', 'y'}, true, "y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadDisk f;
    // Starts as the opposite of the expected value, so the check passes only if ADD's own result
    // arrived.
    bool added = !c.added;
    ASSERT_TRUE(f.run(c.keys, &added));
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(f.st.ANS, c.ANS);
    EXPECT_EQ(f.disks().size(), c.added ? 1u : 0u);
    EXPECT_EQ(f.lines(1), c.added ? kRootLines : std::vector<std::string>{});
    EXPECT_EQ(f.st.USED, 2) << "the number given out is not given back";
    EXPECT_FALSE(f.work_files_left());
    EXPECT_TRUE(f.was_shown("} Supplemental Information {"));
    EXPECT_EQ(core::current_area(f.st), core::Area::Disks);
  }
}

// First the form with an automatic number, then, with AUDO at 0, the form on which the user types
// the number.
TEST(ReadDisk, TheFormShowsTheNumberOrAsksForIt) {
  ReadDisk f;
  EXPECT_FALSE(f.run({k::Ins}));
  // The prompt takes 8 columns and the number 4, right-aligned. On the same row the title prompt
  // covers columns 24 to 36, so the title itself begins at 37.
  EXPECT_EQ(f.row(10, 6, 12), "Vosk #:    1");
  EXPECT_EQ(f.row(10, 24, 13), " Vosk Title: ");
  EXPECT_EQ(f.row(10, 37, 21), catalog::fit("DRIVE_A", 21));
  EXPECT_EQ(f.row(11, 51, 1), "^");
  EXPECT_EQ(f.row(15, 47, 1) + f.row(15, 59, 1), "^^");
  EXPECT_EQ(f.row(0, 60, 3), "Ins") << "the insert indicator, once Ins was pressed";

  struct Case {
    const char* what;
    long USED;
    std::vector<long> counts;  // disks already catalogued
    std::initializer_list<int> keys;
    std::string TNUM;
    long COUNT, USED_after;
  };
  // COUNT becomes one more than the larger of USED and the highest count stored: with USED 5 and a
  // disk at 2 it is 6, with a disk at 9 it is 10. What is typed goes to TNUM only and has no
  // effect on COUNT.
  const Case cases[] = {
      {"typed as typed", 5, {}, {'X', '1', k::PgDn, 'N', 'N'}, "X1  ", 6, 6},
      {"blank, and above every number given out", 5, {2}, {k::PgDn, 'N', 'N'}, "    ", 6, 6},
      {"above the numbers in use when the mark was not saved", 5, {9}, {'7', k::PgDn, 'N', 'N'}, "7   ", 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadDisk m;
    m.st.AUDO = 0;
    m.st.USED = c.USED;
    for (long count : c.counts) m.store_old_disk(count);
    ASSERT_TRUE(m.run(c.keys));
    auto disks = m.disks();
    ASSERT_EQ(disks.size(), c.counts.size() + 1);
    EXPECT_EQ(disks.back().TNUM, c.TNUM);
    EXPECT_EQ(disks.back().COUNT, c.COUNT);
    EXPECT_EQ(m.st.USED, c.USED_after);
    // The lines are filed under COUNT, not the typed number: in the last case under 10, although
    // the disk is numbered 7.
    EXPECT_EQ(m.lines(c.COUNT), kRootLines);
  }
}

// The stored disks all have TNUM "   1", so the 3 can come only from the counts 1, 2 and 4. USED
// stays at 5 because a filled gap lies below the mark.
TEST(ReadDisk, AutomaticNumberingFillsTheFirstGap) {
  ReadDisk f;
  for (long count : {1, 2, 4}) f.store_old_disk(count);
  f.st.USED = 5;
  ASSERT_TRUE(f.run({k::PgDn, 'N', 'N'}));
  EXPECT_EQ(f.disks().back().TNUM, "   3");
  EXPECT_EQ(f.disks().back().COUNT, 3);
  EXPECT_EQ(f.st.USED, 5);
}

// Chase Ghosts removes a disk without a title and keeps its lines: the
// next disk read does not take that COUNT, so it shows its own lines only
// (it showed the ghost's with them), and the ghost's lines stay as they were.
TEST(ReadDisk, ACountLinesOfARemovedDiskHoldIsNotGivenOut) {
  for (int automatic : {1, 0}) {
    SCOPED_TRACE(automatic);
    ReadDisk f;
    for (long count : {1, 2, 3}) f.store_old_disk(count);
    f.store_old_disk(4);
    {
      // The ghost disk 4 removed, its line left.
      xbase::Workspace ws;
      xbase::WorkArea& disks = ws.area(core::Area::Disks);
      disks.use(f.files.disks);
      disks.go_to(4);
      disks.delete_record();
      disks.pack();
      // The index still has an entry for the packed-away record 4, so it is built again before the
      // tables are reopened.
      disks.index_on("TNUM", f.files.disks_index);
    }
    core::open_catalog_tables(f.st);
    f.st.AUDO = automatic;
    f.st.USED = 3;  // a mark a stopped run left behind
    ASSERT_TRUE(f.run(automatic ? std::initializer_list<int>{k::PgDn, 'N', 'N'}
                                : std::initializer_list<int>{'9', k::PgDn, 'N', 'N'}));
    // Disks hold 1 to 3 and the leftover line holds 4, so 5 is the first free count, although the
    // mark of 3 alone would lead to 4.
    EXPECT_EQ(f.disks().back().COUNT, 5);
    EXPECT_EQ(f.lines(5), kRootLines);
    EXPECT_EQ(f.lines(4), std::vector<std::string>{line72("OLD.TXT")});
    // Automatic numbering leaves the mark one past the count it stored, 6 after 5; with a typed
    // number the mark equals that count.
    EXPECT_EQ(f.st.USED, automatic ? 6 : 5);
  }
}

// Past 9999 an automatic number would not fit the disk number: the user is
// told and types it, and the number stored is the number shown.
TEST(ReadDisk, NoAutomaticNumberLeftAsksForTheNumber) {
  ReadDisk f;
  f.store_old_disk(20000);
  f.st.USED = 20001;
  // Enter dismisses the message, and the four digits then fill the number field.
  ASSERT_TRUE(f.run({k::Enter, '9', '8', '7', '6', k::PgDn, 'N', 'N'}));
  int told = -1;
  // Searches the recorded screens for the first one with the message, since later screens have
  // replaced it by the time ADD returns. The text is 42 characters long, which centres it at
  // column 19 of 80.
  for (size_t i = 0; i < f.con.seen.size() && told < 0; ++i) {
    platform::Screen s;
    s.restore(f.con.seen[i]);
    if (s.text(11, 19, 42) == "Every Vosk Number From 1 To 9999 Is In Use") told = static_cast<int>(i);
  }
  ASSERT_GE(told, 0);
  platform::Screen form;
  // The screen right after the message must be the form; at() throws if nothing followed.
  form.restore(f.con.seen.at(told + 1));
  EXPECT_EQ(form.text(10, 6, 12), "Vosk #:     ") << "a field to type the number in";
  auto disks = f.disks();
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks.back().TNUM, "9876");
  // The typed 9876 is the disk number alone; COUNT still continues from 20000.
  EXPECT_EQ(disks.back().COUNT, 20001);
  EXPECT_EQ(f.st.USED, 20002);
}

TEST(ReadDisk, DescriptionsWrittenToTheDiskAndOmittedLinesLeftOut) {
  ReadDisk f;
  // No common description; omit GAMES; describe the long name anew; leave.
  ASSERT_TRUE(f.run({k::PgDn, 'Y', 'N', k::PgUp, k::Down, k::Enter, 'N', 'e', 'w', k::Enter, k::Esc, k::Esc, 'N'}));
  // New replaces the first three characters of the old description, "My ", so the rest follows
  // without a blank. GAMES was omitted and has no line.
  EXPECT_EQ(f.lines(1), (std::vector<std::string>{line72("MYLONG~1.TXT        1   5-01-97 NewLong File Name.txt"),
                                                   kRootLines[2]}));
  std::string written = read_file(f.drive_a / "DESCRIPT.ION");
  // The disk's own entry first, as it was; the edited line after it.
  const std::string expected = std::string("\r\n\r\nVellix Description File") + "\r\nreadme.txt Read me first" +
                               "\r\nmylong~1.txt " + catalog::fit("NewLong File Name.txt", 40) + "\r\n\x1a";
  // The entry already on the disk keeps its form, while the edited one has its name in lower case
  // and its description padded to 40 columns. Byte 0x1A is the DOS end-of-file mark.
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(platform::is_hidden(f.drive_a / "DESCRIPT.ION"));
  EXPECT_FALSE(fs::exists(f.home / "z.z"));
}

TEST(ReadDisk, ASubdirectoryListing) {
  ReadDisk f;
  // The listing follows the drive's current directory, so the title becomes the label plus the
  // path and only the file in GAMES is stored.
  f.drives.change_dir("A:\\GAMES");
  ASSERT_TRUE(f.run({k::PgDn, 'N', 'N'}));
  auto disks = f.disks();
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].TITLE, catalog::fit("DRIVE_A:\\GAMES\\", 21));
  EXPECT_EQ(f.lines(1), std::vector<std::string>{line72("CHESS.EXE        1000   5-01-97")});
}

// Each case must end in a message and a key press, with nothing stored. The last two differ in the
// capture: one lacks the summary lines, the other is complete but comes from a shell that did not
// end normally.
TEST(ReadDisk, NothingToRead) {
  enum class Shell { Ndos, Missing, WritesNothing, CutsTheListingShort, KilledAfterTheListing };
  struct Case {
    const char* what;
    std::string RED;
    Shell shell;
    const char* shown;
  };
  const Case cases[] = {
      {"an empty disk", "A", Shell::Ndos, "No Files To Catalog!"},
      {"a drive that is not mapped", "Q", Shell::Ndos, "{Vosk Had No Files}"},
      {"a read drive that is no letter", "1", Shell::Ndos, "No Files To Catalog!"},
      {"the shell does not start", "A", Shell::Missing, "Vosk Swap Error!"},
      {"the shell writes no listing: an old capture does not count", "A", Shell::WritesNothing,
       "No Files To Catalog!"},
      // A disk pulled while it was listed: three entries, no summary lines.
      {"a listing cut short", "A", Shell::CutsTheListingShort, "No Files To Catalog!"},
      {"a whole listing from a shell that was killed", "A", Shell::KilledAfterTheListing, "No Files To Catalog!"},
  };
  const std::string head = "\r\n Volume in drive A is PULLED\r\n Directory of  A:\\*.*\r\n\r\n";
  const std::string entries = "one.txt          1   1-01-01  10:00\r\ntwo.txt          2   1-01-01  10:00\r\n"
                              "three.txt        3   1-01-01  10:00\r\n";
  const std::string summary = "            6 bytes in 3 files    and 0 dirs    1,536 bytes allocated\r\n"
                              "    1,407,488 bytes free\r\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ReadDisk f;
    // An old capture is in place before every case, so a shell that writes nothing would have its
    // STALE listing read if ADD did not discard it.
    write_file(f.home / "blick.txt", "\r\n Volume in drive A is STALE\r\n Directory of  A:\\*.*\r\n\r\n"
                                     "old.txt          1   1-01-01  10:00\r\n");
    fs::remove_all(f.drive_a);
    // The directory is made again, so drive A is empty rather than gone.
    fs::create_directories(f.drive_a);
    f.st.RED = c.RED;
    if (c.shell == Shell::Missing) f.use_missing_shell();
    if (c.shell == Shell::WritesNothing) f.use_shell("#!/bin/sh\nexit 0\n");
    if (c.shell == Shell::CutsTheListingShort) {
      write_file(f.home / "capture.txt", head + entries);
      f.use_shell("#!/bin/sh\ncp capture.txt blick.txt\nexit 0\n");
    }
    if (c.shell == Shell::KilledAfterTheListing) {
      write_file(f.home / "capture.txt", head + entries + summary);
      // The shell kills itself only after the copy, so the listing is whole and only the way the
      // shell ended can cause the refusal.
      f.use_shell("#!/bin/sh\ncp capture.txt blick.txt\nkill -9 $$\n");
    }
    bool added = true;
    // With no keys ADD stops at the message and leaves it on the screen to be checked; the run
    // with a blank below starts ADD again from the beginning.
    EXPECT_FALSE(f.run({}));
    EXPECT_TRUE(f.screen_shows(c.shown));
    EXPECT_TRUE(f.screen_shows("Press any key to continue..."));
    // One key has to be enough: a further question would exhaust the script and make run return
    // false.
    ASSERT_TRUE(f.run({' '}, &added));
    EXPECT_FALSE(added);
    EXPECT_EQ(f.st.ANS, "Y") << "Another? is not asked";
    EXPECT_TRUE(f.disks().empty());
    EXPECT_FALSE(f.work_files_left());
  }
}

}  // namespace

namespace {

// Names the shell lists under short aliases, with the long name as the
// description, and a description too long for its 40 columns: every part
// of each line stays in its columns.
TEST(ReadDisk, NamesAndDescriptionsThatDoNotFit) {
  ReadDisk f;
  fs::remove_all(f.drive_a);
  fs::create_directories(f.drive_a / "A Directory With Long Name");
  // The literal is split before e because a hex escape takes in every hex digit after it, and e is
  // one.
  write_file(f.drive_a / "M\xc3\xbcller Stra\xc3\x9f" "e.txt", "x");
  write_file(f.drive_a / "very.long.name.with.dots.tar.gz", "y");
  write_file(f.drive_a / "notes.doc", "z");
  write_file(f.drive_a / "DESCRIPT.ION", "notes.doc This description is much longer than forty characters\r\n");
  testing_support::run_command("find '" + f.drive_a.string() + "' -exec touch -t 199705011430 {} +");
  ASSERT_TRUE(f.run({k::PgDn, 'N', 'N'}));
  // The alias ADIREC~1 fills all eight name columns, so <DIR> follows it directly. Letters outside
  // ASCII become an underscore in the alias and a single DOS code page byte in the description,
  // such as 0x81 for the u with umlaut. The text for notes.doc is cut at 40 characters, in the
  // middle of "forty".
  EXPECT_EQ(f.lines(1), (std::vector<std::string>{
                            line72("ADIREC~1<DIR>           5-01-97 A Directory With Long Name"),
                            line72("M_LLER~1.TXT        1   5-01-97 M\x81ller Stra\xe1" "e.txt"),
                            line72("NOTES.DOC           1   5-01-97 This description is much longer than for"),
                            line72("VERYLO~1.GZ         1   5-01-97 very.long.name.with.dots.tar.gz"),
                        }));
}

}  // namespace
