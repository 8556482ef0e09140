/*
 * Writes the program's table files into a temporary directory and has a Python script using
 * dbfread print them. The output is then searched for each file's field layout and record count,
 * taken from the program's own schemas, and for a list of factory values.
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
  std::string script =
      "import dbfread, sys\n"
      "for name in sys.argv[2:]:\n"
      "    t = dbfread.DBF(sys.argv[1] + '/' + name, load=True, char_decode_errors='strict')\n"
      "    print(name, ','.join('%s:%s%d' % (f.name, f.type, f.length) for f in t.fields), len(t.records))\n"
      "    for r in t.records:\n"
      "        print(' '.join('%s=%r' % (k, v) for k, v in r.items()))\n";
  testing_support::write_file(dir / "peer.py", script);
  std::string names;
  // Each name brings its own leading blank, so the list can be appended to the command as separate
  // arguments.
  for (const auto& f : core::program_files()) names += " " + f.name;
  int status = 0;
  std::string out = run_command("/usr/bin/python3 " + (dir / "peer.py").string() + " " +
                                    dir.path().string() + names + " 2>&1",
                                &status);
  // Error output is merged into the text, so a failed import or a character that does not decode
  // shows its reason here.
  ASSERT_EQ(status, 0) << out;
  for (const auto& f : core::program_files()) {
    std::string layout;
    for (const auto& d : *f.schema)
      layout += (layout.empty() ? "" : ",") + d.name + ":" + static_cast<char>(d.type) + std::to_string(d.length);
    // Builds the script's heading line for a file, such as "NAME X:C8,Y:N2 1" for two fields and
    // one record.
    EXPECT_NE(out.find(f.name + " " + layout + " " + (f.record ? "1" : "0")), std::string::npos)
        << f.name << "\n" << out;
  }
  // Values are in Python's printed form: text in quotes, numbers bare, and the control character
  // 0x0F spelled out as a backslash and x0f.
  for (const char* expected : {"DAT='Z'", "FNAME='VOSKS'", "RED='A'", "AUTO='Y'", "SAV='Y'",
                               "FORM='A'", "OPT='GN'", "FILL=0", "USET=0", "ELITE='M'", "CONDEN='\\x0f'"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

}  // namespace
