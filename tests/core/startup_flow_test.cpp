// Start-up from the program directory to the main menu, the exit question
// and the way out, on a temporary program directory.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>

#include "base/text.h"
#include "catalog_generator.h"
#include "core/catalog_change.h"
#include "core/catalog_tables.h"
#include "core/main_menu.h"
#include "core/settings.h"
#include "platform/keys.h"
#include "startup_fixture.h"
#include "support/side_file_damage.h"
#include "xbase/checked_files.h"

namespace {

// Today's date in a strftime format.
std::string today(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

TEST(Startup, FirstRunGoesThroughSetUpToTheMainMenu) {
  ProgramDirFixture f;
  f.con.script({key::Enter});  // the splash
  f.con.text("C");             // data drive
  f.con.script({key::PgDn});
  EXPECT_EQ(f.run(), -1);

  // The splash waits over its art with the text on row 24.
  EXPECT_EQ(f.at_wait(0, 24, 0, 28), "Press any key to continue...");
  EXPECT_EQ(f.at_wait(0, 8, 1, 43), "THE Vosk Catalog & Labeling System For NDOS");
  // Then the SetUp screen, before any catalogue table is opened.
  EXPECT_EQ(f.at_wait(1, 6, 24, 15), "}Default SetUp{");
  EXPECT_EQ(f.at_wait(1, 7, 16, 33), "Data Drive:                     Z");
  // The main menu: "Add" highlighted, its message, the count of disks.
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(f.row(2, 2, 12), "Add         ");
  EXPECT_EQ(f.con.screen().at(2, 2).attr, f.st().colours.input);
  EXPECT_EQ(f.row(24, 0, 70), std::string("Read In New Vosk") + std::string(54, ' '));
  EXPECT_EQ(f.row(19, 2, 14), "Vosks:       0");
  EXPECT_EQ(f.row(18, 2, 6), "Date: ");
  EXPECT_EQ(f.row(18, 8, 8), today("%m/%d/%y"));  // American dates

  EXPECT_EQ(f.setting("DAT"), "C");
  for (const char* name : {"VOSKS.dat", "VOSKS.NTX", "FOSKS.dat", "FOSKS.NTX", "FOSKS.ent.dat", "FOSKS.ent.NTX"})
    EXPECT_TRUE(fs::exists(f.dir / "drives/C" / name)) << name;
  EXPECT_EQ(f.records(f.dir / "drives/C/VOSKS.dat"), 0u);
  EXPECT_EQ(xbase::NtxIndex(f.dir / "drives/C/VOSKS.NTX").expression(), "TNUM");
  EXPECT_EQ(xbase::NtxIndex(f.dir / "drives/C/FOSKS.NTX").expression(), "COUNT");
}

TEST(Startup, WorkTablesAreEmptiedAndTheSettingsApplied) {
  ProgramDirFixture f;
  f.make_data_files();
  f.set_setting("FORM", "g");
  f.set_setting("SYA", "R ");
  for (const char* name : {"RED.STS", "FILELIST.DAT"}) {
    xbase::DbfTable t(f.dir / name);
    t.append(t.blank_record());
  }
  f.con.script({key::Enter});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.records(f.dir / "RED.STS"), 0u);
  EXPECT_EQ(f.records(f.dir / "FILELIST.DAT"), 0u);
  EXPECT_EQ(f.row(18, 8, 8), today("%d.%m.%y"));  // German dates
  EXPECT_EQ(f.con.screen().at(1, 4).attr & 0x0F, 4);  // red text
}

// The tables are the truth for the two counters of the settings record: a
// catalogue written by another program (the generator), or a count a
// stopped run left wrong, is put right at start-up.
TEST(Startup, TheDiskCountAndTheNumberingMarkFollowTheTables) {
  struct Case {
    const char* what;
    uint32_t disks;
    long fill, uset;
    const char* shown;
    const char* fill_after;
    const char* uset_after;
  };
  const Case cases[] = {
      {"a generated catalogue of 12345 disks", 12345, 0, 0, "Vosks:   12345", "  12345", "  12346"},
      {"a count too high, a mark above every COUNT", 3, 7, 9, "Vosks:       3", "      3", "      9"},
      {"a mark at the highest COUNT stays (manual numbering)", 3, 3, 3, "Vosks:       3", "      3", "      3"},
      {"both right", 2, 2, 5, "Vosks:       2", "      2", "      5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDirFixture f;
    f.set_setting("DAT", "C");
    bench::generate_catalog(f.dir / "drives/C", "VOSKS", c.disks, 1);
    f.set_setting("FILL", xbase::Value::number(c.fill));
    f.set_setting("USET", xbase::Value::number(c.uset));
    f.con.script({key::Enter});
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.row(19, 2, 14), c.shown);
    EXPECT_EQ(f.setting("FILL"), c.fill_after);
    EXPECT_EQ(f.setting("USET"), c.uset_after);
  }
}

namespace {

// What the start found of the disk table, as its side file holds it.
xbase::CheckedFacts disk_counts(long disks, long marked, long highest) {
  xbase::CheckedFacts facts;
  facts.set("disks", disks);
  facts.set("marked", marked);
  facts.set("highest", highest);
  return facts;
}

}  // namespace

// The counts of the disk table are kept beside it with the table's
// identity: a start that finds it in exactly that state takes them from
// there (here counts these 3 disks do not give, remembered as if found), and any field of the identity that differs, or bytes written
// with the times put back, has the table read whole again.
TEST(Startup, TheDiskCountsAreTakenFromTheTableOnlyInTheStateTheyWereFoundIn) {
  struct Case {
    const char* what;
    std::function<void(xbase::FileIdentity&, const fs::path&)> change;  // the remembered state, or the table
    const char* shown;
    const char* uset_after;
  };
  const Case cases[] = {
      {"the same table in the same state", [](xbase::FileIdentity&, const fs::path&) {}, "Vosks:       1", "     71"},
      {"another device", [](xbase::FileIdentity& id, const fs::path&) { ++id.device; }, "Vosks:       3", "      4"},
      {"another inode", [](xbase::FileIdentity& id, const fs::path&) { ++id.inode; }, "Vosks:       3", "      4"},
      {"another size", [](xbase::FileIdentity& id, const fs::path&) { id.size += 256; }, "Vosks:       3", "      4"},
      {"another modification time", [](xbase::FileIdentity& id, const fs::path&) { ++id.modified_ns; },
       "Vosks:       3", "      4"},
      {"another change time", [](xbase::FileIdentity& id, const fs::path&) { ++id.changed_ns; }, "Vosks:       3",
       "      4"},
      {"a disk erased in place, the times put back",
       [](xbase::FileIdentity&, const fs::path& table) {
         const auto times = fs::last_write_time(table);
         std::string bytes = testing_support::read_file(table);
         bytes[xbase::DbfTable(table).header_length()] = '*';  // the first record deleted
         testing_support::write_file(table, bytes);
         fs::last_write_time(table, times);
       },
       "Vosks:       2", "      4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramDirFixture f;
    f.make_data_files(3);
    const fs::path table = f.dir / "drives/C/VOSKS.dat";
    xbase::FileIdentity remembered = xbase::identity_of(table);
    c.change(remembered, table);
    xbase::CheckedFiles::remember(table, "disks", remembered, disk_counts(1, 0, 70));
    f.con.script({key::Enter});
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.row(19, 2, 14), c.shown);
    EXPECT_EQ(f.setting("USET"), c.uset_after);
  }
}

// The side file lost or damaged only costs the reading of the table: the
// counts are the table's, and are kept again for the next start.
TEST(Startup, ALostOrDamagedSideFileOfTheDiskTableOnlyCostsItsReading) {
  for (const testing_support::SideFileDamage& d : testing_support::side_file_damages(" disks ")) {
    SCOPED_TRACE(d.what);
    ProgramDirFixture f;
    f.make_data_files(3);
    const fs::path table = f.dir / "drives/C/VOSKS.dat";
    const fs::path side = xbase::CheckedFiles::side_file(table);
    EXPECT_EQ(side, f.dir / "drives/C/.VOSKS.dat.checked");
    xbase::CheckedFiles::remember(table, "disks", xbase::identity_of(table), disk_counts(1, 0, 70));
    testing_support::damage_side_file(side, d);
    f.con.script({key::Enter});
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.row(19, 2, 14), "Vosks:       3");
    EXPECT_EQ(xbase::CheckedFiles::facts(table, "disks", xbase::identity_of(table)), disk_counts(3, 0, 3));
  }
}

