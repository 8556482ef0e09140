/*
 * Builds a small catalogue in a temporary home, and runs the vellix program on it as a separate
 * process. The constructor writes the program files and settings, then fills the disk and line
 * tables, whose records belong together by an equal COUNT. The WithTree constructor starts from
 * that catalogue and adds a disk with folders and long names, along with a table of entries.
 * Queries then go through the shell, with standard output, standard error and exit status kept
 * apart so that tests can compare each of them.
 */
#include "query_fixture.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "core/catalog_records.h"
#include "core/catalog_schema.h"
#include "core/program_files.h"
#include "support/program_fixtures.h"
#include "xbase/dbf_table.h"
#include "xbase/field_codec.h"
#include "xbase/workspace.h"

namespace query_test {

namespace {

using xbase::Value;

Value text(const std::string& s) { return Value::text(s); }
Value number(double n) { return Value::number(n); }

// Makes one shell word of a text. A single quote cannot stand inside single quotes, so each one
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

// Columns are fixed: name 0 to 11, size 12 to 20, date 22 to 30, description from 32, with a blank
// at 21 and 31.
std::string file_line(const std::string& name, const std::string& size, const std::string& date,
                      const std::string& description) {
  return base::pad_right(name, 12) + base::pad_left(size, 9) + " " + base::pad_left(date, 9) + " " + description;
}

// The name's 8 columns, the 5 of <DIR> and 8 blanks make 21, the same as a file's name and size,
// so the dates of both kinds line up.
std::string folder_line(const std::string& name, const std::string& date) {
  return base::pad_right(name, 8) + "<DIR>" + std::string(8, ' ') + " " + base::pad_left(date, 9) + " ";
}

QueryFixture::QueryFixture() {
  fs::create_directories(data);
  core::write_program_files(home);
  testing_support::write_file(home / "platform.cfg", "C = drives/C\n");
  {
    // The first record is copied and only two of its fields are changed, so the other settings
    // keep what the program files gave them. The block closes the table before anything else is
    // done.
    xbase::DbfTable settings(home / "COLOUR.SET");
    std::string record(settings.record(1), settings.record_length());
    xbase::store_value(record.data(), *settings.field("DAT"), text("C"));
    xbase::store_value(record.data(), *settings.field("FNAME"), text("VOSKS"));
    settings.write_record(1, record.data());
  }
  const testing_support::CatalogFiles files = testing_support::catalogue_files(data, "VOSKS");
  testing_support::make_empty_catalogue(files);
  xbase::Workspace ws;
  xbase::WorkArea& d = ws.area(3);
  xbase::WorkArea& l = ws.area(2);
  d.use(files.disks, {files.disks_index});
  l.use(files.lines, {files.lines_index});
  // TNUM is the number right-aligned in four characters, and FREEZ repeats as a number the free
  // bytes that end the FREE text.
  d.append_record({{"TNUM", text("   1")}, {"TITLE", text("Games, \"best\" of 93")}, {"CODE", text("GAM")},
                   {"RMK", text("Old favourites")}, {"COUNT", number(1)},
                   {"FREE", text("46,912 BYTES IN 2 FILES WITH 1,407,488 BYTES FREE")}, {"FREEZ", number(1407488)}});
  d.append_record({{"TNUM", text("   2")}, {"TITLE", text("Caf\x82 \xA5" "and\xA3")}, {"CODE", text("TXT")},
                   {"RMK", text("Box \xC9\xCD\xBB")}, {"RMK2", text("  indented")}, {"COUNT", number(2)},
                   {"FREEZ", number(0)}});
  d.append_record({{"TNUM", text("   3")}, {"TITLE", text("Erased")}, {"CODE", text("OLD")}, {"COUNT", number(3)},
                   {"FREEZ", number(5)}});
  // The record is only marked as deleted, since nothing packs the table: it remains record 3 and
  // disk 12 becomes record 4. Tests that go to a record by its number depend on this.
  d.delete_record();
  d.append_record({{"TNUM", text("  12")}, {"TITLE", text("Many")}, {"CODE", text("MNY")}, {"COUNT", number(4)},
                   {"FREE", text("5 BYTES IN 5 FILES WITH 362,496 BYTES FREE")}, {"FREEZ", number(362496)}});
  for (const std::string& line : {file_line("PKZIP.EXE", "42,166", "12-31-93", "Packs files, \"fast\""),
                                  file_line("FILES.ZIP", "1,024", "1-05-94", "An archive"),
                                  folder_line("SAVES", "2-02-95")})
    l.append_record({{"L1", text(line)}, {"COUNT", number(1)}});
  l.append_record({{"L1", text(file_line("OLD.ZIP", "10", "3-03-96", "Gone"))}, {"COUNT", number(3)}});
  // This is line record 4, deleted like its disk. Three lines of disk 1 stand before it and the
  // five of disk 12 follow as records 5 to 9, which leaves eight live lines.
  l.delete_record();
  for (const std::string& line : {file_line("A.TXT", "1", "1-01-90", "Caf\x82 notes"),
                                  file_line("B.ZIP", "22", "2-02-91", ""),
                                  file_line("C.TXT", "333", "3-03-92", " starts with a blank"),
                                  file_line("D.DOC", "4,444", "4-04-93", "Read me first"),
                                  file_line("E.TXT", "55,555", "12-31-99", "Last")})
    l.append_record({{"L1", text(line)}, {"COUNT", number(4)}});
}

// The delegated constructor has finished and its workspace is gone, so the tables are opened again
// here to append to them.
QueryFixture::QueryFixture(WithTree) : QueryFixture() {
  xbase::Workspace ws;
  xbase::WorkArea& d = ws.area(3);
  xbase::WorkArea& l = ws.area(2);
  const testing_support::CatalogFiles files = testing_support::catalogue_files(data, "VOSKS");
  d.use(files.disks, {files.disks_index});
  l.use(files.lines, {files.lines_index});
  d.append_record({{"TNUM", text("  20")}, {"TITLE", text("Tree")}, {"CODE", text("PIC")}, {"COUNT", number(5)},
                   {"FREE", text("5,000,001,241 BYTES IN 3 FILES WITH 0 BYTES FREE")}, {"FREEZ", number(0)}});
  // The large file has 5,000,000,000 bytes, too many digits for the 9 columns of a size, so its
  // line gives whole kilobytes: 5000000000 / 1024 is 4882812.5, written 4882812K. The "?" in the
  // last line stands for a character that code page 437 lacks.
  static const std::vector<std::string> lines = {
      file_line("README.TXT", "1234", "6-12-19", ""), folder_line("PHOTOS", "7-01-19"), "\\PHOTOS\\",
      file_line("MYHOLI~1.JPG", "4882812K", "7-01-19", "My holiday, 2019.jpg"),
      file_line("CAFE~1.TXT", "7", "1-02-20", "Caf\x82 ?.txt")};
  for (const std::string& line : lines) l.append_record({{"L1", text(line)}, {"COUNT", number(5)}});
  using core::EntryKind;
  // Entries hold what the lines cannot: exact sizes, UTF-8 names and times to the second, as
  // 20190612143000 for 14:30:00 on 12 June 2019. The three file sizes add up to the 5,000,001,241
  // of the disk's FREE text. The top folder has no line, so there are six entries for five lines.
  const std::vector<core::EntryValues> entries = {
      {5, EntryKind::Top, "", 0, 0, "/"},
      {5, EntryKind::File, lines[0], 1234, 20190612143000, "readme.txt"},
      {5, EntryKind::Folder, lines[1], 0, 20190701090507, "Photos"},
      {5, EntryKind::FolderLine, lines[2], 0, 0, "/Photos/"},
      {5, EntryKind::File, lines[3], 5000000000, 20190701090507, "My holiday, 2019.jpg"},
      {5, EntryKind::File, lines[4], 7, 20200102000000, "Caf\xc3\xa9 \xe2\x98\x95.txt"},
  };
  xbase::DbfTable::create(files.entries, core::entry_table_schema());
  xbase::DbfTable table(files.entries);
  const core::EntryLayout layout(table);
  // One entry may give more than one record, and they are appended in the order they come.
  for (const core::EntryValues& e : entries)
    for (const std::string& r : core::entry_records(table, layout, e)) table.append(r.data());
}

// Standard error must be empty too, so a case that expects a message there cannot be checked with
// this.
void expect_runs(const QueryFixture& fx, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = fx.vellix(c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "");
  }
}

// The arguments go to the shell unquoted so that it splits them into words; a caller must quote a
// value that holds blanks itself. Standard error goes to a file, overwritten by each run, because
// the command's returned text is its standard output.
Outcome QueryFixture::vellix(const std::string& args) const {
  const fs::path err = tmp / "stderr";
  Outcome run;
  run.out = testing_support::run_command("VELLIX_HOME=" + quoted(home.string()) + " " +
                                             quoted((testing_support::binary_dir() / "vellix").string()) + " " + args +
                                             " 2>" + quoted(err.string()),
                                         &run.status);
  run.err = testing_support::read_file(err);
  return run;
}

}  // namespace query_test
