// Files the program can make again are made again: a catalogue index that
// is missing or cannot serve its table is built anew from the table, a torn
// work table is put back from the shipped copy, each with a note, and the
// program goes on. Damaged files from a full disk and bad copies among them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/catalog_schema.h"
#include "platform/keys.h"
#include "startup_fixture.h"
#include "support/ntx_walk.h"
#include "xbase/dbf_table.h"
#include "xbase/errors.h"
#include "xbase/ntx_index.h"

namespace {

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

fs::path damaged(const char* folder, const char* name) {
  return testing_support::source_dir() / "tests" / folder / "damaged" / name;
}

// The first wait whose row shows `text` anywhere; -1 when none did.
int wait_with(ProgramDirFixture& f, int row, const std::string& text) {
  for (size_t i = 0; i < f.con.seen.size(); ++i)
    if (f.at_wait(i, row, 0, 80).find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST(CatalogRepair, AMissingOrDamagedIndexIsBuiltAnewAtTheOpen) {
  struct Case {
    const char* what;
    std::function<void(ProgramDirFixture&)> damage;
    const char* index;  // the file built anew
    const char* note;
    const char* key;  // the key it is built on
  };
  const fs::path c = "drives/C";
  const Case cases[] = {
      {"the disk index deleted", [&](ProgramDirFixture& f) { fs::remove(f.dir / c / "VOSKS.NTX"); }, "VOSKS.NTX",
       "Index C:VOSKS.NTX Was Missing: Built Anew On TNUM", "TNUM"},
      {"a title index whose half page overruns its pages",
       [&](ProgramDirFixture& f) {
         fs::copy_file(damaged("xbase", "half30_CATALOG.NTX"), f.dir / c / "VOSKS.NTX",
                       fs::copy_options::overwrite_existing);
       },
       "VOSKS.NTX", "Index C:VOSKS.NTX Was Damaged: Built Anew On TITLE", "TITLE"},
      {"the file-line index copied over the disk index",
       [&](ProgramDirFixture& f) {
         fs::copy_file(f.dir / c / "FOSKS.NTX", f.dir / c / "VOSKS.NTX", fs::copy_options::overwrite_existing);
       },
       "VOSKS.NTX", "Index C:VOSKS.NTX Was Damaged: Built Anew On TNUM", "TNUM"},
      {"a file-line index with an empty branch page",
       [&](ProgramDirFixture& f) {
         fs::copy_file(damaged("xbase", "ntx_empty_branch_5k.ntx"), f.dir / c / "FOSKS.NTX",
                       fs::copy_options::overwrite_existing);
       },
       "FOSKS.NTX", "Index C:FOSKS.NTX Was Damaged: Built Anew On COUNT", "COUNT"},
      {"a line's key changed in place, the order kept",
       [&](ProgramDirFixture& f) {
         std::string bytes = testing_support::read_file(f.dir / c / "FOSKS.NTX");
         bytes.replace(bytes.find("0000002"), 7, "0000001");  // line 2 of disk 2 under disk 1
         testing_support::write_file(f.dir / c / "FOSKS.NTX", bytes);
       },
       "FOSKS.NTX", "Index C:FOSKS.NTX Was Damaged: Built Anew On COUNT", "COUNT"},
      {"a line appended without its index",
       [&](ProgramDirFixture& f) {
         xbase::DbfTable lines(f.dir / c / "FOSKS.dat");
         lines.append(lines.blank_record());
       },
       "FOSKS.NTX", "Index C:FOSKS.NTX Was Damaged: Built Anew On COUNT", "COUNT"},
  };
  for (const Case& k : cases) {
    ProgramDirFixture f;
    f.make_data_files(3);
    k.damage(f);
    f.con.script({key::Enter, key::Enter});  // the splash, the note
    EXPECT_EQ(f.run(), -1) << k.what;
    const int note = wait_with(f, 11, k.note);
    ASSERT_GE(note, 0) << k.what << ": " << f.row(0) << "|" << f.row(11);
    EXPECT_EQ(f.at_wait(note, 24, 0, 28), "Press any key to continue...") << k.what;
    EXPECT_EQ(wait_with(f, 0, "Can't Find"), -1) << k.what;
    // Then the main menu, over the screen the note was drawn on.
    EXPECT_EQ(f.row(1, 4, 8), "}Vellix{") << k.what;
    EXPECT_EQ(f.row(11).find("Built Anew"), std::string::npos) << k.what;
    const fs::path table = f.dir / c / (k.index[0] == 'V' ? "VOSKS.dat" : "FOSKS.dat");
    xbase::NtxIndex rebuilt(f.dir / c / k.index);
    EXPECT_EQ(rebuilt.expression(), k.key) << k.what;
    EXPECT_EQ(testing_support::ntx_entries(rebuilt.path()), f.records(table)) << k.what;
  }
}

// A walk that meets a damaged index ends the choice, not the program: the
// index is built anew with the note and the main menu comes back.
TEST(CatalogRepair, ADamagedIndexMetInAWalkIsBuiltAnewAndTheMenuGoesOn) {
  ProgramDirFixture f;
  f.make_data_files(2);
  const fs::path index = f.dir / "drives/C/FOSKS.NTX";
  int changes = 0;
  f.st().UPDATE = [&](core::State&) {
    ++changes;
    throw xbase::IndexError("Index names a record the table does not have:", index.string());
  };
  f.con.script({key::Enter, 'C', key::Enter});  // the splash, Change, the note
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(changes, 1);
  EXPECT_GE(wait_with(f, 11, "Index C:FOSKS.NTX Was Damaged: Built Anew On COUNT"), 0);
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  EXPECT_TRUE(f.st().ws.area(core::Area::FileLines).is_open());
  EXPECT_EQ(testing_support::ntx_entries(index), 2u);
}

// The work tables every start empties hold nothing that is kept: one that
// is not a table, or missing, is put back from the shipped copy.
TEST(CatalogRepair, ATornWorkTableIsPutBackFromTheShippedCopy) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* note;
    const char* detail;
  };
  const Case cases[] = {
      {"FILELIST.DAT", [](const fs::path& p) { testing_support::write_file(p, "not a table at all"); },
       "Work Table FILELIST.DAT Was Damaged: Made Anew", "{Not a dBASE table (too short)}"},
      {"TYPE.DAT", [](const fs::path& p) { fs::remove(p); }, "Work Table TYPE.DAT Was Missing: Made Anew",
       "{Put Back From The Program's Own Copy}"},
  };
  for (const Case& c : cases) {
    ProgramDirFixture f;
    f.make_data_files();
    const std::string shipped = testing_support::read_file(f.dir / c.name);
    c.damage(f.dir / c.name);
    f.con.script({key::Enter, key::Enter});  // the note, the splash
    EXPECT_EQ(f.run(), -1) << c.name;
    const int note = wait_with(f, 11, c.note);
    ASSERT_GE(note, 0) << c.name << ": " << f.at_wait(0, 0, 0, 80);
    EXPECT_NE(f.at_wait(note, 12, 0, 80).find(c.detail), std::string::npos) << c.name << ": " << f.at_wait(note, 12, 0, 80);
    EXPECT_EQ(f.row(1, 4, 8), "}Vellix{") << c.name;
    EXPECT_EQ(testing_support::read_file(f.dir / c.name).substr(32), shipped.substr(32)) << c.name;
    EXPECT_EQ(f.records(f.dir / c.name), 0u) << c.name;
  }
}

// A note at the start comes before the splash's key wait: it reaches the
// terminal, and a key pressed at the splash before the note was drawn does
// not answer it (it answered the invisible note, and the next key the splash).
TEST(CatalogRepair, ANoteAtTheStartIsShownAndNotAnsweredByAKeyTypedBeforeIt) {
  ProgramDirFixture f;
  f.make_data_files();
  fs::remove(f.dir / "TYPE.DAT");
  f.con.type_ahead('x');
  f.con.script({key::Enter, key::Esc});  // the note, the splash
  EXPECT_EQ(f.run(), -1);
  const char* note = "Work Table TYPE.DAT Was Missing: Made Anew";
  EXPECT_TRUE(f.con.was_shown(11, 19, note));
  const int at = wait_with(f, 11, note);
  ASSERT_EQ(at, 0);
  EXPECT_EQ(f.at_wait(1, 24, 0, 28), "Press any key to continue...");  // the splash came next
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(f.row(11).find("Exit Vellix?"), std::string::npos) << "the Esc for the splash reached the main menu";
}

// A table found short at its end (a last record cut short by a full disk,
// a header counting records that are not there) opens with its whole
// records: the user is told once a run, and the first write puts it right,
// a cut record's bytes kept in NAME.BAK.
TEST(CatalogRepair, ATableFoundShortOpensWithItsWholeRecordsAndIsToldOnce) {
  ProgramDirFixture f;
  f.make_data_files(3);
  const fs::path disks = f.dir / "drives/C/VOSKS.dat";
  std::string bytes = testing_support::read_file(disks);
  bytes[4] = 5;  // counts 5 of its 3 disks
  testing_support::write_file(disks, bytes);
  const std::string torn = testing_support::read_file(damaged("core", "torn_RED.STS"));
  testing_support::write_file(f.dir / "RED.STS", torn);
  int changes = 0;
  f.st().UPDATE = [&](core::State&) { ++changes; };
  // The note on RED.STS, the splash, the note on the disk table, Change
  // (which returns at once: the tables are opened again).
  f.con.script({key::Enter, key::Enter, key::Enter, 'C'});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(changes, 1);
  const int red = wait_with(f, 11, "RED.STS Holds 42 Whole Records And One Cut Short (29 Of 93 Bytes)");
  ASSERT_GE(red, 0) << f.at_wait(0, 11, 0, 80);
  EXPECT_EQ(f.at_wait(red, 12, 8, 63), "{Put Right When Next Written: The 29 Bytes Are Kept In RED.BAK}");
  const int count = wait_with(f, 11, "C:VOSKS.dat Counts 5 Records But Holds 3");
  ASSERT_GE(count, 0);
  EXPECT_NE(f.at_wait(count, 12, 0, 80).find("{Its Count Is Put Right When The Table Is Next Written}"),
            std::string::npos);
  int told = 0;
  for (size_t i = 0; i < f.con.seen.size(); ++i) told += f.at_wait(i, 11, 0, 80).find("Counts 5") != std::string::npos;
  EXPECT_EQ(told, 1) << "told again when the main menu opened the tables again";
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  // RED.STS was emptied at the start: written, so put right.
  EXPECT_EQ(testing_support::read_file(f.dir / "RED.BAK"), torn.substr(torn.size() - 29));
  EXPECT_EQ(f.records(f.dir / "RED.STS"), 0u);
  EXPECT_EQ(xbase::DbfTable(f.dir / "RED.STS").shortfall(), std::nullopt);
  // The disk table was only read: it stays as it was until written.
  EXPECT_EQ(testing_support::read_file(disks), bytes);
  EXPECT_EQ(f.records(disks), 3u);
}

// A catalogue table whose header length is off reads every record
// shifted: the open refuses it unless the user has it put right (the old
// file kept as NAME.BAK), and a refusal is the fault report naming the
// file and the fault.
TEST(CatalogRepair, ATableWithItsHeaderLengthOffIsPutRightWithConsentOrRefused) {
  struct Case {
    const char* what;
    const char* table;
    int header_change;
    int answer;
    const char* question;
    const char* fault;  // on row 0 when refused
  };
  const Case cases[] = {
      {"disk table one byte long, put right", "VOSKS.dat", 1, 'Y',
       "C:VOSKS.dat: Header Length 322 Should Be 321. Put It Right?", nullptr},
      {"file-line table one byte short, put right", "FOSKS.dat", -1, 'y',
       "C:FOSKS.dat: Header Length 96 Should Be 97. Put It Right?", nullptr},
      {"disk table one byte long, refused", "VOSKS.dat", 1, key::Enter,
       "C:VOSKS.dat: Header Length 322 Should Be 321. Put It Right?", "TABLE HEADER REACHES INTO ITS FIRST RECORD: "},
      {"file-line table one byte short, Esc", "FOSKS.dat", -1, key::Esc,
       "C:FOSKS.dat: Header Length 96 Should Be 97. Put It Right?", "TABLE HEADER ENDS INSIDE ITS FIELD LIST: "},
  };
  for (const Case& c : cases) {
    ProgramDirFixture f;
    f.make_data_files(3);
    const fs::path table = f.dir / "drives/C" / c.table;
    const std::string sound = testing_support::read_file(table);
    std::string bytes = sound;
    bytes[8] = static_cast<char>(bytes[8] + c.header_change);
    testing_support::write_file(table, bytes);
    f.con.script({key::Enter, c.answer, key::Enter});  // the splash, the question, the fault or the menu
    const int status = f.run();
    const int asked = wait_with(f, 11, c.question);
    ASSERT_GE(asked, 0) << c.what << ": " << f.at_wait(1, 11, 0, 80);
    EXPECT_NE(f.at_wait(asked, 12, 0, 80).find("{Y or N: The Old One Is Kept As " +
                                                  fs::path(c.table).stem().string() + ".BAK}"),
              std::string::npos)
        << c.what;
    const fs::path backup = table.parent_path() / (fs::path(c.table).stem().string() + ".BAK");
    if (!c.fault) {
      EXPECT_EQ(status, -1) << c.what;
      EXPECT_EQ(f.row(1, 4, 8), "}Vellix{") << c.what;
      EXPECT_EQ(testing_support::read_file(backup), bytes) << c.what;
      EXPECT_EQ(testing_support::read_file(table).substr(4), sound.substr(4)) << c.what;
      continue;
    }
    EXPECT_EQ(status, 1) << c.what;
    const int fault = wait_with(f, 0, c.fault);
    ASSERT_GE(fault, 0) << c.what << ": " << f.at_wait(f.con.seen.size() - 1, 0, 0, 80);
    // The table by the name the user knows it by.
    const std::string said = f.at_wait(fault, 0, 0, 80);
    EXPECT_NE(said.find(std::string(c.fault) + "C:" + c.table), std::string::npos) << c.what << ": " << said;
    EXPECT_EQ(testing_support::read_file(table), bytes) << c.what;
    EXPECT_FALSE(fs::exists(backup)) << c.what;
  }
}

}  // namespace

// A catalogue table that is not the program's cannot be repaired: the
// start stops at its open with a fault that names the table and the field
// it lacks, before any screen reads a record of it.
TEST(CatalogRepair, ATableWithoutAFieldOfOursStopsNamingTableAndField) {
  ProgramDirFixture f;
  f.make_data_files();
  xbase::Schema schema = core::disk_table_schema();
  schema.pop_back();  // FLAG
  fs::remove(f.dir / "drives/C/VOSKS.dat");
  xbase::DbfTable::create(f.dir / "drives/C/VOSKS.dat", schema);
  f.con.script({key::Enter, key::Enter});  // the splash, the fault
  EXPECT_EQ(f.run(), 1);
  EXPECT_GE(wait_with(f, 0, "FIELD NOT FOUND IN VOSKS.DAT: FLAG"), 0) << f.at_wait(f.con.seen.size() - 1, 0, 0, 80);
}