// A Selector mark lives only while disks are chosen for printing: marks a
// run left (ended by a hang-up in the Selector) are cleared at the start.
TEST(Startup, SelectionMarksARunLeftAreCleared) {
  ProgramDirFixture f;
  f.make_data_files(3);
  const fs::path disks = f.dir / "drives/C/VOSKS.dat";
  {
    xbase::DbfTable t(disks);
    for (uint32_t r : {1u, 3u}) {
      std::string rec(t.record(r), t.record_length());
      xbase::store_value(rec.data(), *t.field("FLAG"), xbase::Value::text("\x10"));
      t.write_record(r, rec.data());
    }
  }
  f.con.script({key::Enter});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  xbase::DbfTable t(disks);
  for (uint32_t r = 1; r <= 3; ++r) EXPECT_EQ(xbase::field_bytes(t.record(r), *t.field("FLAG")), " ") << r;
  EXPECT_EQ(f.records(disks), 3u);
  // What the count found (two marks) went with the table's first write.
  EXPECT_FALSE(fs::exists(xbase::CheckedFiles::side_file(disks)));
}

// Half-written replacements a killed run left (a new index is as large as
// the old) are removed at the next start: all of them in the program's own
// directory, and on the data drive those of the program's files.
TEST(Startup, ReplacementsAKilledRunLeftAreRemoved) {
  ProgramDirFixture f;
  f.make_data_files(2);
  const fs::path c = f.dir / "drives/C";
  testing_support::write_file(c / "readme.txt", "the user's");
  const fs::path removed[] = {f.dir / ".COLOUR.SET.new~", f.dir / ".TYPE.DAT.new~", c / ".VOSKS.NTX.new~",
                              c / ".FOSKS.dat.new~", c / ".TEMPF.DBF.new~", c / ".TEMP.NTX.new~",
                              c / ".readme.txt.new~"};
  const fs::path kept[] = {c / ".notes.txt.new~", c / "plain.new~"};
  for (const fs::path& p : removed) testing_support::write_file(p, std::string(3000, 'x'));
  for (const fs::path& p : kept) testing_support::write_file(p, "not the program's");
  f.con.script({key::Enter});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  for (const fs::path& p : removed) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(testing_support::read_file(c / "readme.txt"), "the user's");
}

