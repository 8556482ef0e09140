// Upgrade To 2.10: Orbelt's data files merged into a catalogue that already
// holds a disk, by both paths; the location typed in its several forms;
// the free-space parse; the files that cannot be upgraded, which change
// nothing.
#include <gtest/gtest.h>

#include "core/settings_table.h"
#include "utils/upgrade.h"
#include "utils_fixture.h"

namespace utils_test {
namespace {

namespace k = platform::key;
using utils::free_space_parse;
using utils::old_files_location;

// The number is taken from just before BYTES FREE, with its commas dropped, and comes back as 64
// bits wide.
TEST(UpgradeParts, FreeSpaceParse) {
  struct Case {
    const char* text;
    int64_t freez;
  };
  // In "12 FILES WITH 362496 BYTES FREE" the 12 before WITH must not be taken for the free count,
  // yet "1,024 BYTES FREE" has no WITH and still gives 1024. 1,099,511,627,776 would overflow a
  // 32-bit integer. Text without a number in that place gives 0, not an error.
  for (const Case& c : {Case{"360K WITH 1,024 BYTES FREE", 1024}, Case{"1,024 BYTES FREE", 1024},
                        Case{"12 FILES WITH 362496 BYTES FREE    ", 362496}, Case{"A WITH 1,234,567 BYTES FREE", 1234567},
                        Case{"BIG WITH 1,099,511,627,776 BYTES FREE", 1099511627776}, Case{"BYTES FREE", 0},
                        Case{"", 0}, Case{"NO NUMBER WITH x BYTES FREE", 0}, Case{"7 BYTES FREE", 7}}) {
    EXPECT_EQ(free_space_parse(c.text), c.freez) << c.text;
  }
}

// Outer blanks go first, then a backslash is added unless one is there. A drive alone becomes its
// root, and a blank location stays empty instead of turning into a lone backslash, so it can still
// be told apart from a real place.
TEST(UpgradeParts, LocationEndsInABackslash) {
  EXPECT_EQ(old_files_location("C:\\OLD"), "C:\\OLD\\");
  EXPECT_EQ(old_files_location("  C:\\OLD\\   "), "C:\\OLD\\");
  EXPECT_EQ(old_files_location("A:"), "A:\\");
  EXPECT_EQ(old_files_location("   "), "");
}

// The catalogue holds disk 1 with two lines; Orbelt's files lie in C:\OLD.
struct Upgrade : UtilsFixture {
  // The base class is constructed first, so drive_c is already set when this initializer uses it.
  fs::path old_dir = drive_c / "OLD";

  Upgrade() {
    add({{"   1", "DISK 1", 1, 2, "ABC", "first remark", "second remark", "A WITH 2,048 BYTES FREE", 0}});
    st.USED = 2;
    core::store_setting(st, core::SettingField::NumberingMark, 2L);
    core::store_setting(st, core::SettingField::DiskCount, 1L);
    fs::create_directories(old_dir);
  }

  // Fields are given by name; one that is left out keeps the blank that append_blank gave it.
  struct Row {
    std::vector<std::pair<std::string, xbase::Value>> fields;
  };
  // Makes the table at path and fills it through the engine, without an index, as the old data
  // files have none here. With no rows it leaves a valid, empty table, which the refusal cases
  // use.
  static void write(const fs::path& path, const xbase::Schema& schema, const std::vector<Row>& rows) {
    xbase::DbfTable::create(path, schema);
    xbase::Workspace ws;
    xbase::WorkArea& a = ws.area(1);
    a.use(path);
    for (const Row& r : rows) {
      a.append_blank();
      for (const auto& [field, value] : r.fields) a.replace(field, value);
    }
  }
  static xbase::Value text(const std::string& s) { return xbase::Value::text(s); }
  static xbase::Value number(double n) { return xbase::Value::number(n); }

