// The Files List: the estimate, the answers, the order of the lines, the
// pages of 53 lines to the file and to the printer, and FILELIST.DAT
// empty again on every way out.
#include <gtest/gtest.h>

#include "core/program_end.h"
#include "print/files_list_order.h"
#include "print/print.h"
#include "report_texts.h"

namespace print_test {
namespace {

using platform::key::Esc;
using platform::key::PgDn;

// Keys are padded to 12 bytes and numbers to 2. Capitals sort before small letters and \xE1 after
// both, so bytes compare as unsigned; "B.TXT" comes before "B.TXT1" because its padding blank is
// below '1'. The three equal "B.TXT" lines keep the order they were added in: 2, 4, 8.
TEST(FilesListOrder, WholeLineByByteValueEqualLinesInGatheringOrder) {
  print::FilesListOrder order(12, 2);
  const char* keys[] = {"b.txt", "B.TXT", "a.txt", "B.TXT", "\xE1.TXT", "B.TXT1", "A", "B.TXT"};
  const char* numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  for (int i = 0; i < 8; ++i) order.add(keys[i], numbers[i]);
  order.sort();
  std::vector<std::string> got;
  for (size_t i = 0; i < order.size(); ++i) got.push_back(std::string(order.number(i)) + "|" + std::string(order.key(i)));
  EXPECT_EQ(got, (std::vector<std::string>{"7 |A           ", "2 |B.TXT       ", "4 |B.TXT       ", "8 |B.TXT       ",
                                           "6 |B.TXT1      ", "3 |a.txt       ", "1 |b.txt       ",
                                           "5 |\xE1.TXT       "}));
}

// How many lines of disks 1 and 3 a Files List file lists.
size_t listed_count(const std::string& text) {
  size_t n = 0;
  // The line end before the number and the blank after it keep digits elsewhere in a line from
  // being counted.
  for (const char* start : {"\r\n   1 ", "\r\n   3 "})
    for (size_t pos = text.find(start); pos != std::string::npos; pos = text.find(start, pos + 2)) ++n;
  return n;
}

struct FilesFixture : PrintFixture {
  std::string as_of() { return "As Of:" + core::today_text(st); }
  // Goes to the Files List through All and adds the Esc that leaves the Lists&Labels menu, so
  // `keys` holds only the answers to the report's own questions.
  bool files_list(std::initializer_list<int> keys) {
    con.keys({'A', 'F'}).keys(keys).key(Esc);
    return run(print::LNL);
  }
  // Opens FILELIST.DAT afresh, so the count is what the file itself holds after the run.
  uint32_t scratch_records() { return xbase::DbfTable(home / "FILELIST.DAT").record_count(); }
  std::string work_table() { return st.ws.area(core::Area::Work).is_open() ? st.ws.area(core::Area::Work).alias() : ""; }
};

struct EstimateCase {
  const char* name;
  int disks;
  const char* minutes;
};

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(Estimate, ChosenDisksTimesAShortTime) {
  FilesFixture fx;
  fx.catalogue(numbered_disks(GetParam().disks), {});
  EXPECT_TRUE(fx.files_list({Esc}));
  platform::Screen s;
  s.restore(fx.con.seen.at(2));
  EXPECT_EQ(s.text(11, 24, 32), "This May Take Up To " + std::string(GetParam().minutes) + " Minutes.");
  EXPECT_EQ(s.text(12, 24, 31), "{ESC=Exit    PageDown=Continue}");
  EXPECT_EQ(fx.scratch_records(), 0u);
  EXPECT_EQ(fx.files_on_c(), (std::vector<std::string>{"FOSKS.NTX", "FOSKS.dat", "FOSKS.ent.NTX", "FOSKS.ent.dat", "VOSKS.NTX", "VOSKS.dat"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, Estimate,
                         ::testing::Values(EstimateCase{"One", 1, "  0"}, EstimateCase{"Three", 3, "  0"},
                                           EstimateCase{"Four", 4, "  1"}, EstimateCase{"Twenty", 20, "  3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines of three disks: names that sort apart from their disks, the same
// name on two disks, a line beginning with a blank (left out), a disk
// without lines. `count` lines in all are listed.
struct ListCatalogue {
  std::vector<Disk> disks = numbered_disks(4);
  std::vector<Line> lines;
  std::vector<std::string> listed;  // the list's lines, TNU and FILE, in order
  // `count` must be at least 2, for the two SAME.TXT lines; the other count - 2 are N001.DAT and
  // on, odd ones on disk 1, even ones on disk 3. The table gets one record more than is listed,
  // the blank line: count 10 gives 11 records.
  explicit ListCatalogue(int count) {
    // Disk 1 (COUNT 1): the shared name, then odd-numbered names; disk 3:
    // the shared name, even-numbered names; disk 2: a line with a blank
    // first; disk 4: none.
    lines.push_back({file_line("SAME.TXT", "10", "on one"), 1});
    lines.push_back({file_line(" BLANK", "1"), 2});
    lines.push_back({file_line("SAME.TXT", "10", "on one"), 3});
    for (int i = 1; i <= count - 2; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "N%03d.DAT", i);
      lines.push_back({file_line(name, std::to_string(i)), i % 2 ? 1L : 3L});
    }
    for (int i = 1; i <= count - 2; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "N%03d.DAT", i);
      listed.push_back((i % 2 ? "   1 " : "   3 ") + file_line(name, std::to_string(i)));
    }
    // "S" sorts after every "N" name, so the shared name ends the list, and disk 1 comes before
    // disk 3 because equal lines stay in the order they were gathered.
    listed.push_back("   1 " + file_line("SAME.TXT", "10", "on one"));
    listed.push_back("   3 " + file_line("SAME.TXT", "10", "on one"));
  }
  // Lines `first` to `last`, counted from 1 and both included, each with its line end in front as
  // the report writes it.
  std::string lines_text(size_t first, size_t last) const {
    std::string out;
    for (size_t i = first; i <= last; ++i) out += NL + listed[i - 1];
    return out;
  }
};

const std::string kHeading = "Vosk      File      Size      Date                 Description";

// Exactly a full page: the footer follows after one blank line and no second heading is started.
TEST(FilesList, FiftyThreeLinesFillOnePageOfTheFile) {
  FilesFixture fx;
  ListCatalogue c(53);
  fx.catalogue(c.disks, c.lines);
  EXPECT_TRUE(fx.files_list({PgDn, 'F'}));
  const std::string heading = NL + NL + NL + "Page         1     Vellix File Listing" + NL + fx.as_of() + NL + " " + NL + kHeading;
  EXPECT_EQ(fx.on_c("FILELIST.TXT"), heading + c.lines_text(1, 53) + NL + " " + NL + kFooter + NL + "\x1a");
  EXPECT_EQ(fx.scratch_records(), 0u);
  EXPECT_EQ(fx.work_table(), "RED");
}

TEST(FilesList, FiftyFourthLineStartsPageTwoOfTheFile) {
  FilesFixture fx;
  ListCatalogue c(54);
  fx.catalogue(c.disks, c.lines);
  EXPECT_TRUE(fx.files_list({PgDn, 'f'}));
  auto heading = [&](int page) {
    return NL + NL + NL + "Page" + right(page, 10) + "     Vellix File Listing" + NL + fx.as_of() + NL + " " + NL + kHeading;
  };
  EXPECT_EQ(fx.on_c("FILELIST.TXT"), heading(1) + c.lines_text(1, 53) + NL + " " + NL + kFooter + NL + heading(2) +
                                         c.lines_text(54, 54) + times(53, NL + " ") + NL + kFooter + NL + "\x1a");
}

TEST(FilesList, PrinterPages) {
  FilesFixture fx;
  ListCatalogue c(54);
  fx.catalogue(c.disks, c.lines);
  // 'x' at the estimate goes on just as PgDn does; only Esc turns back there.
  EXPECT_TRUE(fx.files_list({'x', 'P'}));
  const std::string footer = "          Printed by Vellix 2.10\x12";
  const std::string rest = NL + fx.as_of() + NL + " " + NL + kHeading;
  // The pages differ in more than their number: on page 1 the \x1bM stands on a line of its own
  // and six blanks follow the \x0E, on page 2 it comes right before "Page" and seven blanks
  // follow.
  EXPECT_EQ(fx.printed(), NL + NL + NL + "\x1bM" + NL + "Page         1\x0E      Vellix File Listing" + rest +
                              c.lines_text(1, 53) + NL + " " + NL + footer + "\f" + NL + NL + NL +
                              "\x1bMPage         2\x0E       Vellix File Listing" + rest + c.lines_text(54, 54) +
                              times(53, NL + " ") + NL + footer + "\f");
  EXPECT_EQ(fx.scratch_records(), 0u);
}

TEST(FilesList, OnlyTheChosenDisksAreGathered) {
  FilesFixture fx;
  ListCatalogue c(10);
  c.disks[0].CODE = "AB";  // disk 1 alone has the code
  fx.catalogue(c.disks, c.lines);
  // Disk 3 has lines too but lacks the code, so none of its lines may be gathered. The two Escs
  // leave the Lists&Labels menu and then the Criteria menu.
  fx.con.keys({'C', 'C'}).text("AB\r").keys({'F', PgDn, 'F', Esc, Esc});
  EXPECT_TRUE(fx.run(print::LNL));
  const std::string text = fx.on_c("FILELIST.TXT");
  EXPECT_NE(text.find("\r\n   1 N001.DAT"), std::string::npos);
  EXPECT_EQ(text.find("\r\n   3 "), std::string::npos);
  EXPECT_EQ(fx.scratch_records(), 0u);
}

TEST(FilesList, OtherAnswersAndEscPrintNothingAndLeaveTheScratchTableEmpty) {
  for (int answer : {int{'x'}, Esc}) {
    FilesFixture fx;
    ListCatalogue c(10);
    fx.catalogue(c.disks, c.lines);
    // The refused answer returns to the menu, where the second 'F' starts a whole new Files List.
    // Lines left over from the first would make the count 20 instead of 10.
    EXPECT_TRUE(fx.files_list({PgDn, answer, 'F', PgDn, 'F'}));
    EXPECT_EQ(fx.printed(), "");
    EXPECT_EQ(fx.scratch_records(), 0u);
    // The next Files List starts from an empty scratch table.
    EXPECT_EQ(listed_count(fx.on_c("FILELIST.TXT")), 10u);
  }
}

TEST(FilesList, EscBeforeALineEndsWithoutFooter) {
  FilesFixture fx;
  ListCatalogue c(10);
  fx.catalogue(c.disks, c.lines);
  fx.con.keys({'A', 'F', PgDn, 'F'}).type_ahead('x').type_ahead('x').type_ahead(Esc).key(Esc);
  EXPECT_TRUE(fx.run(print::LNL));
  const std::string heading = NL + NL + NL + "Page         1     Vellix File Listing" + NL + fx.as_of() + NL + " " + NL + kHeading;
  EXPECT_EQ(fx.on_c("FILELIST.TXT"), heading + c.lines_text(1, 2) + NL + "\x1a");
  EXPECT_EQ(fx.scratch_records(), 0u);
}

TEST(FilesList, TheProgramEndingWhilePrintingLeavesTheScratchTableEmpty) {
  FilesFixture fx;
  ListCatalogue c(10);
  fx.catalogue(c.disks, c.lines);
  fx.out.set_printer_device(nullptr);  // never ready
  // 'n' refuses the retry, which ends the program by throwing ProgramEnd from inside the report.
  // The scratch table must be emptied and output returned to the console on that way out too.
  fx.con.keys({'A', 'F', PgDn, 'P', 'n'});
  EXPECT_THROW(fx.run(print::LNL), core::ProgramEnd);
  EXPECT_TRUE(fx.shown_at(0, 0, "Printer Not Ready!  Retry? (Y/N)"));
  EXPECT_EQ(fx.scratch_records(), 0u);
  EXPECT_TRUE(fx.out.console());
}

TEST(FilesList, CountdownWhileGathering) {
  FilesFixture fx;
  ListCatalogue c(10);
  fx.catalogue(c.disks, c.lines);
  fx.files_list({PgDn, 'F'});
  bool shown = false;
  platform::Screen s;
  for (const auto& saved : fx.con.flushed) {
    s.restore(saved);
    if (s.text(11, 30, 12) == "Files To Go:") {
      // Ten listed lines are 11 records with the one that begins with a blank, and the countdown
      // starts from the record number. The search stops at the first such screen, so this is the
      // starting value.
      EXPECT_EQ(s.text(11, 42, 8), "      11") << "from the record number of the last line";
      EXPECT_EQ(s.text(12, 31, 18), "Please Stand By...");
      shown = true;
      break;
    }
  }
  EXPECT_TRUE(shown);
}

// Disk 1 read with its folders: TOP.TXT, the folder \SUB\ with B.TXT, and
// \SUB\DEEP\ with A.TXT; disk 2 with A.TXT alone. `entries`: disk 1's
// entries name the folders "Sub Folder" and "Deep".
struct TreeCatalogue {
  std::vector<Disk> disks = numbered_disks(2);
  std::vector<Line> lines = {{file_line("TOP.TXT"), 1}, {padded("\\SUB\\", 72), 1},       {file_line("B.TXT"), 1},
                             {padded("\\SUB\\DEEP\\", 72), 1}, {file_line("A.TXT"), 1}, {file_line("A.TXT"), 2}};
  std::vector<core::EntryValues> entries(long count) const {
    using core::EntryKind;
    return {{count, EntryKind::Top, "", 0, 0, "/"},
            {count, EntryKind::File, lines[0].L1, 1024, 19970105000000, "top.txt"},
            {count, EntryKind::FolderLine, lines[1].L1, 0, 0, "/Sub Folder/"},
            {count, EntryKind::File, lines[2].L1, 1024, 19970105000000, "b.txt"},
            {count, EntryKind::FolderLine, lines[3].L1, 0, 0, "/Sub Folder/Deep/"},
            {count, EntryKind::File, lines[4].L1, 1024, 19970105000000, "a.txt"}};
  }
};

TEST(FilesList, AFileBelowTheTopFolderHasItsFolderOnTheLineAfterIt) {
  for (const bool with_entries : {false, true}) {
    SCOPED_TRACE(with_entries);
    FilesFixture fx;
    const TreeCatalogue c;
    fx.catalogue(c.disks, c.lines, "TNUM", with_entries ? c.entries(1) : std::vector<core::EntryValues>{});
    EXPECT_TRUE(fx.files_list({PgDn, 'F'}));
    // The folder lines are no files: each file below one names its folder,
    // its real path when the disk has its entries.
    const std::string deep = with_entries ? "\\Sub Folder\\Deep\\" : "\\SUB\\DEEP\\";
    const std::string sub = with_entries ? "\\Sub Folder\\" : "\\SUB\\";
    const std::string heading = NL + NL + NL + "Page         1     Vellix File Listing" + NL + fx.as_of() + NL + " " + NL + kHeading;
    EXPECT_EQ(fx.on_c("FILELIST.TXT"), heading + NL + "   1 " + file_line("A.TXT") + NL + "     " + deep + NL + "   2 " +
                                           file_line("A.TXT") + NL + "   1 " + file_line("B.TXT") + NL + "     " + sub +
                                           NL + "   1 " + file_line("TOP.TXT") + times(48, NL + " ") + NL + kFooter +
                                           NL + "\x1a");
  }
}

TEST(FilesList, AFileAndItsFolderStayOnOnePage) {
  // 52 files of the top folder fill the page to its line 58; the 53rd, in
  // a folder, and its folder's line begin page 2.
  FilesFixture fx;
  ListCatalogue c(53);  // 51 numbered lines, SAME.TXT twice
  c.lines.push_back({padded("\\SUB\\", 72), 3});
  c.lines.push_back({file_line("ZZ.TXT"), 3});
  c.lines.erase(c.lines.begin() + 2);  // disk 3's SAME.TXT: 52 lines of the top folders in all
  c.listed.erase(c.listed.end() - 1);
  fx.catalogue(c.disks, c.lines);
  EXPECT_TRUE(fx.files_list({PgDn, 'F'}));
  auto heading = [&](int page) {
    return NL + NL + NL + "Page" + right(page, 10) + "     Vellix File Listing" + NL + fx.as_of() + NL + " " + NL + kHeading;
  };
  EXPECT_EQ(fx.on_c("FILELIST.TXT"), heading(1) + c.lines_text(1, 52) + NL + " " + NL + " " + NL + kFooter + NL +
                                         heading(2) + NL + "   3 " + file_line("ZZ.TXT") + NL + "     \\SUB\\" +
                                         times(52, NL + " ") + NL + kFooter + NL + "\x1a");
}

}  // namespace
}  // namespace print_test