// Two program directories whose drive C is one directory: the second
// program is told the catalogue is in use and stops before it opens a
// table; once the first has ended, it starts.
TEST(Startup, ASecondProgramOnTheSameDataDriveIsRefused) {
  ProgramDirFixture first;
  first.make_data_files(2);
  first.set_setting("FILL", xbase::Value::number(2));
  first.con.script({key::Enter});
  ASSERT_EQ(first.run(), -1);  // at the main menu, the catalogue open
  ASSERT_EQ(first.row(1, 4, 8), "}Vellix{");

  ProgramDirFixture second;
  testing_support::write_file(second.dir / "platform.cfg", "C = " + (first.dir / "drives/C").string() + "\n");
  second.set_setting("DAT", "C");
  second.con.script({key::Enter, key::Enter});
  std::string reason;
  int status = -1;
  try {
    core::run_program(second.st());
  } catch (const core::ProgramEnd& end) {
    status = end.status;
    reason = end.reason;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(reason, "the catalogue in " + (first.dir / "drives/C").string() + " is in use by another vellix");
  int told = second.wait_showing(11, 14, "The Catalog On Drive C: Is In Use By Another Vellix!");
  ASSERT_GE(told, 0);
  EXPECT_EQ(second.at_wait(told, 12, 19, 42), "{Close The Other Vellix, Then Start Again}");
  EXPECT_FALSE(second.st().ws.area(core::Area::FileLines).is_open());
  EXPECT_FALSE(second.st().ws.area(core::Area::Disks).is_open());

  // Another process is refused the same way.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    ProgramDirFixture third;
    testing_support::write_file(third.dir / "platform.cfg", "C = " + (first.dir / "drives/C").string() + "\n");
    third.set_setting("DAT", "C");
    third.con.script({key::Enter, key::Enter});
    _exit(third.run());
  }
  int child = 0;
  waitpid(pid, &child, 0);
  EXPECT_TRUE(WIFEXITED(child) && WEXITSTATUS(child) == 1);

  // The first ends; now the second starts.
  first.con.script({key::Esc, 'Y'});
  EXPECT_THROW(core::main_menu(first.st()), core::ProgramEnd);
  ProgramDirFixture again;
  testing_support::write_file(again.dir / "platform.cfg", "C = " + (first.dir / "drives/C").string() + "\n");
  again.set_setting("DAT", "C");
  again.con.script({key::Enter});
  EXPECT_EQ(again.run(), -1);
  EXPECT_EQ(again.row(19, 2, 14), "Vosks:       2");
}