  // Before 2.61: typed lines, one group per disk. The second group starts
  // with its code, the third has a title and nothing else.
  void typed_lines(const fs::path& dir, const std::string& name = "ORBELT") {
    // There is no TITLE or FREEZ field in this older form: DIT tells what L1 holds, and COUNT ties
    // the rows of one disk together.
    const xbase::Schema schema = {{"COUNT", xbase::FieldType::Numeric, 7, 0},
                                  {"DIT", xbase::FieldType::Character, 1, 0},
                                  {"TNUM", xbase::FieldType::Character, 4, 0},
                                  {"L1", xbase::FieldType::Character, 80, 0}};
    auto typed = [](double count, const char* dit, const char* tnum, const std::string& l1) {
      return Row{{{"COUNT", number(count)}, {"DIT", text(dit)}, {"TNUM", text(tnum)}, {"L1", text(l1)}}};
    };
    // V rows become the title, C the code, M and N the two remarks and R the free-space text. The
    // F row repeats a line that old_lines also writes, so a merge that took both would list
    // OLD1.TXT twice for disk 5. Group 6 has no remarks and group 7 only a title, to show up
    // values carried over from the group before.
    write(dir / (name + ".DAT"), schema,
          {typed(5, "V", "   5", "FIRST DISK"), typed(5, "C", "   5", "ABC"), typed(5, "M", "   5", "remark one"),
           typed(5, "N", "   5", "remark two"), typed(5, "R", "   5", "360K WITH 1,024 BYTES FREE"),
           typed(5, "F", "   5", line("OLD1.TXT")), typed(6, "C", "  66", "XYZ"), typed(6, "V", "  66", "SECOND"),
           typed(6, "R", "  66", "12 FILES WITH 362496 BYTES FREE"), typed(7, "V", "   7", "THIRD")});
    // The file-line table has the same name with its first letter replaced by F: ORBELT goes with
    // FRBELT, NEWER with FEWER.
    old_lines(dir, "F" + name.substr(1));
  }
  // From 2.61: disk records (without RMK and RMK2); the second keeps its
  // free count.
  void disk_records(const fs::path& dir, const std::string& name = "ORBELT") {
    // The fields stand in another order than a catalogue might have them and some are missing, so
    // a copy by position would put values in the wrong place.
    const xbase::Schema schema = {{"TNUM", xbase::FieldType::Character, 4, 0},
                                  {"TITLE", xbase::FieldType::Character, 21, 0},
                                  {"CODE", xbase::FieldType::Character, 3, 0},
                                  {"COUNT", xbase::FieldType::Numeric, 7, 0},
                                  {"FREE", xbase::FieldType::Character, 70, 0},
                                  {"FREEZ", xbase::FieldType::Numeric, 12, 0}};
    // The first record leaves FREEZ blank, which counts as 0, so it must come from FREE. The
    // second has FREEZ 99 against 5 in its text, so a parse that overwrote it would show. TNUM 20
    // stands before 12 to make index order differ from record order.
    write(dir / (name + ".DAT"), schema,
          {Row{{{"TNUM", text("  20")}, {"TITLE", text("OLD A")}, {"COUNT", number(20)},
                {"FREE", text("X WITH 1,234,567 BYTES FREE")}}},
           Row{{{"TNUM", text("  12")}, {"TITLE", text("OLD B")}, {"CODE", text("QQQ")}, {"COUNT", number(12)},
                {"FREE", text("Y WITH 5 BYTES FREE")}, {"FREEZ", number(99)}}}});
    old_lines(dir, "F" + name.substr(1));
  }
  // Here name is the full name of the line table, already starting with F. The COUNTs are fixed at
  // 5 and 6, which match disks made by typed_lines but none made by disk_records.
  void old_lines(const fs::path& dir, const std::string& name) {
    const xbase::Schema schema = {{"L1", xbase::FieldType::Character, 72, 0},
                                  {"COUNT", xbase::FieldType::Numeric, 7, 0},
                                  {"DIT", xbase::FieldType::Character, 1, 0}};
    write(dir / (name + ".DAT"), schema,
          {Row{{{"L1", text(line("OLD1.TXT"))}, {"COUNT", number(5)}, {"DIT", text("F")}}},
           Row{{{"L1", text(line("OLD2.TXT"))}, {"COUNT", number(6)}}},
           Row{{{"L1", text(line("OLD3.TXT"))}, {"COUNT", number(6)}}}});
  }

