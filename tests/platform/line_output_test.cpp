/*
 * Checks that LineOutput sends the same text to the screen, a printer and an alternate file, each
 * switched on or off on its own. The fixture joins a real Screen and a Printer that writes to a
 * file in a temporary directory, so the tests compare screen cells and file bytes. When the
 * printer fails nothing else is written, so the same call can be repeated. The alternate file
 * replaces the old one when it is closed; if it is abandoned or a write fails, the old one stays.
 */
#include "platform/line_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/printer.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// Sorted because directory_iterator gives no fixed order. printer.out is left out so that the list
// shows the report and whatever was left beside it.
std::vector<std::string> names_in(const std::filesystem::path& d) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(d))
    if (e.path().filename() != "printer.out") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The order of the members matters: printer is made from dir, and out takes screen and printer, so
// they are built before it and destroyed after it.
struct LineOutputTest : ::testing::Test {
  TempDir dir;
  Screen screen;
  Printer printer{"printer.out", dir.path()};
  LineOutput out{screen, &printer};
  std::string printed() { return read_file(dir / "printer.out"); }
};

TEST_F(LineOutputTest, ConsoleWritesAtCursorWrapsAndScrolls) {
  screen.put(0, 0, "top row", 0x07);
  screen.put(24, 0, "bottom", 0x07);
  screen.set_cursor(24, 10);
  out.set_attr(0x1F);
  ASSERT_TRUE(out.write("ab"));
  EXPECT_EQ(screen.text(24, 10, 2), "ab");
  EXPECT_EQ(screen.at(24, 10).attr, 0x1F);
  // line() moves to a new row first and then writes, so the cursor ends behind "next" at column 4.
  // From row 24, the last, that move scrolls the screen by one.
  ASSERT_TRUE(out.line("next"));
  // One row scrolled away: the old bottom row moved up, the text starts the new one.
  EXPECT_EQ(screen.text(23, 0, 6), "bottom");
  EXPECT_EQ(screen.text(24, 0, 6), "next  ");
  EXPECT_EQ(screen.text(0, 0, 7), "       ");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_col(), 4);

  screen.set_cursor(3, 78);
  // Columns 78 and 79 take x and y; z goes to column 0 of the next row.
  ASSERT_TRUE(out.write("xyz"));
  EXPECT_EQ(screen.text(3, 78, 2), "xy");
  EXPECT_EQ(screen.text(4, 0, 1), "z");
  EXPECT_EQ(screen.cursor_col(), 1);
  EXPECT_TRUE(printed().empty());
}

TEST_F(LineOutputTest, PrinterAndAlternateGetBytesWithCrLf) {
  ASSERT_TRUE(out.open_alternate(dir / "REPORT.TXT"));
  out.set_alternate(true);
  out.set_console(false);
  out.set_printer(true);
  screen.set_cursor(5, 0);
  ASSERT_TRUE(out.line("Page 1"));
  ASSERT_TRUE(out.write("\x1b" "M"));
  ASSERT_TRUE(out.new_line());
  ASSERT_TRUE(out.eject());
  ASSERT_TRUE(out.close_alternate());
  // The CR LF stands before a line's text, not after it. The form feed from eject() goes to the
  // printer and not into the file.
  EXPECT_EQ(printed(), "\r\nPage 1\x1bM\r\n\f");
  EXPECT_EQ(read_file(dir / "REPORT.TXT"), "\r\nPage 1\x1bM\r\n");
  // Console off: the screen is untouched.
  EXPECT_EQ(screen.text(5), std::string(80, ' '));
  EXPECT_EQ(screen.cursor_row(), 5);
}

TEST_F(LineOutputTest, FailedPrinterWritesNothingElseSoARetryDoesNotDouble) {
  Printer broken{"no/such/dir/lpt", dir.path()};
  out.set_printer_device(&broken);
  ASSERT_TRUE(out.open_alternate(dir / "ALT.TXT"));
  out.set_alternate(true);
  out.set_printer(true);
  screen.set_cursor(0, 0);
  EXPECT_FALSE(out.line("one"));
  EXPECT_FALSE(out.error().empty());
  EXPECT_EQ(screen.text(1, 0, 3), "   ");
  // The user fixes the printer and answers Y: the same call again.
  out.set_printer_device(&printer);
  EXPECT_TRUE(out.line("one"));
  EXPECT_TRUE(out.close_alternate());
  // A single copy here and in the file shows that the failed call left nothing behind in either.
  EXPECT_EQ(printed(), "\r\none");
  EXPECT_EQ(read_file(dir / "ALT.TXT"), "\r\none");
  EXPECT_EQ(screen.text(1, 0, 3), "one");

  out.set_printer_device(nullptr);
  // With printing on, having no printer at all counts as a failure.
  EXPECT_FALSE(out.write("x"));
}