TEST(Startup, ExitQuestionAnswers) {
  struct Case {
    std::initializer_list<int> answer;
    bool ends;
  };
  const Case cases[] = {
      {{'y'}, true},  {{'Y'}, true},  {{'N'}, false},       {{'n'}, false},
      {{'x'}, false}, {{key::Esc}, false}, {{key::Enter}, true},  // Enter keeps the Y it shows
  };
  for (const auto& c : cases) {
    ProgramDirFixture f;
    f.make_data_files();
    f.con.script({key::Enter, key::Esc});
    f.con.script(c.answer);
    int status = f.run();
    int asked = f.wait_showing(11, 32, "Exit Vellix?  Y");
    ASSERT_GE(asked, 0);
    EXPECT_EQ(f.at_wait(asked, 12, 36, 8), "{Y or N}");
    if (c.ends) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(f.row(8, 1, 43), "THE Vosk Catalog & Labeling System For NDOS");  // the splash again
      EXPECT_EQ(f.st().colours.standard, platform::make_attr(7, 0));
    } else {
      EXPECT_EQ(status, -1);
      // Back at the menu with its screen as it was, "Add" highlighted.
      EXPECT_EQ(f.row(11, 0, 80), f.at_wait(1, 11, 0, 80));
      EXPECT_EQ(f.row(24, 0, 16), "Read In New Vosk");
    }
  }
}

TEST(Startup, SaveDataNoEmptiesTheCatalogueOnExit) {
  ProgramDirFixture f;
  f.make_data_files(3);
  f.set_setting("SAV", "N");
  f.set_setting("FILL", xbase::Value::number(3));
  f.set_setting("USET", xbase::Value::number(4));
  f.con.script({key::Enter, key::Esc, 'Y'});
  ASSERT_EQ(f.run(), 0);
  EXPECT_EQ(f.records(f.dir / "drives/C/VOSKS.dat"), 0u);
  EXPECT_EQ(f.records(f.dir / "drives/C/FOSKS.dat"), 0u);
  EXPECT_EQ(f.setting("FILL"), "      0");
  EXPECT_EQ(f.setting("USET"), "      0");

  // The next start shows a count of 0.
  ProgramDirFixture g;
  g.dir = f.dir;
  g.drives = std::make_unique<platform::Drives>(f.dir);
  g.st().drives = g.drives.get();
  g.con.script({key::Enter});
  EXPECT_EQ(g.run(), -1);
  EXPECT_EQ(g.row(19, 2, 14), "Vosks:       0");
}