  // The two fields, then the version answer.
  void answers(const std::string& location, const std::string& name, std::initializer_list<int> version) {
    // The keys are queued before the upgrade runs. Each field is ended with Enter, while the
    // version is a single key with no Enter after it.
    con.text(location).key(k::Enter).text(name).key(k::Enter);
    for (int key : version) con.key(key);
  }
  // A false result means the queued keys ran out, which leaves the screen standing at the question
  // or message reached.
  bool upgrade() { return utility(utils::upgrade); }
};

// A disk as the tests compare it. TNUM and CODE keep their blanks, because their padding is part
// of what is checked; the other texts are trimmed.
struct StoredSummary {
  std::string TNUM, TITLE, CODE, RMK, RMK2, FREE;
  long COUNT;
  double FREEZ;
};

// The disks come in record order, not in TNUM order, so the catalogue's own disk is at 0 and the
// merged ones follow as they stood in the old file.
std::vector<StoredSummary> summaries(Upgrade& f) {
  std::vector<StoredSummary> out;
  for (const catalog_test::StoredDisk& d : f.disks())
    out.push_back({d.TNUM, std::string(base::trim(d.TITLE)), d.CODE, std::string(base::trim(d.RMK)),
                   std::string(base::trim(d.RMK2)), std::string(base::trim(d.FREE)), d.COUNT, d.FREEZ});
  return out;
}

// Checks with EXPECT, so one wrong field doesn't hide the others; the wanted TNUM in the message
// tells which disk it was.
void expect_disk(const StoredSummary& got, const StoredSummary& want) {
  EXPECT_EQ(got.TNUM, want.TNUM);
  EXPECT_EQ(got.TITLE, want.TITLE) << want.TNUM;
  EXPECT_EQ(got.CODE, want.CODE) << want.TNUM;
  EXPECT_EQ(got.RMK, want.RMK) << want.TNUM;
  EXPECT_EQ(got.RMK2, want.RMK2) << want.TNUM;
  EXPECT_EQ(got.FREE, want.FREE) << want.TNUM;
  EXPECT_EQ(got.COUNT, want.COUNT) << want.TNUM;
  EXPECT_EQ(got.FREEZ, want.FREEZ) << want.TNUM;
}

// Before 2.61, with the location typed with and without its backslash,
// and as a drive alone for files in the root.
TEST(Upgrade, TypedLinesBecomeDisksEachGroupFromItsFirstLine) {
  for (const char* location : {"C:\\OLD", "C:\\OLD\\", "C:"}) {
    Upgrade f;
    // "C:" means the root of the drive, so for that round the files must lie there and not in OLD.
    f.typed_lines(std::string(location) == "C:" ? f.drive_c : f.old_dir);
    f.answers(location, "ORBELT", {'P'});
    ASSERT_TRUE(f.upgrade()) << location;
    const std::vector<StoredSummary> d = summaries(f);
    // One disk of the catalogue's own and three groups.
    ASSERT_EQ(d.size(), 4u) << location;
    expect_disk(d[1], {"   5", "FIRST DISK", "ABC", "remark one", "remark two", "360K WITH 1,024 BYTES FREE", 5, 1024});
    // This group's code row comes before its title row, so a new disk has to start at the change
    // of COUNT and not at a V row.
    expect_disk(d[2], {"  66", "SECOND", "XYZ", "", "", "12 FILES WITH 362496 BYTES FREE", 6, 362496});
    // Nothing of the disks before it: each group's values start afresh.
    expect_disk(d[3], {"   7", "THIRD", "   ", "", "", "", 7, 0});
    // COUNTs 5 to 7 don't meet the 1 in use, so the lines keep their old numbers.
    EXPECT_EQ(f.names(5), std::vector<std::string>{"OLD1.TXT"});
    EXPECT_EQ(f.names(6), (std::vector<std::string>{"OLD2.TXT", "OLD3.TXT"}));
    EXPECT_EQ(f.names(1).size(), 2u);
    // The highest COUNT is now 7, so the next free one is 8, in memory and in the settings record
    // alike.
    EXPECT_EQ(f.st.USED, 8);
    EXPECT_EQ(f.stored_number("USET"), 8);
    EXPECT_EQ(f.st.FILL, 4);
    EXPECT_EQ(f.stored_number("FILL"), 4);
    // TNUM is ordered as text with leading blanks: "   1", "   5", "   7", "  66". Records 3 and 4
    // therefore change places in the walk.
    EXPECT_EQ(peer_walk(f.files.disks_index, f.files.disks, "TNUM"), (std::vector<uint32_t>{1, 2, 4, 3}));
    peers_agree_on_lines(f);
    EXPECT_EQ(peer_rows("dbf", f.files.disks).size(), 4u);
  }
}

// From 2.61: records by field name; FREEZ read from FREE where it is 0 or
// less, in the disks already there too.
TEST(Upgrade, DiskRecordsComeByFieldName) {
  Upgrade f;
  f.disk_records(f.old_dir);
  // The file name and the version answer are both typed in lower case and must work like ORBELT
  // and A.
  f.answers("C:\\OLD", "orbelt", {'a'});
  ASSERT_TRUE(f.upgrade());
  const std::vector<StoredSummary> d = summaries(f);
  ASSERT_EQ(d.size(), 3u);
  // The upgrade reaches the disk that was there before: its FREEZ goes from 0 to 2048, with
  // nothing else altered.
  expect_disk(d[0], {"   1", "DISK 1", "ABC", "first remark", "second remark", "A WITH 2,048 BYTES FREE", 1, 2048});
  expect_disk(d[1], {"  20", "OLD A", "   ", "", "", "X WITH 1,234,567 BYTES FREE", 20, 1234567});
  expect_disk(d[2], {"  12", "OLD B", "QQQ", "", "", "Y WITH 5 BYTES FREE", 12, 99});
  // The highest COUNT is 20 but the last record has 12, so USED must come from the maximum, not
  // from the last disk added.
  EXPECT_EQ(f.st.USED, 21);
  EXPECT_EQ(f.stored_number("USET"), 21);
  EXPECT_EQ(f.stored_number("FILL"), 3);
  // No disk has COUNT 6, yet its two lines are merged and kept.
  EXPECT_EQ(f.names(6).size(), 2u);
  EXPECT_EQ(peer_walk(f.files.disks_index, f.files.disks, "TNUM"), (std::vector<uint32_t>{1, 3, 2}));
  peers_agree_on_lines(f);
}

// Orbelt numbered its disks from 1 too: an old COUNT that is one in use
// moves every old disk and line up past the catalogue's, so no two disks
// share their lines.
TEST(Upgrade, OldCountsThatMeetOnesInUseMoveUp) {
  Upgrade f;
  const xbase::Schema disk_schema = {{"TNUM", xbase::FieldType::Character, 4, 0},
                                     {"TITLE", xbase::FieldType::Character, 21, 0},
                                     {"COUNT", xbase::FieldType::Numeric, 7, 0},
                                     {"FREE", xbase::FieldType::Character, 70, 0}};
  // Old disk 1 clashes with the catalogue's own. Old disk 3 does not, but it must move by the same
  // step so that its lines still go with it.
  Upgrade::write(f.old_dir / "ORBELT.DAT", disk_schema,
                 {Upgrade::Row{{{"TNUM", Upgrade::text("   1")}, {"TITLE", Upgrade::text("OLD ONE")},
                                {"COUNT", Upgrade::number(1)}, {"FREE", Upgrade::text("Z WITH 7 BYTES FREE")}}},
                  Upgrade::Row{{{"TNUM", Upgrade::text("   3")}, {"TITLE", Upgrade::text("OLD THREE")},
                                {"COUNT", Upgrade::number(3)}}}});
  const xbase::Schema line_schema = {{"L1", xbase::FieldType::Character, 72, 0},
                                     {"COUNT", xbase::FieldType::Numeric, 7, 0}};
  // One line for each old disk, and one with COUNT 0 that belongs to none.
  Upgrade::write(f.old_dir / "FRBELT.DAT", line_schema,
                 {Upgrade::Row{{{"L1", Upgrade::text(line("MINE.TXT"))}, {"COUNT", Upgrade::number(1)}}},
                  Upgrade::Row{{{"L1", Upgrade::text(line("LOOSE.TXT"))}, {"COUNT", Upgrade::number(0)}}},
                  Upgrade::Row{{{"L1", Upgrade::text(line("THIRD.TXT"))}, {"COUNT", Upgrade::number(3)}}}});
  // Taken before the upgrade, to prove that the catalogue's disk neither gains nor loses a line.
  const std::vector<std::string> own_lines = f.names(1);
  f.answers("C:\\OLD", "ORBELT", {'A'});
  ASSERT_TRUE(f.upgrade());
  const std::vector<StoredSummary> d = summaries(f);
  ASSERT_EQ(d.size(), 3u);
  // The catalogue's highest COUNT in use is 1 (its one disk): 1 -> 2, 3 -> 4.
  EXPECT_EQ(d[0].COUNT, 1);
  EXPECT_EQ(d[1].TITLE, "OLD ONE");
  EXPECT_EQ(d[1].COUNT, 2);
  EXPECT_EQ(d[2].TITLE, "OLD THREE");
  EXPECT_EQ(d[2].COUNT, 4);
  EXPECT_EQ(f.names(1), own_lines);
  EXPECT_EQ(f.names(2), std::vector<std::string>{"MINE.TXT"});
  EXPECT_EQ(f.names(4), std::vector<std::string>{"THIRD.TXT"});
  // A line with COUNT 0 is not moved up. Adding the step of 1 would have made it a line of the
  // catalogue's disk 1.
  EXPECT_EQ(f.names(0), std::vector<std::string>{"LOOSE.TXT"});
  EXPECT_EQ(f.st.USED, 5);
  EXPECT_EQ(f.stored_number("USET"), 5);
  peers_agree_on_lines(f);
}

// Each fixture is left without keys at one of the questions so that its screen can be read. The
// old files are needed for the second: the version is asked only once both tables are found.
TEST(Upgrade, TheTwoQuestions) {
  Upgrade f;
  f.typed_lines(f.old_dir);
  EXPECT_FALSE(f.upgrade());
  EXPECT_EQ(f.row(11, 8, 24), "Location Of Data Files: ");
  // The location field is 40 columns wide, 32 to 71, and the name field below it 8, 44 to 51; both
  // ends are checked for the input colour.
  EXPECT_EQ(f.attr(11, 32), f.st.colours.input);
  EXPECT_EQ(f.attr(11, 71), f.st.colours.input);
  EXPECT_EQ(f.row(12, 28, 16), "Data File Name: ");
  EXPECT_EQ(f.attr(12, 44), f.st.colours.input);
  EXPECT_EQ(f.attr(12, 51), f.st.colours.input);
  Upgrade g;
  g.typed_lines(g.old_dir);
  g.answers("C:\\OLD", "ORBELT", {});
  EXPECT_FALSE(g.upgrade());
  EXPECT_EQ(g.row(11, 23, 32), "Prior To Version 2.61 or After: ");
  EXPECT_EQ(g.attr(11, 55), g.st.colours.input);
  EXPECT_EQ(g.row(12, 35, 9), "{P or A}:");
}

// Whatever stops the upgrade before the merge leaves the catalogue and
// the counters as they were.
TEST(Upgrade, NothingChangesUnlessBothFilesAreTablesAndTheAnswerIsPOrA) {
  struct Case {
    const char* name;
    std::string location, file;
    std::vector<int> version;
    std::string message;  // on row 11; empty: none
  };
  const std::vector<Case> cases = {
      {"blank location", "", "ORBELT", {}, ""},
      {"Esc on the fields", "C:\\OLD", "ORB", {k::Esc}, ""},
      {"Esc at the version", "C:\\OLD", "ORBELT", {k::Esc}, ""},
      {"another answer", "C:\\OLD", "ORBELT", {'X'}, ""},
      {"no such folder", "C:\\NOPE", "ORBELT", {}, "Location Not Found: C:\\NOPE\\"},
      {"no such drive", "Q:", "ORBELT", {}, "Location Not Found: Q:\\"},
      {"no such table", "C:\\OLD", "MISSING", {}, "File Not Found: C:\\OLD\\MISSING.DAT"},
      {"no file lines", "C:\\OLD", "LONELY", {}, "File Not Found: C:\\OLD\\FONELY.DAT"},
      {"not a table", "C:\\OLD", "TEXT", {}, "Not A Data File: C:\\OLD\\TEXT.DAT"},
      {"P for records", "C:\\OLD", "NEWER", {'P'}, "Not A Data File Before Version 2.61: C:\\OLD\\NEWER.DAT"},
  };
  for (const Case& c : cases) {
    Upgrade f;
    f.typed_lines(f.old_dir);
    f.disk_records(f.old_dir, "NEWER");
    Upgrade::write(f.old_dir / "LONELY.DAT", core::disk_table_schema(), {});
    testing_support::write_file(f.old_dir / "TEXT.DAT", "These are notes, not a table.\r\n");
    Upgrade::write(f.old_dir / "FEXT.DAT", core::file_line_table_schema(), {});
    const auto before = f.snapshot();
    if (c.name == std::string("Esc on the fields")) {
      f.con.text(c.location).key(k::Enter).text(c.file).key(k::Esc);
    } else {
      f.con.text(c.location).key(k::Enter).text(c.file).key(k::Enter);
      for (int key : c.version) f.con.key(key);
    }
    f.upgrade();
    if (!c.message.empty()) {
      EXPECT_NE(f.row(11).find(c.message), std::string::npos) << c.name << ": " << f.row(11);
      EXPECT_EQ(f.row(12, 29, 21), "{Nothing Was Changed}") << c.name;
    }
    EXPECT_EQ(f.snapshot(), before) << c.name;
    EXPECT_EQ(f.stored_number("USET"), 2) << c.name;
    EXPECT_EQ(f.stored_number("FILL"), 1) << c.name;
    EXPECT_EQ(f.st.USED, 2) << c.name;
    EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL")) << c.name;
  }
}

// "A" takes disk records by field name: a table without the fields that
// make a disk (an older layout of typed lines, a table of something else)
// would add disks without titles. It is refused, naming what it lacks.
TEST(Upgrade, AnAnswerOfAIsCheckedAgainstTheOldTablesFields) {
  struct Case {
    const char* name;
    const char* lacks;
  };
  for (const Case& c : {Case{"ORBELT", "{It Has No TITLE: Nothing Was Changed}"},
                        Case{"OTHER", "{It Has No TNUM, TITLE, COUNT: Nothing Was Changed}"}}) {
    Upgrade f;
    f.typed_lines(f.old_dir);  // ORBELT.DAT and FRBELT.DAT
    Upgrade::write(f.old_dir / "OTHER.DAT", {{"NAME", xbase::FieldType::Character, 10, 0}},
                   {Upgrade::Row{{{"NAME", Upgrade::text("ANYTHING")}}}});
    f.old_lines(f.old_dir, "FTHER");
    const auto before = f.snapshot();
    f.answers("C:\\OLD", c.name, {'A'});
    f.upgrade();
    EXPECT_NE(f.row(11).find("Not A Data File Of Version 2.61 Or After: C:\\OLD\\" + std::string(c.name) + ".DAT"),
              std::string::npos)
        << f.row(11);
    EXPECT_NE(f.row(12).find(c.lacks), std::string::npos) << f.row(12);
    EXPECT_EQ(f.snapshot(), before) << c.name;
    EXPECT_EQ(f.stored_number("FILL"), 1);
    EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
  }
}

// A sequence number the catalogue's COUNT cannot hold (or whose numbering
// mark one above it could not) is said in the message window and nothing
// is imported; the catalogue's own move the old numbers up too.
TEST(Upgrade, OldSequenceNumbersTooLargeForTheCatalogImportNothing) {
  struct Case {
    double first_count, disk_count, line_count;
    const char* message;
  };
  const Case cases[] = {
      {2, 12345678, 5, "Sequence Numbers Of C:\\OLD\\BIG.DAT Reach 12,345,678"},
      {2, 5, 10000000, "Sequence Numbers Of C:\\OLD\\FIG.DAT Reach 10,000,000"},
      // Numbers from 1 moved up past the catalogue's own disk 1.
      {1, 9999998, 1, "Sequence Numbers Of C:\\OLD\\BIG.DAT Reach 9,999,999"},
  };
  for (const Case& c : cases) {
    Upgrade f;
    const xbase::Schema disk_schema = {{"TNUM", xbase::FieldType::Character, 4, 0},
                                       {"TITLE", xbase::FieldType::Character, 21, 0},
                                       {"COUNT", xbase::FieldType::Numeric, 8, 0}};
    Upgrade::write(f.old_dir / "BIG.DAT", disk_schema,
                   {Upgrade::Row{{{"TNUM", Upgrade::text("   1")}, {"TITLE", Upgrade::text("ONE")},
                                  {"COUNT", Upgrade::number(c.first_count)}}},
                    Upgrade::Row{{{"TNUM", Upgrade::text("   2")}, {"TITLE", Upgrade::text("BIG")},
                                  {"COUNT", Upgrade::number(c.disk_count)}}}});
    Upgrade::write(f.old_dir / "FIG.DAT", {{"L1", xbase::FieldType::Character, 72, 0}, {"COUNT", xbase::FieldType::Numeric, 8, 0}},
                   {Upgrade::Row{{{"L1", Upgrade::text(line("BIG.TXT"))}, {"COUNT", Upgrade::number(c.line_count)}}}});
    const auto before = f.snapshot();
    f.answers("C:\\OLD", "BIG", {'A'});
    f.upgrade();
    EXPECT_NE(f.row(11).find(c.message), std::string::npos) << f.row(11);
    EXPECT_NE(f.row(12).find("{This Catalog Takes Them Below 9,999,999: Nothing Was Changed}"), std::string::npos)
        << f.row(12);
    EXPECT_EQ(f.snapshot(), before);
    EXPECT_EQ(f.stored_number("USET"), 2);
    EXPECT_FALSE(fs::exists(f.home / "CHANGE.JNL"));
  }
}

// The disk count after an upgrade is of the disks there: an old record
// marked deleted comes along deleted and is not counted, as the next
// start would not count it.
TEST(Upgrade, TheDiskCountLeavesDeletedRecordsOut) {
  Upgrade f;
  f.disk_records(f.old_dir);
  {
    xbase::DbfTable old(f.old_dir / "ORBELT.DAT");
    std::string record(old.record(2), old.record_length());
    record[0] = '*';
    old.write_record(2, record.data());
  }
  f.answers("C:\\OLD", "ORBELT", {'A'});
  ASSERT_TRUE(f.upgrade());
  EXPECT_EQ(f.disks().size(), 3u);
  EXPECT_EQ(f.st.FILL, 2);
  EXPECT_EQ(f.stored_number("FILL"), 2);
}

}  // namespace
}  // namespace utils_test
