// A program directory with a small catalogue, and the built vellix run on
// it as a script runs it: its standard output, standard error and exit
// status.
//
// The catalogue (VOSKS on drive C), in record order:
//   disk "1"  Games, "best" of 93  GAM  COUNT 1  three lines (a folder among them)
//   disk "2"  Café Ñandú           TXT  COUNT 2  no lines; box characters in its remark
//   disk "3"  Erased               OLD  COUNT 3  deleted, and its one line too
//   disk "12" Many                 MNY  COUNT 4  five lines
// The lines of disk 12 stand after the deleted one, those of disk 1 first.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace query_test {

namespace fs = std::filesystem;

struct Outcome {
  std::string out, err;
  int status = -1;
};

struct QueryFixture {
  QueryFixture();
  // With a disk read with its folders as well, and the entry table:
  //   disk "20" Tree  PIC  COUNT 5  README.TXT, the folder PHOTOS, the
  //   folder line \PHOTOS\, MYHOLI~1.JPG ("My holiday, 2019.jpg", 5 GB),
  //   CAFE~1.TXT ("Café ☕.txt")
  struct WithTree {};
  explicit QueryFixture(WithTree);

  testing_support::TempDir tmp;
  fs::path home = tmp / "home";
  fs::path data = home / "drives" / "C";
  fs::path disks = data / "VOSKS.dat", lines = data / "FOSKS.dat";

  // vellix with these arguments (each quoted for the shell), VELLIX_HOME
  // the fixture's program directory.
  Outcome vellix(const std::string& args) const;
};

// Runs of vellix and what each must give: its whole standard output and
// exit status, and nothing on standard error.
struct Case {
  const char* args;
  std::string out;
  int status;
};
void expect_runs(const QueryFixture& fx, const std::vector<Case>& cases);

// A stored file line: name, size, date and description in their columns.
std::string file_line(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& description);
std::string folder_line(const std::string& name, const std::string& date);

}  // namespace query_test
