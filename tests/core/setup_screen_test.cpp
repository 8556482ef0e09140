// The Default SetUp screen on a temporary program directory: the form,
// reserved names, the "Z" state, new data files, colour tests, the import.
#include <gtest/gtest.h>

#include "core/catalog_records.h"
#include "core/catalog_tables.h"
#include "xbase/dbf_table.h"

#include <string>

#include "base/text.h"
#include "core/settings.h"
#include "core/setup_screen.h"
#include "platform/keys.h"
#include "startup_fixture.h"

namespace {

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

// Field order on the form: DAT FNAME RED AUTO SAV ZWAP1 ZWAPP SYA SYAB ENH
// BAK BOR FORM OPT.
constexpr int kFname = 1, kSya = 7, kForm = 12;

struct SetUpPass : ProgramDirFixture {
  // Goes down to field `n` and types `text` there.
  void type_at(int n, const std::string& text) {
    for (int i = 0; i < n; ++i) con.script({key::Down});
    con.text(text);
  }
  // COLOUR as the callers run it: "returned", "script" (ran out) or "ended".
  std::string colour() {
    try {
      core::COLOUR(st());
      return "returned";
    } catch (const testing_support::ScriptEnded&) {
      return "script";
    } catch (const core::ProgramEnd&) {
      return "ended";
    }
  }
  // The first wait whose message window shows `line` on row 11 from `col`.
  int message(int col, const std::string& line) { return wait_showing(11, col, line); }
};

TEST(SetUpScreen, FormLayout) {
  SetUpPass f;
  EXPECT_EQ(f.colour(), "script");
  const char* rows[] = {
      "Data Drive:                     Z", "File Name:               VOSKS   ", "Read Drive:                     A",
      "Auto Number?                    Y", "Save Data?                      Y", "Use EXTENDED Memory?            N",
      "K To Protect?                   0", "Text:                          W+", "Text Background:               B ",
      "Inputs:                        N ", "Input Background:              W ", "Border:                        B ",
      "Date Format:                    A", "Sort Files By:                 GN",
  };
  for (int i = 0; i < 14; ++i) EXPECT_EQ(f.row(7 + i, 16, 33), rows[i]) << i;
  EXPECT_EQ(f.row(6, 24, 15), "}Default SetUp{");
  EXPECT_EQ(f.row(2, 29, 47), "Colours: N=Black   B=Blue   GR=Brown   BG=Cyan ");
  EXPECT_EQ(f.row(4, 29, 47), "ESC=Abort       PageUp=Test       PageDown=Done");
  EXPECT_EQ(f.row(22, 16, 36), std::string(36, '\xDB'));
  EXPECT_EQ(f.row(6, 50, 29), std::string(29, '\xB1'));  // the form's frame covers the rest
  EXPECT_EQ(f.con.screen().at(7, 48).attr, f.st().colours.input);
}

TEST(SetUpScreen, ReservedBaseNames) {
  struct Case {
    const char* typed;  // the whole field
    bool refused;
    int col;  // of the centred refusal, which is as long as the name allows
  };
  const Case cases[] = {
      {"fox     ", true, 17},  {"Blick   ", true, 16}, {"temp    ", true, 17},  {"BLICKS  ", true, 16},
      {"TEMPO   ", true, 16},  {"F       ", true, 18}, {"BLIC    ", false, 17}, {"ATEMP   ", false, 16},
  };
  for (const auto& c : cases) {
    SetUpPass f;
    f.make_data_files();
    f.type_at(kFname, c.typed);
    f.con.script({key::PgDn, key::Enter, key::Esc});
    EXPECT_EQ(f.colour(), "returned") << c.typed;
    const std::string name(base::trim_right(c.typed));
    int refused = f.message(c.col, "You Have Chosen A Reserved File Name {" + name + "} ! ");
    EXPECT_EQ(refused >= 0, c.refused) << c.typed;
    EXPECT_EQ(f.setting("FNAME"), c.typed);  // a field keeps what was typed
    if (c.refused) {
      EXPECT_EQ(f.at_wait(refused, 12, 34, 11), "{Try Again}");
      EXPECT_EQ(f.at_wait(refused + 1, 8, 41, 8), c.typed);  // the form again, as typed
      EXPECT_EQ(f.st().TT, "");
    } else {
      EXPECT_EQ(f.st().TT, name);
      EXPECT_EQ(f.st().SS, name + ".dat");
    }
  }
}

// A base name must name one DOS file on the data drive: the field refuses
// anything else as it is left, the record keeps its old name, and the
// field is edited again.
TEST(SetUpScreen, BaseNamesThatNameNoDosFileAreRefusedAtTheField) {
  struct Case {
    const char* typed;  // the whole field
    bool refused;
    int col;  // of the centred refusal
  };
  const Case cases[] = {
      {"../../xx", true, 15}, {"A/B     ", true, 17}, {"A*B     ", true, 17}, {"        ", true, 19},
      {"A B     ", true, 17}, {"A.B     ", true, 17}, {"A$%'-_@~", false, 0}, {"`!(){}^#", false, 0},
      {"&9z     ", false, 0},
  };
  for (const auto& c : cases) {
    SetUpPass f;
    f.make_data_files();
    f.type_at(kFname, c.typed);
    if (c.refused) {
      f.con.script({key::Enter, key::Home});  // the refusal's key wait; back to the field's start
      f.con.text("GOOD    ");                // the same field, typed again
    }
    f.con.script({key::PgDn});
    EXPECT_EQ(f.colour(), "returned") << c.typed;
    const std::string name(base::trim_right(c.typed));
    int refused = f.message(c.col, "You Have Chosen An Invalid File Name {" + name + "} ! ");
    EXPECT_EQ(refused >= 0, c.refused) << c.typed;
    if (c.refused) {
      EXPECT_EQ(f.at_wait(refused, 12, 34, 11), "{Try Again}");
      EXPECT_EQ(f.at_wait(refused + 1, 8, 41, 8), c.typed) << c.typed;  // the field, as typed, edited again
      EXPECT_EQ(f.at_wait(refused + 1, 11, 16, 10), "Save Data?");    // the form is back under the message
      EXPECT_EQ(f.setting("FNAME"), "GOOD    ");
      EXPECT_EQ(f.st().TT, "GOOD");
    } else {
      EXPECT_EQ(f.setting("FNAME"), c.typed);
      EXPECT_EQ(f.st().TT, name);
    }
  }
}

// A record that holds such a name already is refused when the form is
// accepted without the field being visited.
TEST(SetUpScreen, ABadBaseNameInTheRecordIsRefusedToo) {
  SetUpPass f;
  f.make_data_files();
  f.set_setting("FNAME", "a/b");
  f.con.script({key::PgDn, key::Enter});
  EXPECT_EQ(f.colour(), "script");
  int refused = f.message(17, "You Have Chosen An Invalid File Name {a/b} ! ");
  ASSERT_GE(refused, 0);
  EXPECT_EQ(f.at_wait(refused + 1, 6, 24, 15), "}Default SetUp{");  // the next pass
  EXPECT_EQ(f.st().TT, "");
}

TEST(SetUpScreen, FirstRunNeverLeavesWithoutFiles) {
  struct Case {
    const char* name;
    std::string typed;
    int last;
  };
  const Case cases[] = {
      {"Esc", "", key::Esc},
      {"blank drive", " ", key::PgDn},
      {"Z typed", "Z", key::PgDn},
  };
  for (const auto& c : cases) {
    SetUpPass f;
    f.con.text(c.typed);
    f.con.script({c.last, key::Enter});
    EXPECT_EQ(f.colour(), "script") << c.name;
    int told = f.message(15, "You Can Not Specify 'Z' As The Default Data Drive!");
    ASSERT_GE(told, 0) << c.name;
    EXPECT_EQ(f.at_wait(told + 1, 7, 48, 1), "Z") << c.name;  // the next pass, still without files
    EXPECT_EQ(f.setting("DAT"), "Z");
    EXPECT_TRUE(fs::is_empty(f.dir / "drives/C"));
  }
}

// A first SetUp cut short after the data drive was typed (the terminal
// closed) leaves the settings as they were: the next start runs SetUp
// again. The values typed reach the record once the files are made.
TEST(SetUpScreen, AFirstSetUpCutShortLeavesTheSettingsAsTheyWere) {
  SetUpPass cut;
  const std::string before = testing_support::read_file(cut.dir / "COLOUR.SET");
  cut.con.text("C");            // the data drive; the cursor moves on to File Name
  cut.con.script({key::Down});  // and on to Read Drive, where the terminal closes
  EXPECT_EQ(cut.colour(), "script");
  EXPECT_EQ(testing_support::read_file(cut.dir / "COLOUR.SET"), before);
  EXPECT_EQ(cut.setting("DAT"), "Z");

  SetUpPass next;
  next.dir = cut.dir;
  next.drives = std::make_unique<platform::Drives>(cut.dir);
  next.st().drives = next.drives.get();
  next.con.script({key::Enter});  // the splash
  EXPECT_EQ(next.run(), -1);
  EXPECT_EQ(next.row(6, 24, 15), "}Default SetUp{") << "SetUp again, not a search for files never made";

  SetUpPass done;
  done.con.text("C");
  done.con.script({key::Down, key::Down});
  done.con.text("N");  // Auto Number?
  done.con.script({key::PgDn});
  EXPECT_EQ(done.colour(), "returned");
  EXPECT_EQ(done.setting("DAT"), "C");
  EXPECT_EQ(done.setting("AUTO"), "N");
  EXPECT_TRUE(fs::exists(done.dir / "drives/C/VOSKS.dat"));
}

// New empty files on a drive whose tables hold records: each table is
// replaced only when the user says so to a question that names it and
// its records, and the old one stays as NAME.BAK.
TEST(SetUpScreen, ZThenADriveReplacesTheDataFilesOnlyWhenAsked) {
  struct Case {
    const char* what;
    char disks_answer, lines_answer;
    uint32_t disks_after, lines_after;
  };
  const Case cases[] = {
      {"both replaced", 'Y', 'y', 0, 0},
      {"both kept (N)", 'N', 'N', 2, 2},
      {"the disk table kept (Esc), the lines replaced", key::Esc, 'Y', 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpPass f;
    f.make_data_files(2);
    const std::string old_disks = testing_support::read_file(f.dir / "drives/C/VOSKS.dat");
    // Entries beside the old lines: they go, or stay, with them.
    const fs::path entries = f.dir / "drives/C/FOSKS.ent.dat";
    core::make_entry_table(entries, f.dir / "drives/C/FOSKS.ent.NTX");
    {
      xbase::DbfTable table(entries);
      table.append(core::entry_records(table, core::EntryLayout(table), {1, core::EntryKind::Top, "", 0, 0, "/"})[0].data());
    }
    const std::string old_entries = testing_support::read_file(entries);
    f.con.text("Z");
    f.con.script({key::PgDn});
    f.con.text("C");
    f.con.script({key::PgDn, c.disks_answer, c.lines_answer});
    EXPECT_EQ(f.colour(), "returned");
    EXPECT_GE(f.wait_showing(7, 48, "Z"), 1);  // the second pass starts in the no-files state
    int asked = f.message(7, "Replace C:VOSKS.dat, Which Holds 2 Records, With An Empty Table? N");
    ASSERT_GE(asked, 0);
    EXPECT_EQ(f.at_wait(asked, 12, 19, 42), "{Y or N: The Old One Is Kept As VOSKS.BAK}");
    EXPECT_GE(f.message(7, "Replace C:FOSKS.dat, Which Holds 2 Records, With An Empty Table? N"), asked + 1);
    EXPECT_EQ(f.records(f.dir / "drives/C/VOSKS.dat"), c.disks_after);
    EXPECT_EQ(f.records(f.dir / "drives/C/FOSKS.dat"), c.lines_after);
    EXPECT_EQ(fs::exists(f.dir / "drives/C/VOSKS.BAK"), c.disks_after == 0);
    EXPECT_EQ(fs::exists(f.dir / "drives/C/FOSKS.BAK"), c.lines_after == 0);
    if (c.disks_after == 0) {
      EXPECT_EQ(testing_support::read_file(f.dir / "drives/C/VOSKS.BAK"), old_disks);
    }
    EXPECT_EQ(f.records(entries), c.lines_after == 0 ? 0u : 1u);
    EXPECT_EQ(testing_support::read_file(f.dir / "drives/C/FOSKS.ent.BAK"), c.lines_after == 0 ? old_entries : "");
    EXPECT_EQ(f.st().DD, "C");
    // Nothing half written is left beside the tables (and their lock, and
    // what is remembered of the indexes found sound).
    for (const auto& e : fs::directory_iterator(f.dir / "drives/C")) {
      const fs::path ext = e.path().extension();
      EXPECT_TRUE(ext == ".dat" || ext == ".NTX" || ext == ".BAK" || ext == ".checked" ||
                  e.path().filename() == ".VOSKS.lock")
          << e.path();
    }
  }
}

// Empty tables (or none) are made without a question.
TEST(SetUpScreen, EmptyTablesAreReplacedWithoutAQuestion) {
  SetUpPass f;
  f.make_data_files(0);
  fs::remove(f.dir / "drives/C/FOSKS.dat");
  f.con.text("Z");
  f.con.script({key::PgDn});
  f.con.text("C");
  f.con.script({key::PgDn});
  EXPECT_EQ(f.colour(), "returned");
  EXPECT_EQ(f.records(f.dir / "drives/C/VOSKS.dat"), 0u);
  EXPECT_EQ(f.records(f.dir / "drives/C/FOSKS.dat"), 0u);
  EXPECT_FALSE(fs::exists(f.dir / "drives/C/VOSKS.BAK"));
}

TEST(SetUpScreen, ChangingOnlyTheDriveCreatesNothing) {
  SetUpPass f;
  f.make_data_files();
  f.con.text("D");
  f.con.script({key::PgDn});
  EXPECT_EQ(f.colour(), "returned");
  EXPECT_EQ(f.st().DD, "D");
  EXPECT_EQ(f.setting("DAT"), "D");
  EXPECT_TRUE(fs::is_empty(f.dir / "drives/D"));
}

TEST(SetUpScreen, AcceptedSettingsApplyAtOnce) {
  SetUpPass f;
  f.make_data_files();
  f.type_at(3, "N");  // Auto Number?
  f.con.text("n");    // Save Data?
  f.type_at(kForm - 5, "g");
  f.con.script({key::PgDn});
  EXPECT_EQ(f.colour(), "returned");
  EXPECT_EQ(f.st().AUDO, 0);
  EXPECT_EQ(f.st().SAV, "n");
  EXPECT_EQ(f.st().FRM, "g");
  EXPECT_EQ(core::date_text(f.st(), 2026, 3, 7), "07.03.26");
}

TEST(SetUpScreen, PgUpTriesColoursAndEscKeepsThem) {
  SetUpPass f;
  f.make_data_files();
  f.type_at(kSya, "R ");
  f.con.script({key::PgUp, key::Esc});
  EXPECT_EQ(f.colour(), "returned");
  // The second pass is drawn in the tried colours.
  int second = f.wait_showing(6, 24, "}Default SetUp{");
  ASSERT_GE(second, 0);
  platform::Screen s;
  s.restore(f.con.seen.back());
  EXPECT_EQ(s.at(6, 24).attr, platform::make_attr(4, 1));
  EXPECT_EQ(f.st().S, "R ");
  EXPECT_EQ(f.st().colours.standard, platform::make_attr(4, 1));
  EXPECT_EQ(f.setting("SYA"), "R ");
}

TEST(SetUpScreen, UnknownColourCodeIsRefused) {
  for (int last : {key::PgUp, key::PgDn}) {
    SetUpPass f;
    f.make_data_files();
    f.st().colours.standard = platform::make_attr(15, 1);
    f.type_at(kSya, "Q ");
    f.con.script({last, key::Enter, key::Esc});
    EXPECT_EQ(f.colour(), "returned");
    EXPECT_GE(f.message(27, "Unknown Colour Code {Q} ! "), 0) << last;
    EXPECT_EQ(f.st().colours.standard, platform::make_attr(15, 1));
  }
}

TEST(SetUpScreen, UpgradeImportsTheOldSettings) {
  SetUpPass f;
  fs::copy_file(f.dir / "COLOUR.SET", f.dir / "COLOUR.OLD");
  {
    xbase::DbfTable old(f.dir / "COLOUR.OLD");
    std::string rec(old.record(1), old.record_length());
    xbase::store_value(rec.data(), *old.field("FNAME"), xbase::Value::text("OLDCAT"));
    xbase::store_value(rec.data(), *old.field("TIP1"), xbase::Value::text("from before"));
    xbase::store_value(rec.data(), *old.field("USET"), xbase::Value::number(99));
    old.write_record(1, rec.data());
  }
  f.type_at(kFname, "UPGRADE ");
  f.con.script({key::PgDn});
  EXPECT_EQ(f.colour(), "returned");
  EXPECT_EQ(f.setting("FNAME"), "OLDCAT  ");
  EXPECT_EQ(f.setting("TIP1").substr(0, 11), "from before");
  EXPECT_EQ(f.setting("USET"), "     99");
  EXPECT_EQ(f.records(f.dir / "COLOUR.SET"), 1u);
  EXPECT_FALSE(fs::exists(f.dir / "COLOUR.OLD"));
  EXPECT_EQ(f.st().DD, "Z");  // the globals wait for the next start
  EXPECT_EQ(f.st().TT, "");
}

TEST(SetUpScreen, OpenFailuresWhileSettingUp) {
  struct Case {
    const char* name;
    std::function<void(SetUpPass&)> prepare;
    const char* line;  // on row 0, or the program-files message
  };
  const Case cases[] = {
      {"COLOUR.OLD missing", [](SetUpPass& f) { f.type_at(kFname, "UPGRADE "); },
       "Can't Find Drive/File(COLOUR.OLD)!"},
      {"unmapped drive", [](SetUpPass& f) { f.con.text("Q"); }, "Can't Find Drive/File(Q:VOSKS.DAT)!"},
      {"NEWUSER.DAT missing",
       [](SetUpPass& f) {
         fs::remove(f.dir / "NEWUSER.DAT");
         f.con.text("C");
       },
       "Program Files Missing: NEWUSER.DAT Must Be On Drive With Program!"},
  };
  for (const auto& c : cases) {
    SetUpPass f;
    c.prepare(f);
    f.con.script({key::PgDn, 'a', key::Enter});
    EXPECT_EQ(f.colour(), "ended") << c.name;
    std::string line = c.line;
    bool row0 = line.starts_with("Can't");
    EXPECT_GE(row0 ? f.wait_showing(0, 0, line) : f.message(7, line), 0) << c.name;
    EXPECT_EQ(f.records(f.dir / "COLOUR.SET"), 1u) << c.name;
    EXPECT_TRUE(fs::is_empty(f.dir / "drives/C")) << c.name;
  }
}

}  // namespace
