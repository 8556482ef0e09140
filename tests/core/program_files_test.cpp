/*
 * Writes the program's shipped tables to a temporary directory and has Python's dbfread list their
 * fields, record counts and values, which are then looked for in its output. It needs
 * /usr/bin/python3 with dbfread installed, or the test fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/catalog_schema.h"
#include "core/program_files.h"
#include "support/test_support.h"

namespace {

using testing_support::run_command;
using testing_support::TempDir;

// The shipped files are read back by a reader we did not write: every file
// opens with its layout, and the one-record tables hold the factory values.
TEST(ProgramFiles, ShippedTablesReadBackByPeer) {
  TempDir dir;
  core::write_program_files(dir.path());
  // Prints one line per file with its name, its fields as NAME:type and length, and the record
  // count, then one line per record. Strict decoding makes a byte that is not valid text end the
  // script with an error.
  std::string script =
      "import dbfread, sys\n"
      "for name in sys.argv[2:]:\n"
      "    t = dbfread.DBF(sys.argv[1] + '/' + name, load=True, char_decode_errors='strict')\n"
      "    print(name, ','.join('%s:%s%d' % (f.name, f.type, f.length) for f in t.fields), len(t.records))\n"
      "    for r in t.records:\n"
      "        print(' '.join('%s=%r' % (k, v) for k, v in r.items()))\n";
  testing_support::write_file(dir / "peer.py", script);
  std::string names;
  for (const auto& f : core::program_files()) names += " " + f.name;
  int status = 0;
  // Error output is joined to the normal output, so a Python traceback shows up in the message of
  // the failed assertion.
  std::string out = run_command("/usr/bin/python3 " + (dir / "peer.py").string() + " " +
                                    dir.path().string() + names + " 2>&1",
                                &status);
  ASSERT_EQ(status, 0) << out;
  // Each file's fields as the peer lists them, and its record count.
  for (const char* expected :
       {"COLOUR.SET DAT:C1,FNAME:C8,RED:C1,AUTO:C1,SAV:C1,ZWAP1:C1,ZWAPP:N3,SYA:C2,SYAB:C2,ENH:C2,BAK:C2,BOR:C2,"
        "FORM:C1,OPT:C2,FILL:N7,USET:N7,TIP1:C40,TIP2:C40,TIP3:C40,TIP4:C40,TIP5:C40,TIP6:C40 1",
        "PRINT.SET ELITE:C3,PICA:C3,DW:C3,DH:C3,CONDEN:C3,SU:C3,LF:C3 1",
        "NEWUSER.DAT TNUM:C4,TITLE:C21,CODE:C3,RMK:C65,RMK2:C65,COUNT:N7,FREE:C70,FREEZ:N15,FLAG:C1 0",
        "FEWUSER.DAT L1:C72,COUNT:N7 0", "RED.STS L1:C80,DIT:C1,TNUM:C4,COUNT:N7 0", "FILELIST.DAT FILE:C72,TNU:C4 0",
        "TYPE.DAT L1:C72,COUNT:N7,SORTER:C13 0"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  // Values appear as Python's repr prints them: text in quotes without its padding, numbers bare,
  // and the control byte 0x0F as the four characters \x0f, hence the doubled backslash.
  for (const char* expected : {"DAT='Z'", "FNAME='VOSKS'", "RED='A'", "AUTO='Y'", "SAV='Y'",
                               "FORM='A'", "OPT='GN'", "FILL=0", "USET=0", "ELITE='M'", "CONDEN='\\x0f'"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

}  // namespace