TEST_F(LineOutputTest, AlternateFileTakesThePlaceOfTheOldOneOnlyWhenClosed) {
  write_file(dir / "REPORT.TXT", "old report");
  ASSERT_TRUE(out.open_alternate(dir / "REPORT.TXT"));
  out.set_alternate(true);
  out.set_console(false);
  ASSERT_TRUE(out.line(std::string(100000, 'x')));  // more than one piece
  ASSERT_TRUE(out.line("end"));
  EXPECT_EQ(read_file(dir / "REPORT.TXT"), "old report") << "untouched while the report is written";
  ASSERT_TRUE(out.close_alternate());
  EXPECT_FALSE(out.alternate_open());
  EXPECT_EQ(read_file(dir / "REPORT.TXT"), "\r\n" + std::string(100000, 'x') + "\r\nend");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"REPORT.TXT"}) << "nothing left beside it";
}

TEST_F(LineOutputTest, AbandonedAlternateFileLeavesTheOldOne) {
  write_file(dir / "REPORT.TXT", "old report");
  {
    LineOutput other{screen, nullptr};
    ASSERT_TRUE(other.open_alternate(dir / "REPORT.TXT"));
    other.set_alternate(true);
    ASSERT_TRUE(other.line("new"));
  }  // destroyed while open
  ASSERT_TRUE(out.open_alternate(dir / "REPORT.TXT"));
  out.set_alternate(true);
  ASSERT_TRUE(out.line("new"));
  out.abandon_alternate();
  EXPECT_FALSE(out.alternate_open());
  EXPECT_EQ(read_file(dir / "REPORT.TXT"), "old report");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"REPORT.TXT"});
}

TEST_F(LineOutputTest, AlternateFileThatCannotBeMadeSaysWhy) {
  EXPECT_FALSE(out.open_alternate(dir / "missing" / "X.TXT"));
  EXPECT_FALSE(out.alternate_open());
  EXPECT_EQ(out.error_number(), ENOENT);
  EXPECT_NE(out.error().find("X.TXT"), std::string::npos) << out.error();
  EXPECT_TRUE(out.close_alternate()) << "nothing open, nothing to close";
}

// A disk that fills up while the report is written.
TEST_F(LineOutputTest, FullDiskKeepsTheOldFileAndSaysSo) {
  write_file(dir / "REPORT.TXT", "old report");
  ASSERT_TRUE(out.open_alternate(dir / "REPORT.TXT"));
  out.set_alternate(true);
  out.set_console(false);
  bool failed = false, closed = false;
  {
    // The limit ends with this block, before the checks that follow. line() still returns true
    // when a write to the alternate file fails, so the loop has to ask alternate_failed(), and
    // close_alternate() reports the failure once more. EFBIG is the error for a write past the
    // size limit.
    testing_support::FileSizeLimit full(100000);
    // Up to 10 MB, several of the file's writes.
    for (int i = 0; i < 1000 && !out.alternate_failed(); ++i) ASSERT_TRUE(out.line(std::string(10000, 'x')));
    failed = out.alternate_failed();
    closed = out.close_alternate();
  }
  EXPECT_TRUE(failed) << "the failed write is seen while the report runs";
  EXPECT_FALSE(closed);
  EXPECT_EQ(out.error_number(), EFBIG);
  EXPECT_EQ(read_file(dir / "REPORT.TXT"), "old report");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"REPORT.TXT"});
}

TEST_F(LineOutputTest, ReleasingThePrinterEndsItsJob) {
  // The command's last words come only once its input has ended.
  const std::string job = (dir / "job.out").string();
  Printer command{"|cat > " + job + "; echo ended >> " + job, dir.path()};
  out.set_printer_device(&command);
  out.set_printer(true);
  ASSERT_TRUE(out.line("one"));
  // Releasing ends the command's input and waits for it to finish; without the wait "ended" might
  // not be in the file yet.
  EXPECT_TRUE(out.release_printer().ok());
  EXPECT_EQ(read_file(dir / "job.out"), "\r\noneended\n");
  // cat takes the text without trouble, so line() succeeds; the exit status 3 becomes known when
  // the command ends, in release_printer().
  Printer failing{"|cat > /dev/null; exit 3", dir.path()};
  out.set_printer_device(&failing);
  ASSERT_TRUE(out.line("two"));
  EXPECT_FALSE(out.release_printer().ok());
  LineOutput without{screen, nullptr};
  EXPECT_TRUE(without.release_printer().ok());
}

}  // namespace
