// Files the program can make again are made again: a catalogue index that
// is missing or cannot serve its table is built anew from the table, a torn
// work table is put back from the shipped copy, each with a note, and the
// program goes on. Damaged files from a full disk and bad copies among them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/keys.h"
#include "startup_fixture.h"
#include "support/ntx_walk.h"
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

// The work tables every start empties hold nothing that is kept: one torn
// by a full disk, or missing, is put back from the shipped copy.
TEST(CatalogRepair, ATornWorkTableIsPutBackFromTheShippedCopy) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* note;
    const char* detail;
  };
  const Case cases[] = {
      {"RED.STS",
       [](const fs::path& p) { fs::copy_file(damaged("core", "torn_RED.STS"), p, fs::copy_options::overwrite_existing); },
       "Work Table RED.STS Was Damaged: Made Anew", "{Table is cut short inside a record}"},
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

}  // namespace