TEST(Startup, SaveDataYesKeepsTheCatalogue) {
  ProgramDirFixture f;
  f.make_data_files(2);
  f.set_setting("FILL", xbase::Value::number(2));
  f.con.script({key::Enter, key::Esc, 'y'});
  ASSERT_EQ(f.run(), 0);
  EXPECT_EQ(f.records(f.dir / "drives/C/VOSKS.dat"), 2u);
  EXPECT_EQ(f.setting("FILL"), "      2");
}

TEST(Startup, ReadDiskLoop) {
  // Esc at the insert prompt returns at once; every read asks for the next
  // disk. A read that adds a disk counts it in its own change (FILL and
  // USET with the disk); one that adds nothing may still have given out a
  // number, which the loop keeps in USET.
  struct Case {
    std::initializer_list<int> keys;
    std::initializer_list<bool> adds;  // what each read reports
    int reads;
    const char* uset;
  };
  const Case cases[] = {
      {{key::Esc}, {}, 0, "      0"},
      {{'x', 'x', key::Esc}, {false, false}, 2, "      7"},
      {{'x', 'x', key::Esc}, {true, true}, 2, "      0"},
  };
  for (const auto& c : cases) {
    ProgramDirFixture f;
    f.make_data_files();
    std::vector<bool> adds(c.adds);
    int reads = 0;
    f.st().ADD = [&](core::State& st) {
      st.ANS = "Y";
      st.USED = 7;
      return adds.at(reads++);
    };
    f.con.script({key::Enter, 'A'});
    f.con.script(c.keys);
    f.con.script({key::Esc, 'Y'});
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(f.setting("FILL"), "      0") << "the loop itself counts nothing";
    EXPECT_EQ(f.setting("USET"), c.uset);
    int prompt = f.wait_showing(11, 31, "Insert Vosk In A:");
    ASSERT_GE(prompt, 0);
    EXPECT_EQ(f.at_wait(prompt, 12, 26, 27), "Press Any Key When Ready...");
  }
}

