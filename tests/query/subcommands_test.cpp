// The subcommands' output on the fixture catalogue (query_fixture.h), in
// each form, as a script gets it from the built vellix: whole outputs,
// the exit status as grep gives it, and one line on standard error for an
// error, naming the file.
#include <gtest/gtest.h>

#include <string>

#include "query_fixture.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"

namespace query_test {
namespace {

// files counts a disk's lines, so the folder SAVES makes it 3 for disk 1 though that disk's
// summary says 2 files. The deleted disk 3 is left out. Titles are padded by character, not by
// UTF-8 byte: Café Ñandú takes 10 characters and 13 blanks, Many 4 and 19, so the codes line up.
TEST(Subcommands, ListInEveryForm) {
  QueryFixture fx;
  expect_runs(fx, {
      {"list",
       "     1  Games, \"best\" of 93    GAM         1        3          1407488\n"
       "     2  Caf\u00e9 \u00d1and\u00fa             TXT         2        0                0\n"
       "    12  Many                   MNY         4        5           362496\n",
       0},
      {"list --csv",
       "number,title,code,count,files,free\r\n"
       "1,\"Games, \"\"best\"\" of 93\",GAM,1,3,1407488\r\n"
       "2,Caf\u00e9 \u00d1and\u00fa,TXT,2,0,0\r\n"
       "12,Many,MNY,4,5,362496\r\n",
       0},
      {"list --json",
       "{\"number\":\"1\",\"title\":\"Games, \\\"best\\\" of 93\",\"code\":\"GAM\",\"count\":1,\"files\":3,"
       "\"free\":1407488}\n"
       "{\"number\":\"2\",\"title\":\"Caf\u00e9 \u00d1and\u00fa\",\"code\":\"TXT\",\"count\":2,\"files\":0,\"free\":0}\n"
       "{\"number\":\"12\",\"title\":\"Many\",\"code\":\"MNY\",\"count\":4,\"files\":5,\"free\":362496}\n",
       0},
  });
}

// Disk 2 has no lines, which each form shows in its own way: the text ends after Free without a
// table, the CSV gives one row with the four line fields empty, the JSON an empty lines array.
// Leading blanks of a value are kept, as in disk 2's second remark, and an empty value leaves its
// label without trailing blanks. When no disk has the number the status is 1, and CSV alone writes
// something, its header.
TEST(Subcommands, ShowInEveryForm) {
  QueryFixture fx;
  expect_runs(fx, {
      {"show 12",
       "Number         12\n"
       "Title          Many\n"
       "Code           MNY\n"
       "Remark\n"
       "Second remark\n"
       "Count          4\n"
       "Space          5 BYTES IN 5 FILES WITH 362,496 BYTES FREE\n"
       "Free           362496\n"
       "\n"
       "Name               Size      Date  Description\n"
       "A.TXT                 1   1-01-90  Caf\u00e9 notes\n"
       "B.ZIP                22   2-02-91\n"
       "C.TXT               333   3-03-92   starts with a blank\n"
       "D.DOC             4,444   4-04-93  Read me first\n"
       "E.TXT            55,555  12-31-99  Last\n",
       0},
      {"show 2",
       "Number         2\n"
       "Title          Caf\u00e9 \u00d1and\u00fa\n"
       "Code           TXT\n"
       "Remark         Box \u2554\u2550\u2557\n"
       "Second remark    indented\n"
       "Count          2\n"
       "Space\n"
       "Free           0\n",
       0},
      {"show 1 --csv",
       "number,title,code,remark,remark2,count,summary,free,name,size,date,description\r\n"
       "1,\"Games, \"\"best\"\" of 93\",GAM,Old favourites,,1,\"46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE\","
       "1407488,PKZIP.EXE,\"42,166\",12-31-93,\"Packs files, \"\"fast\"\"\"\r\n"
       "1,\"Games, \"\"best\"\" of 93\",GAM,Old favourites,,1,\"46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE\","
       "1407488,FILES.ZIP,\"1,024\",1-05-94,An archive\r\n"
       "1,\"Games, \"\"best\"\" of 93\",GAM,Old favourites,,1,\"46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE\","
       "1407488,SAVES,<DIR>,2-02-95,\r\n",
       0},
      {"show 2 --csv",
       "number,title,code,remark,remark2,count,summary,free,name,size,date,description\r\n"
       "2,Caf\u00e9 \u00d1and\u00fa,TXT,Box \u2554\u2550\u2557,  indented,2,,0,,,,\r\n",
       0},
      {"show 2 --json",
       "{\"number\":\"2\",\"title\":\"Caf\u00e9 \u00d1and\u00fa\",\"code\":\"TXT\",\"remark\":\"Box \u2554\u2550\u2557\","
       "\"remark2\":\"  indented\",\"count\":2,\"summary\":\"\",\"free\":0,\"lines\":[]}\n",
       0},
      {"show 1 --json",
       "{\"number\":\"1\",\"title\":\"Games, \\\"best\\\" of 93\",\"code\":\"GAM\",\"remark\":\"Old favourites\","
       "\"remark2\":\"\",\"count\":1,\"summary\":\"46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE\","
       "\"free\":1407488,\"lines\":["
       "{\"name\":\"PKZIP.EXE\",\"size\":\"42,166\",\"date\":\"12-31-93\",\"description\":\"Packs files, "
       "\\\"fast\\\"\"},"
       "{\"name\":\"FILES.ZIP\",\"size\":\"1,024\",\"date\":\"1-05-94\",\"description\":\"An archive\"},"
       "{\"name\":\"SAVES\",\"size\":\"<DIR>\",\"date\":\"2-02-95\",\"description\":\"\"}]}\n",
       0},
      // The deleted disk is not there; nor is a number nobody has.
      {"show 3", "", 1},
      {"show 3 --csv", "number,title,code,remark,remark2,count,summary,free,name,size,date,description\r\n", 1},
      {"show 99 --json", "", 1},
  });
}

// The criterion decides what a row is: a file line for --file and --desc, a disk for --title,
// --code and --free, with another CSV header. Text is found anywhere in the value, so zip finds
// PKZIP.EXE and .zip does not. --free asks for more than the number: 362496 leaves out disk 12,
// which has exactly that, and gives disk 1.
TEST(Subcommands, FindInEveryForm) {
  QueryFixture fx;
  expect_runs(fx, {
      {"find --file zip",
       "     1  Games, \"best\" of 93          1  PKZIP.EXE        42,166  12-31-93  Packs files, \"fast\"\n"
       "     1  Games, \"best\" of 93          1  FILES.ZIP         1,024   1-05-94  An archive\n"
       "    12  Many                         4  B.ZIP                22   2-02-91\n",
       0},
      {"find --file .zip --csv",
       "number,title,count,name,size,date,description\r\n"
       "1,\"Games, \"\"best\"\" of 93\",1,FILES.ZIP,\"1,024\",1-05-94,An archive\r\n"
       "12,Many,4,B.ZIP,22,2-02-91,\r\n",
       0},
      {"find --desc caf\u00e9 --json",
       "{\"number\":\"12\",\"title\":\"Many\",\"count\":4,\"name\":\"A.TXT\",\"size\":\"1\",\"date\":\"1-01-90\","
       "\"description\":\"Caf\u00e9 notes\"}\n",
       0},
      {"find --title caf\u00e9 --csv", "number,title,code,count,files,free\r\n2,Caf\u00e9 \u00d1and\u00fa,TXT,2,0,0\r\n",
       0},
      {"find --free 362496 --json",
       "{\"number\":\"1\",\"title\":\"Games, \\\"best\\\" of 93\",\"code\":\"GAM\",\"count\":1,\"files\":3,"
       "\"free\":1407488}\n",
       0},
      {"find --code xyz", "", 1},
      {"find --code xyz --csv", "number,title,code,count,files,free\r\n", 1},
      {"find --title \u263a", "", 1},  // no code page 437 text holds it
  });
}

// Each criterion means what the Find menu's does: upper-cased but for the
// number, trailing blanks dropped and leading ones kept, the columns the
// menu searches. The disk numbers (or the names) found, as CSV.
TEST(Subcommands, EachCriterionAsTheFindMenu) {
  QueryFixture fx;
  struct Found {
    const char* args;
    const char* found;  // the number of each disk found, or the name of each line
  };
  // The inner single quotes are for the shell and keep blanks inside one argument. --number
  // searches within the text too, so 1 finds disks 1 and 12. --date -9 catches the years 90 to 99,
  // which all eight lines of those two disks have. --free 0 leaves out disk 2, whose free space is
  // 0, and 1407488 finds nothing since no disk has more.
  const Found cases[] = {
      {"--title 'ga'", "1"},
      {"--title '\"best\"'", "1"},
      {"--number 1", "1 12"},
      {"--number 12", "12"},
      {"--file 'pkzip.exe'", "PKZIP.EXE"},
      {"--file '  '", ""},  // a text of blanks is refused
      {"--desc ' starts'", "C.TXT"},
      {"--desc 'starts   '", "C.TXT"},
      {"--date -9", "PKZIP.EXE FILES.ZIP SAVES A.TXT B.ZIP C.TXT D.DOC E.TXT"},
      {"--date 12-31", "PKZIP.EXE E.TXT"},
      {"--remark '  ind'", "2"},
      {"--remark favourite", "1"},
      {"--code g", "1"},
      {"--free 0", "1 12"},
      {"--free 1407488", ""},
  };
  for (const Found& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = fx.vellix(std::string("find --json ") + c.args);
    // A line's name, or else a disk's number, from each object.
    std::string found;
    // JSON rows are one object to a line. Each must end in a newline, since the next row starts at
    // end + 1.
    for (size_t at = 0; at < run.out.size();) {
      const size_t end = run.out.find('\n', at);
      const std::string row = run.out.substr(at, end - at);
      // A file line's object holds a number as well as a name, a disk's only the number, so the
      // name is looked for first. 8 and 10 are the lengths of "name":" and "number":", which puts
      // from on the value's first character; the next quote ends the value.
      const size_t name = row.find("\"name\":\"");
      const size_t from = name != std::string::npos ? name + 8 : row.find("\"number\":\"") + 10;
      found += (found.empty() ? "" : " ") + row.substr(from, row.find('"', from) - from);
      at = end + 1;
    }
    EXPECT_EQ(found, c.found);
    // A refused text and a search without a match both print no rows, so the status alone tells
    // them apart: 2 against 1.
    const bool refused = std::string(c.args) == "--file '  '";
    EXPECT_EQ(run.status, refused ? 2 : found.empty() ? 1 : 0);
  }
}

// Lines of code page 437 text beside a comma, a quote, leading blanks:
// the export's rows of them, byte for byte.
TEST(Subcommands, ExportWritesCodePage437TextAsUtf8QuotedWhereItMustBe) {
  QueryFixture fx;
  {
    // The block ends the table object before vellix runs and opens the same file.
    xbase::DbfTable lines(fx.lines);
    // Code page 437 bytes: \x82 is é, \xA5 is Ñ and \xC9\xCD\xBB is ╔═╗. A hex escape in C++ takes
    // in all the hex digits after it, so each one here is followed by some other character or the
    // end of the text.
    for (const char* text : {"Caf\x82, \xA5", "Caf\x82 \"\xA5\"", "\xC9\xCD\xBB", "  \x82", "Plain, with a comma"}) {
      // Starting from a blank record of full length keeps the fields not stored below blank.
      std::string record(lines.blank_record(), lines.record_length());
      xbase::store_value(record.data(), *lines.field("L1"), xbase::Value::text(text));
      // COUNT ties the lines to disk 2, and comes back as the second field of each exported row.
      xbase::store_value(record.data(), *lines.field("COUNT"), xbase::Value::number(2));
      lines.append(record.data());
    }
  }
  const fs::path dir = fx.tmp / "out";
  fs::create_directory(dir);
  const Outcome run = fx.vellix("export --format csv " + dir.string());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string csv = testing_support::read_file(dir / "lines.csv");
  // A comma or a quote puts the value in quotes, with inner quotes doubled; leading blanks and box
  // characters do not.
  const std::string rows =
      "\"Caf\u00e9, \u00d1\",2\r\n"
      "\"Caf\u00e9 \"\"\u00d1\"\"\",2\r\n"
      "\u2554\u2550\u2557,2\r\n"
      "  \u00e9,2\r\n"
      "\"Plain, with a comma\",2\r\n";
  // With a shorter file the unsigned subtraction below would wrap round and substr would throw, so
  // the test stops here.
  ASSERT_GE(csv.size(), rows.size());
  // Appended records come last, so comparing the tail skips the header and the fixture's own
  // lines.
  EXPECT_EQ(csv.substr(csv.size() - rows.size()), rows);
}

TEST(Subcommands, ErrorsSayWhatAndWhichFile) {
  QueryFixture fx;
  struct Error {
    const char* args;
    const char* said;  // the start of the one line on standard error
  };
  // Errors in the arguments of a known subcommand name it and end with a hint to its help; errors
  // about a path start with plain vellix and name the path. The form of an export is checked
  // before its directory, so the two cases with DIR hear about --format.
  const Error cases[] = {
      {"list --catalog /nowhere/X.dat", "vellix: Cannot open file /nowhere/X.dat (no such file or directory)\n"},
      {"find", "vellix find: name what to look for: --title, --number, --file, --desc, --date, --remark, --code or "
               "--free (every disk is vellix list) (try: vellix help find)\n"},
      {"find --title a --code b", "vellix find: one criterion at a time (try: vellix help find)\n"},
      {"find --free lots", "vellix find: --free takes a whole number from 0 to 999999999999999, not \"lots\" (try: "
                           "vellix help find)\n"},
      {"list --csv --json", "vellix list: --csv and --json cannot go together (try: vellix help list)\n"},
      {"show", "vellix show: name the disk: vellix show NUMBER (try: vellix help show)\n"},
      {"export DIR", "vellix export: name the form: --format csv or --format json (try: vellix help export)\n"},
      {"export --format xml DIR", "vellix export: --format is csv or json, not \"xml\" (try: vellix help export)\n"},
      {"export --format csv /nowhere", "vellix: No such directory to export into: /nowhere\n"},
      {"lsit", "vellix: unknown subcommand or option lsit (try: vellix --help)\n"},
      {"list --color", "vellix list: unknown option --color (try: vellix help list)\n"},
  };
  for (const Error& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = fx.vellix(c.args);
    EXPECT_EQ(run.err, c.said);
    // Standard output stays empty, so a script never takes part of an answer for the whole, and
    // status 2 keeps an error apart from the 1 of a search without a match.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
  }
  // The settings name the catalogue: gone, it is said naming the table;
  // so is a program directory that is not there.
  const QueryFixture none;
  std::filesystem::remove_all(none.home);
  EXPECT_EQ(none.vellix("list").err,
            "vellix: No program directory yet (start vellix once to set one up): " + none.home.string() + "\n");
  // This comes last on fx because it spoils the catalogue. list needs the line table as well, so
  // the message names FOSKS.dat although VOSKS.dat is still there.
  std::filesystem::remove(fx.lines);
  const Outcome run = fx.vellix("list");
  EXPECT_EQ(run.err, "vellix: Cannot open file " + fx.lines.string() + " (no such file or directory)\n");
  EXPECT_EQ(run.status, 2);
}

TEST(Subcommands, HelpForEachSubcommand) {
  QueryFixture fx;
  for (const char* subcommand : {"list", "show", "find", "export"}) {
    SCOPED_TRACE(subcommand);
    const Outcome run = fx.vellix(std::string("help ") + subcommand);
    EXPECT_EQ(run.status, 0);
    // Position 0 means the help opens with its usage line, not just that it holds one.
    EXPECT_EQ(run.out.find(std::string("Usage: vellix ") + subcommand), 0u) << run.out;
    EXPECT_NE(run.out.find("Example"), std::string::npos) << run.out;
    EXPECT_NE(fx.vellix("--help").out.find(std::string("vellix ") + subcommand), std::string::npos);
  }
  EXPECT_EQ(fx.vellix("--version").out, "vellix 2.10\n");
  // An unknown help topic is an error in the arguments, hence 2.
  EXPECT_EQ(fx.vellix("help nothing").status, 2);
}

}  // namespace
}  // namespace query_test
