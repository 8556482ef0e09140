// The fault reports, the program-files stop and the Retry / Abort /
// Create-Change dialog, from start-up on a temporary program directory.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include "base/files.h"
#include "core/catalog_tables.h"
#include "core/fault_handlers.h"
#include "core/screen_text.h"
#include "platform/keys.h"
#include "startup_fixture.h"
#include "xbase/errors.h"

namespace {

using core_test::ProgramDirFixture;
namespace fs = std::filesystem;
namespace key = platform::key;

TEST(FaultHandlers, ProgramFilesAreToldByName) {
  struct Case {
    const char* name;
    bool program;
  };
  // Case does not matter. RED. counts anywhere in the name, but needs its dot, so REDS.DAT does
  // not count; FILELIST.DAT must open the name, so a drive letter before it rules it out.
  const Case cases[] = {
      {"COLOUR.SET", true},   {"colour.set", true},   {"PRINT.SET", true},   {"NEWUSER.DAT", true},
      {"RED.STS", true},      {"FILELIST.DAT", true}, {"filelist.dat", true},
      {"C:TIRED.dat", true},  // a base name holding RED. counts too
      {"C:FIRED.dat", true},  {"C:VOSKS.dat", false}, {"C:FOSKS.NTX", false}, {"FEWUSER.DAT", false},
      {"COLOUR.OLD", false},  {"C:FILELIST.DAT", false},  // only at the start of the name
      {"REDS.DAT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(core::is_program_file(c.name), c.program) << c.name;
}

TEST(FaultHandlers, ReportsShowOneLineWaitAndEnd) {
  struct Case {
    std::function<void()> fault;
    const char* line;
    bool cleared;  // the screen afterwards
  };
  // The message goes to capitals. An expression or variable is capitalised too, but a file name
  // keeps its spelling. The error number of a failed open or write becomes words in brackets
  // before the file, ENOSPC as (DISK FULL). A line break becomes a blank, and a thrown value that
  // is no std::exception is an internal error. Of these cases, only the undefined name leaves the
  // screen uncleared.
  const Case cases[] = {
      {[] { throw xbase::Error(xbase::ErrorKind::Expression, "Type mismatch in", "upper(count)"); },
       "TYPE MISMATCH IN UPPER(COUNT)", true},
      {[] { throw xbase::Error(xbase::ErrorKind::UndefinedName, "Variable does not exist:", "selectx"); },
       "VARIABLE DOES NOT EXIST: SELECTX", false},
      {[] { throw xbase::Error(xbase::ErrorKind::Database, "Table is cut short inside a record:", "C:VOSKS.dat"); },
       "TABLE IS CUT SHORT INSIDE A RECORD: C:VOSKS.dat", true},  // the file as it is spelled
      {[] { throw xbase::OpenError("Cannot replace file", "C:FOSKS.dat", ENOSPC); },
       "CANNOT REPLACE FILE (DISK FULL) C:FOSKS.dat", true},
      {[] { throw xbase::OpenError("Cannot create file", "C:VOSKS.NTX", EROFS); },
       "CANNOT CREATE FILE (READ-ONLY) C:VOSKS.NTX", true},
      {[] { throw base::FileError("Cannot write", "/d/C/VOSKS.dat", EACCES); },
       "CANNOT WRITE (PERMISSION DENIED) /d/C/VOSKS.dat", true},
      {[] { throw std::runtime_error("out of range\nin the middle"); }, "OUT OF RANGE IN THE MIDDLE", true},
      {[] { throw 42; }, "INTERNAL ERROR", true},
  };
  for (const auto& c : cases) {
    ProgramDirFixture f;
    f.out.set_console(false);
    f.out.set_printer(true);  // a fault while printing is still seen
    f.con.screen().put(5, 5, "underneath", f.st().colours.standard);
    f.con.script({key::Enter});
    int status = -1;
    try {
      try {
        c.fault();
      } catch (...) {
        // Called inside the handler, as it is passed no exception and has to take the one being
        // handled. It ends by throwing ProgramEnd, which the outer try catches.
        core::report_fault(f.st());
      }
    } catch (const core::ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, 1) << c.line;
    EXPECT_EQ(f.at_wait(0, 0, 0, 80), c.line + std::string(80 - std::string(c.line).size(), ' '));
    EXPECT_EQ(f.at_wait(0, 24, 0, 28), "Press any key to continue...");
    EXPECT_TRUE(f.out.console());
    EXPECT_FALSE(f.out.printer());
    EXPECT_EQ(f.row(5, 5, 10) == "underneath", !c.cleared) << c.line;
  }
}

// A replacement written beside its file and refused (a full drive C):
// the fault names the file the user knows, not the hidden one.
TEST(FaultHandlers, AFileIsNamedAsTheUserKnowsIt) {
  ProgramDirFixture f;
  f.con.script({key::Enter});
  // beside gives the hidden name in the same folder; the report turns it back to FILELIST.DAT, and
  // the folder drives/C to C:.
  const fs::path hidden = base::beside(f.dir / "drives/C/FILELIST.DAT");
  try {
    try {
      throw xbase::OpenError("Cannot create file", hidden.string(), ENOSPC);
    } catch (...) {
      core::report_fault(f.st());
    }
  } catch (const core::ProgramEnd&) {
  }
  EXPECT_EQ(f.at_wait(0, 0, 0, 80), "CANNOT CREATE FILE (DISK FULL) C:FILELIST.DAT" + std::string(35, ' '));
}

// A damaged table on a Linux path: the path as it is, in full, the rest of
// the line on row 1.
TEST(FaultHandlers, ALongFileNameRunsOnOverTheNextRow) {
  const std::string path = "/home/user/.local/share/vellix/drives/C/Catalogues/Vosks.dat";
  ProgramDirFixture f;
  f.con.screen().put(1, 0, std::string(80, '#'), f.st().colours.standard);
  f.con.screen().put(2, 0, "kept", f.st().colours.standard);
  f.con.script({key::Enter});
  try {
    try {
      throw xbase::Error(xbase::ErrorKind::Database, "Index does not belong to its table:", path);
    } catch (...) {
      core::report_fault(f.st());
    }
  } catch (const core::ProgramEnd&) {
  }
  // The message and its blank take 36 columns, so 44 of the path's 60 characters fit on row 0 and
  // 16 go to row 1, whose rest is blanked. Row 2 must not be touched.
  EXPECT_EQ(f.at_wait(0, 0, 0, 80),
            "INDEX DOES NOT BELONG TO ITS TABLE: /home/user/.local/share/vellix/drives/C/Cata");
  EXPECT_EQ(f.at_wait(0, 1, 0, 80), "logues/Vosks.dat" + std::string(64, ' '));
  EXPECT_EQ(f.at_wait(0, 2, 0, 4), "kept");
}

TEST(FaultHandlers, TheProgramsOwnEndPassesThrough) {
  ProgramDirFixture f;
  // An ordinary end can reach the same catch-all handler as a fault, so it must go on unchanged,
  // with no message and no key wait.
  EXPECT_THROW(
      {
        try {
          throw core::ProgramEnd{0};
        } catch (...) {
          core::report_fault(f.st());
        }
      },
      core::ProgramEnd);
  EXPECT_TRUE(f.con.seen.empty());
}

TEST(FaultHandlers, MissingProgramFileStopsStartUp) {
  // The message is centred: its column depends on the length of the name.
  const std::pair<const char*, int> files[] = {{"COLOUR.SET", 8}, {"FILELIST.DAT", 7}, {"RED.STS", 9}};
  // The fixed words take 54 columns. COLOUR.SET makes 64, leaving 16, so column 8; RED.STS makes
  // 61, and half of the 19 left is rounded down to 9.
  for (const auto& [name, col] : files) {
    ProgramDirFixture f;
    fs::remove(f.dir / name);
    f.con.script({key::Enter, key::Enter});
    EXPECT_EQ(f.run(), 1) << name;
    std::string line = "Program Files Missing: " + std::string(name) + " Must Be On Drive With Program!";
    int shown = f.wait_showing(11, col, line);
    ASSERT_GE(shown, 0) << name;
    EXPECT_EQ(f.at_wait(shown, 14, 18, 43), "{Correct or Contact Quorvane For New Copy!}");
    EXPECT_EQ(f.at_wait(shown, 24, 0, 28), "Press any key to continue...");
    EXPECT_EQ(f.row(11), std::string(80, ' '));  // cleared at the end
  }
}

TEST(FaultHandlers, WrongDataDriveAsksRetryAbortCreate) {
  ProgramDirFixture f;
  f.set_setting("DAT", "Q");  // no such drive
  // Enter answers the splash. x and 1 are taken at waits asked and asked + 1, so the question
  // still showing at asked + 2 is the one that a ends.
  f.con.script({key::Enter, 'x', '1', 'a'});
  EXPECT_EQ(f.run(), 1);
  const std::string ask = "Can't Find Drive/File(Q:FOSKS.DAT)! {R}etry,{A}bort,{C}reate/Change? (R/A/C)";
  int asked = f.wait_showing(0, 0, ask);
  ASSERT_GE(asked, 0);
  // Other keys leave the question standing.
  EXPECT_EQ(f.at_wait(asked + 2, 0, 0, ask.size()), ask);
  EXPECT_EQ(f.row(0), std::string(80, ' '));
}

TEST(FaultHandlers, RetryContinuesWhereTheOpenFailed) {
  ProgramDirFixture f;
  f.make_data_files(1);
  fs::rename(f.dir / "drives/C", f.dir / "away");  // the medium is out
  f.con.script({key::Enter, 'r', 'x'});
  // The hook runs at its place in the script, after r has failed and x has been ignored, so the
  // drive is back before R tries again.
  f.con.mouse_step([&](platform::MouseDriver&) { fs::rename(f.dir / "away", f.dir / "drives/C"); });
  f.con.script({'R'});
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(f.wait_showing(0, 0, "Can't Find Drive/File(C:FOSKS.DAT)!"), 1);
  EXPECT_EQ(f.at_wait(2, 0, 0, 35), "Can't Find Drive/File(C:FOSKS.DAT)!");  // a retry that fails asks again
  EXPECT_EQ(f.row(1, 4, 8), "}Vellix{");
  EXPECT_EQ(f.row(0), std::string(80, ' '));  // the question's row is cleared on the way back
  // The failed open was for the file lines, so an open disk table shows that the start went on to
  // the rest after the retry.
  EXPECT_TRUE(f.st().ws.area(core::Area::Disks).is_open());
  EXPECT_EQ(core::current_area(f.st()), core::Area::Disks);
}

TEST(FaultHandlers, OpenRetryingRunsTheAttemptAgain) {
  ProgramDirFixture f;
  f.con.script({'R', 'r'});
  int tries = 0;
  int got = core::open_retrying(f.st(), "C:VOSKS.dat", [&] {
    // Tries 1 and 2 fail as opens and use up R and r; try 3 returns 7, which open_retrying hands
    // back.
    if (++tries < 3) throw xbase::OpenError("Cannot open", "/x/VOSKS.dat", ENOENT);
    return 7;
  });
  EXPECT_EQ(got, 7);
  EXPECT_EQ(tries, 3);
  // Other faults are not open failures: they go on up.
  EXPECT_THROW(core::open_retrying(f.st(), "C:VOSKS.dat", []() -> int { throw std::runtime_error("x"); }),
               std::runtime_error);
}

TEST(FaultHandlers, CreateChangeRunsSetUpThenEnds) {
  struct Case {
    const char* name;
    std::string keys;  // typed on the SetUp screen, PgDn after each pass
    bool created;      // new empty files on drive C
  };
  // C alone corrects the drive and makes no files. Z makes the new files and the set-up comes
  // round again, so that C can then be entered as the drive to keep.
  const Case cases[] = {
      {"correct the drive", "C", false},
      {"Z, then the drive", "Z|C", true},
  };
  for (const auto& c : cases) {
    ProgramDirFixture f;
    f.set_setting("DAT", "Q");
    // Enter for the splash, c for the question, Enter for the reminder; the SetUp keys follow.
    f.con.script({key::Enter, 'c', key::Enter});
    size_t start = 0;
    // Types each piece between bars and ends it with PgDn. For Z|C the first bar is at 1, so Z is
    // typed and start becomes 2; the second piece runs to the end at 3, start becomes 4 and the
    // loop stops.
    for (size_t bar; start <= c.keys.size(); start = bar + 1) {
      bar = c.keys.find('|', start);
      if (bar == std::string::npos) bar = c.keys.size();
      f.con.text(c.keys.substr(start, bar - start));
      f.con.script({key::PgDn});
    }
    f.con.script({key::Enter});
    // Status 0, where Abort at the same question gives 1.
    EXPECT_EQ(f.run(), 0) << c.name;
    const std::string remind = "Remember To Check Default Data Drive For Accuracy: Q:";
    int reminded = f.wait_showing(11, 13, remind);
    ASSERT_GE(reminded, 0) << c.name;
    EXPECT_EQ(f.at_wait(reminded, 12, 17, 46), "{Enter 'Z' For Data Drive To Create New Files}");
    EXPECT_EQ(f.at_wait(reminded + 1, 6, 24, 15), "}Default SetUp{");
    int corrected = f.wait_showing(11, 21, "Error Corrected, Program Will Now Exit");
    ASSERT_GE(corrected, 0) << c.name;
    EXPECT_EQ(f.at_wait(corrected, 12, 29, 21), "{Restart To Continue}");
    // Z is a request and not a drive to keep: the setting ends as C in both cases.
    EXPECT_EQ(f.setting("DAT"), "C");
    EXPECT_EQ(fs::exists(f.dir / "drives/C/VOSKS.dat"), c.created) << c.name;
    EXPECT_EQ(fs::exists(f.dir / "drives/C/FOSKS.NTX"), c.created) << c.name;
  }
}

}  // namespace