// COLOUR.SET holds the user's own settings: one the program cannot read
// as it stands is made anew from the program's own copy with every field
// that can still be read, the damaged file kept beside it, and a note says
// so before the splash waits; the program goes on with what was kept.
TEST(Startup, DamagedOrEmptySettingsTable) {
  struct Case {
    const char* name;
    std::function<void(ProgramDirFixture&, const fs::path&)> damage;
    const char* note;    // row 11 of the note; nullptr: none
    const char* detail;  // its row 12
    const char* then;    // the screen the start ends on: SetUp or the main menu
  };
  auto retype = [](const char* field, char type) {
    return [=](ProgramDirFixture&, const fs::path& p) {
      std::string bytes = testing_support::read_file(p);
      const xbase::DbfTable t(p);
      bytes[32 + 32 * t.field_index(field) + 11] = type;
      testing_support::write_file(p, bytes);
    };
  };
  const Case cases[] = {
      {"no record", [](ProgramDirFixture&, const fs::path& p) { xbase::DbfTable(p).zap(); }, nullptr, nullptr,
       "}Default SetUp{"},
      {"not a table", [](ProgramDirFixture&, const fs::path& p) { testing_support::write_file(p, "hello, world\n"); },
       "Settings Table COLOUR.SET Was Damaged: Made Anew, 0 Of 22 Fields Kept",
       "{Its Header Cannot Be Read; The Old File Is Kept As COLOUR.BAK}", "}Default SetUp{"},
      {"cut inside the record (in TIP4)",
       [](ProgramDirFixture& f, const fs::path& p) {
         f.make_data_files();
         fs::resize_file(p, fs::file_size(p) - 100);
       },
       "Settings Table COLOUR.SET Was Damaged: Made Anew, 19 Of 22 Fields Kept",
       "{Its Record Is Cut Short; The Old File Is Kept As COLOUR.BAK}", "}Vellix{"},
      {"the data drive a number field",
       [&](ProgramDirFixture& f, const fs::path& p) {
         f.make_data_files();
         retype("DAT", 'N')(f, p);
       },
       "Settings Table COLOUR.SET Was Damaged: Made Anew, 22 Of 22 Fields Kept",
       "{Field DAT Is Of Another Type; The Old File Is Kept As COLOUR.BAK}", "}Vellix{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDirFixture f;
    const fs::path settings = f.dir / "COLOUR.SET";
    c.damage(f, settings);
    const std::string damaged = testing_support::read_file(settings);
    f.con.script({key::Enter});  // the splash
    if (c.note) f.con.script({key::Enter});  // the note before it
    EXPECT_EQ(f.run(), -1);
    const std::string then = c.then;
    if (then == "}Default SetUp{") {
      EXPECT_EQ(f.row(6, 24, 15), then);
      EXPECT_EQ(f.row(8, 41, 8), "VOSKS   ");  // the factory settings
      EXPECT_EQ(f.setting("DAT"), "Z");
    } else {
      EXPECT_EQ(f.row(1, 4, 8), then);
      EXPECT_EQ(f.setting("DAT"), "C");
    }
    if (!c.note) continue;
    EXPECT_EQ(std::string(base::trim(f.at_wait(0, 11, 4, 72))), c.note);
    EXPECT_EQ(std::string(base::trim(f.at_wait(0, 12, 4, 72))), c.detail);
    EXPECT_EQ(f.at_wait(1, 24, 0, 28), "Press any key to continue...");  // then the splash
    EXPECT_EQ(testing_support::read_file(f.dir / "COLOUR.BAK"), damaged);
  }
}

// The base name read from the settings is checked as a typed one is: one
// that would name a file off the data drive, or both tables as one file,
// is refused and the SetUp screen asks for another, as often as it takes;
// nothing is made under that name (the catalogue's lock file once was).
TEST(Startup, ABadBaseNameInTheSettingsIsRefusedWithTheSetUpScreen) {
  struct Case {
    const char* fname;
    const char* refusal;
    int col;  // where it stands, centred
  };
  const Case cases[] = {
      {"..\\..\\x", "You Have Chosen An Invalid File Name {..\\..\\x} ! ", 15},
      {"FOSKS", "You Have Chosen A Reserved File Name {FOSKS} ! ", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fname);
    ProgramDirFixture f;
    f.make_data_files(1);
    f.set_setting("FNAME", c.fname);
    f.con.script({key::Enter, key::Enter, key::Esc, key::Enter});  // splash, refusal, SetUp left, refusal
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.wait_showing(11, c.col, c.refusal), 1);
    EXPECT_EQ(f.at_wait(1, 12, 34, 11), "{Try Again}");
    EXPECT_EQ(f.at_wait(2, 6, 24, 15), "}Default SetUp{");
    EXPECT_EQ(f.at_wait(2, 11, 0, 80).find("Chosen"), std::string::npos) << "the refusal stays under the SetUp screen";
    EXPECT_EQ(f.at_wait(3, 11, c.col, std::string(c.refusal).size()), c.refusal);
    EXPECT_EQ(f.row(6, 24, 15), "}Default SetUp{");
    // No catalogue lock anywhere (the program directory's change lock is
    // the program's own, made at every start).
    for (const auto& file : fs::recursive_directory_iterator(f.tmp.path()))
      if (file.path() != f.dir / core::kChangeLock) {
        EXPECT_NE(file.path().extension(), ".lock") << file.path();
      }
  }
}

TEST(Startup, UnknownColourCodeFallsBackToTheFactoryColours) {
  ProgramDirFixture f;
  f.make_data_files();
  f.set_setting("SYAB", "XX");
  f.con.script({key::Enter});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.row(0, 0, 23), "Unknown Colour Code XX ");
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(f.con.screen().at(1, 4).attr, platform::make_attr(15, 1));
}

TEST(Startup, EachLineOfPlatformCfgThatCannotBeUsedIsToldOnce) {
  ProgramDirFixture f;
  f.make_data_files();
  testing_support::write_file(f.dir / "platform.cfg",
                              "C = drives/C\npaper = banana\nprinter = pdf:\nD = drives/D\n");
  f.con.script({key::Enter, key::Enter, key::Enter});  // the splash, the two notes
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.at_wait(1, 11, 22, 35), "platform.cfg Line 2: paper = banana");
  EXPECT_EQ(f.at_wait(1, 12, 11, 58), "{Not Letter, A4 Or WIDTHxLENGTH In Inches: Letter Is Used}");
  EXPECT_EQ(f.at_wait(1, 24, 0, 28), "Press any key to continue...");
  EXPECT_EQ(f.at_wait(2, 11, 22, 35), "platform.cfg Line 3: printer = pdf:");
  EXPECT_EQ(f.at_wait(2, 12, 13, 54), "{Names No File: Nothing Is Printed Until It Names One}");
  // Then the main menu, as it was under the notes.
  EXPECT_EQ(f.at_wait(3, 1, 4, 8), "}Vellix{");
  EXPECT_EQ(f.con.seen.size(), 4u);
}

TEST(Startup, AfterEachChoiceTheMenuComesBack) {
  ProgramDirFixture f;
  f.make_data_files();
  f.st().UPDATE = [](core::State& st) {
    st.con.screen().clear(0x07);  // a subsystem leaves the screen as it likes
    st.ws.select(core::Area::Work);
    st.ws.area(core::Area::Disks).close();
  };
  f.st().UTIL = [](core::State& st) {
    st.S = "R ";
    st.SELECTNUM = 10;  // settings changed: draw afresh
  };
  f.con.script({key::Enter, key::Down, key::Enter});
  EXPECT_EQ(f.run(), -1);
  // Restored exactly, "Add" highlighted again, the tables open again.
  EXPECT_EQ(f.row(11), f.at_wait(1, 11, 0, 80));
  EXPECT_EQ(f.row(24, 0, 16), "Read In New Vosk");
  EXPECT_EQ(f.con.screen().at(2, 2).attr, f.st().colours.input);
  EXPECT_TRUE(f.st().ws.area(core::Area::Disks).is_open());
  EXPECT_EQ(core::current_area(f.st()), core::Area::Disks);

  ProgramDirFixture g;
  g.make_data_files();
  g.st().UTIL = f.st().UTIL;
  g.con.script({key::Enter, 'U'});
  EXPECT_EQ(g.run(), -1);
  EXPECT_EQ(g.con.screen().at(1, 4).attr, platform::make_attr(4, 1));  // red on blue now
  EXPECT_EQ(g.row(0), std::string(80, '\xB2'));
  EXPECT_EQ(g.row(24, 0, 16), "Read In New Vosk");
}

TEST(Startup, UpgradeOnTheFirstRunLooksForTheTablesOnDriveZ) {
  ProgramDirFixture f;
  fs::copy_file(f.dir / "COLOUR.SET", f.dir / "COLOUR.OLD");
  f.con.script({key::Enter, key::Down});
  f.con.text("UPGRADE ");
  f.con.script({key::PgDn});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.row(0, 0, 35), "Can't Find Drive/File(Z:FOSKS.DAT)!");
  EXPECT_FALSE(fs::exists(f.dir / "COLOUR.OLD"));
  EXPECT_EQ(f.setting("DAT"), "Z");
}

}  // namespace
