// The pieces every printing run shares: the printer sequences built from
// the code variables, the job's routing (printer or report file), the
// printer question's retry, Esc and P between entries, and the end of a
// job whole, abandoned or failed.
#include <gtest/gtest.h>

#include "print/print_job.h"
#include "print/printer_sequences.h"
#include "print_fixture.h"

namespace print_test {
namespace {

using platform::key::Esc;

// Each code variable gives one byte of its sequence. "M  " is a stored field with trailing blanks,
// and just the M follows ESC. An empty variable still yields a blank, so a sequence keeps its
// length when a code was never set.
TEST(PrinterSequences, FirstCharacterOfEachCodeABlankForAnEmptyOne) {
  testing_support::ScriptedConsole con;
  core::State st(con);
  st.CPI = "M  ";
  st.CPII = "";
  st.DDW = "\x0E";
  st.DDH = "W";
  st.CCPI = "\x0F";
  st.SUB = "S";
  st.LFED = "A";
  EXPECT_EQ(print::elite(st), "\x1bM");
  EXPECT_EQ(print::pica(st), "\x1b ");
  EXPECT_EQ(print::enlarged(st), "\x0E");
  // The explicit length matters for the next sequence: its last byte is NUL, where a plain string
  // literal would be cut to two bytes.
  EXPECT_EQ(print::double_on(st), std::string("\x1bW\x01", 3));
  EXPECT_EQ(print::double_off(st), std::string("\x1bW\x00", 3));
  EXPECT_EQ(print::condensed(st), "\x1b\x0F");
  // \x31 is the digit character 1, followed by a byte of value 1.
  EXPECT_EQ(print::subscript(st), "\x1bS\x31\x01");
  // The literal is split because A is a hex digit and would be swallowed by the \x1b escape.
  EXPECT_EQ(print::line_spacing_6(st), "\x1b" "A\x06");
  st.DDW = "";
  st.DDH = "";
  EXPECT_EQ(print::enlarged(st), " ");
  EXPECT_EQ(print::double_on(st), "\x1b \x01");
}

struct JobFixture : PrintFixture {
  // A job of three entries, each a line, with the checks between them;
  // returns how many entries were written.
  int three_entries(print::PrintJob& job) {
    int written = 0;
    for (const char* entry : {"one", "two", "three"}) {
      // Asked before the entry is written, so an Esc found here leaves that entry out and the
      // count at the entries before it.
      if (job.stop_pending()) break;
      job.line(entry);
      ++written;
      // Asked after the line, so a pause falls between two entries and not inside one.
      job.pause_check();
    }
    // Reached after a break as well: an abandoned job is also ended properly.
    job.finish();
    return written;
  }
};

TEST(PrintJob, PrinterJobGoesToThePrinterOnlyAndReleasesIt) {
  JobFixture fx;
  // The command's last words come only once the job has ended.
  const std::string job = (fx.home / "job.out").string();
  // cat returns when its input is closed, and "ended" is appended after that. Finding it in the
  // file shows that the job let go of the printer.
  platform::Printer command{"|cat > " + job + "; echo ended >> " + job, fx.home.path()};
  fx.out.set_printer_device(&command);
  // A line begins with CR LF, so text leaking to the screen from row 5 would land on row 6, which
  // is checked at the end.
  fx.screen().set_cursor(5, 0);
  {
    print::PrintJob job(fx.st);
    EXPECT_EQ(fx.row(11, 36, 8), "Printing");
    EXPECT_EQ(fx.row(12, 29, 21), "{ESC=Abort   P=Pause}");
    EXPECT_EQ(fx.three_entries(job), 3);
    job.form_feed();  // after finish: the screen, not the printer
  }
  // "ended" follows "three" directly: a line break stands before each line, none after the last,
  // and the late form feed did not reach the printer.
  EXPECT_EQ(testing_support::read_file(fx.home / "job.out"), "\r\none\r\ntwo\r\nthreeended\n")
      << "the job is over for the printer";
  EXPECT_TRUE(fx.out.console());
  EXPECT_FALSE(fx.out.printer());
  EXPECT_EQ(fx.row(6, 0, 5), "     ") << "nothing of it on the screen";
}

TEST(PrintJob, EscBeforeAnEntryEndsTheJobThere) {
  JobFixture fx;
  // The x lies in front of the Esc. It neither stops nor pauses the job, so the first entry is
  // written and the Esc takes effect at the check before the second.
  fx.con.type_ahead('x').type_ahead(Esc);
  print::PrintJob job(fx.st);
  EXPECT_EQ(fx.three_entries(job), 1);
  EXPECT_EQ(fx.printed(), "\r\none");
}

TEST(PrintJob, PWhilePrintingPausesAfterTheEntryAndGoesOn) {
  JobFixture fx;
  // P is waiting when the job starts; x is the key that ends the pause. The screens in seen are
  // those shown while a key was awaited, so one screen means one pause.
  fx.con.type_ahead('P').key('x');
  print::PrintJob job(fx.st);
  EXPECT_EQ(fx.three_entries(job), 3);
  ASSERT_EQ(fx.con.seen.size(), 1u) << "one pause, one key to go on";
  EXPECT_TRUE(fx.shown_at(11, 31, "Print Paused..."));
  EXPECT_EQ(fx.printed(), "\r\none\r\ntwo\r\nthree");
  // The row is 72 wide from column 4: 32 blanks, then the 8 letters of "Printing" at column 36,
  // then 32 blanks. The longer pause message must leave nothing behind.
  EXPECT_EQ(fx.row(11, 4, 72), std::string(32, ' ') + "Printing" + std::string(32, ' ')) << "screen restored";
}

TEST(PrintJob, TheAnswerThatStartedTheJobDoesNotPauseIt) {
  JobFixture fx;
  fx.st.BEE = 'P';  // the printer-or-file field left by typing P into it
  print::PrintJob job(fx.st);
  EXPECT_EQ(fx.three_entries(job), 3);
  // A pause would have waited for a key and left a screen in seen.
  EXPECT_TRUE(fx.con.seen.empty()) << "no pause";
}

TEST(PrintJob, PrinterNotReadyIsAskedAgainUntilItTakesTheLine) {
  JobFixture fx;
  platform::Printer later{"lpt/printer.out", fx.home.path()};  // its directory is missing at first
  fx.out.set_printer_device(&later);
  fx.con.key('x');  // not an answer: the question stays
  // The mouse step serves as a hook between two keys: the directory appears after the refused x
  // and before the y, so the retry is the first attempt that can succeed.
  fx.con.mouse_step([&](platform::MouseDriver&) { fs::create_directories(fx.home / "lpt"); });
  fx.con.key('y');
  print::PrintJob job(fx.st);
  EXPECT_EQ(fx.three_entries(job), 3);
  EXPECT_TRUE(fx.shown_at(0, 0, "Printer Not Ready!  Retry? (Y/N)"));
  EXPECT_TRUE(fx.shown_at(1, 0, (fx.home / "lpt/printer.out").string() + ": no such file or directory"));
  // The question is 32 characters long and is wiped once it is answered.
  EXPECT_EQ(fx.row(0, 0, 32), std::string(32, ' '));
  // Each line stands here once: the failed attempt neither lost the first line nor doubled it.
  EXPECT_EQ(testing_support::read_file(fx.home / "lpt/printer.out"), "\r\none\r\ntwo\r\nthree");
}

// At ten to the inch the 20 and 22 character lines need 2 and 2.2 inches, so both overrun a 1 inch
// sheet, while "short" needs half an inch.
TEST(PrintJob, LinesTheSheetCannotHoldAreToldAfterTheJob) {
  // Ten characters to the inch: "short" fits an inch, the others do not.
  struct Case {
    std::string paper;
    // The message is centred on 80 columns: 39 characters start at (80 - 39) / 2 = 20 rounded
    // down, the 63 of the combined message at 8.
    int col;
    std::string said;
  } cases[] = {
      {"paper = 1x11\noffset = 0x0\n", 20, "2 lines ran past the paper's right edge"},
      // Half-inch forms 0.2 inch down: the second line of a form is below.
      {"paper = 8.5x0.5\nform = 0.5\noffset = 0x0.2\n", 20, "1 line ran past the paper's bottom edge"},
      {"paper = 1x0.5\nform = 0.5\noffset = 0x0.2\n", 8, "2 lines ran past the paper's right edge, 1 past its bottom edge"},
  };
  for (const Case& c : cases) {
    JobFixture fx;
    platform::Printer drawn{"pdf:job.pdf", fx.home.path(),
                            platform::paper_settings(platform::PlatformConfig::parse(c.paper))};
    fx.out.set_printer_device(&drawn);
    // Answers the wait after the message; the job itself needs no key.
    fx.con.key('x');
    {
      print::PrintJob job(fx.st);
      job.line("short");
      job.line("a line of twenty-two");
      job.line("a line of twenty-three");
      job.finish();
    }
    ASSERT_EQ(fx.con.seen.size(), 1u) << c.paper;
    EXPECT_TRUE(fx.shown_at(11, c.col, c.said)) << c.paper;
    EXPECT_TRUE(fx.shown_at(12, 18, "{See paper, form and offset in platform.cfg}")) << c.paper;
  }
}

TEST(PrintJob, FileJobReplacesTheOldFileOnlyAtTheEnd) {
  JobFixture fx;
  testing_support::write_file(fx.drive_c / "VOSKLIST.TXT", "old");
  fx.screen().set_cursor(5, 0);
  auto job = print::PrintJob::to_file(fx.st, "C:VOSKLIST.TXT");
  ASSERT_TRUE(job);
  EXPECT_EQ(fx.row(11, 34, 12), "Writing File");
  EXPECT_EQ(fx.row(12, 30, 20), "{Press ESC To Abort}");
  job->line("one");
  // The new text is kept apart until finish, so a reader of the file still gets the old one here.
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), "old");
  job->form_feed();  // no form feed in a file
  job->finish();
  // finish adds \x1a, the DOS end-of-file mark. The form feed asked for above is absent.
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), "\r\none\x1a");
  // The working copy must not remain beside the finished file.
  EXPECT_EQ(fx.files_on_c(), std::vector<std::string>{"VOSKLIST.TXT"});
  EXPECT_EQ(fx.printed(), "");
  EXPECT_EQ(fx.row(6, 0, 5), "     ");
  EXPECT_TRUE(fx.out.console());
}

TEST(PrintJob, FileAbandonedWithEscIsStillPutInPlace) {
  JobFixture fx;
  testing_support::write_file(fx.drive_c / "VOSKLIST.TXT", "old");
  // P is read first and passed over, so the Esc is met before the second entry.
  fx.con.type_ahead('P').type_ahead(Esc);
  auto job = print::PrintJob::to_file(fx.st, "C:VOSKLIST.TXT");
  ASSERT_TRUE(job);
  EXPECT_EQ(fx.three_entries(*job), 1);
  EXPECT_TRUE(fx.con.seen.empty()) << "P does not pause a file";
  // Esc still leads to finish, which puts the shortened file in place of the old one.
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), "\r\none\x1a");
}

TEST(PrintJob, FileJobLeftByAFaultKeepsTheOldFile) {
  JobFixture fx;
  // The scope below destroys the job without finish, as an exception would. That must drop the new
  // text, remove the working copy and give output back to the console.
  testing_support::write_file(fx.drive_c / "VOSKLIST.TXT", "old");
  {
    auto job = print::PrintJob::to_file(fx.st, "C:VOSKLIST.TXT");
    job->line("one");
  }
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), "old");
  EXPECT_EQ(fx.files_on_c(), std::vector<std::string>{"VOSKLIST.TXT"});
  EXPECT_TRUE(fx.out.console());
  EXPECT_FALSE(fx.out.alternate_open());
}

TEST(PrintJob, FileThatCannotBeMadeIsNamedAndNothingIsWritten) {
  JobFixture fx;
  fx.con.key('x');
  // No job is handed out when the file cannot be opened; the message has already been shown and
  // answered with the x.
  EXPECT_EQ(print::PrintJob::to_file(fx.st, "C:NO\\SUCH\\VOSKLIST.TXT"), nullptr);
  ASSERT_EQ(fx.con.seen.size(), 1u);
  EXPECT_TRUE(fx.shown("Error Writing File C:NO\\SUCH\\VOSKLIST.TXT"));
  EXPECT_TRUE(fx.out.console());
  EXPECT_FALSE(fx.out.alternate_open());
  fx.con.key('x');
  EXPECT_EQ(print::PrintJob::to_file(fx.st, "Q:VOSKLIST.TXT"), nullptr) << "a drive that does not exist";
  EXPECT_TRUE(fx.shown("Error Writing File Q:VOSKLIST.TXT"));
}

TEST(PrintJob, FullDiskStopsTheJobKeepsTheOldFileAndSaysSo) {
  JobFixture fx;
  testing_support::write_file(fx.drive_c / "CATALOG.TXT", "old");
  fx.con.key('x');
  auto job = print::PrintJob::to_file(fx.st, "C:CATALOG.TXT");
  ASSERT_TRUE(job);
  int entries = 0;
  {
    // A line is 1002 bytes with its CR LF, so 199 whole lines fit. Writes may reach the file later
    // than that, hence the generous bound on the loop.
    testing_support::FileSizeLimit full(200000);
    // stop_pending also turns true after a failed write, not just for Esc.
    while (entries < 10000 && !job->stop_pending()) {  // up to 10 MB, the file's writes several of them
      job->line(std::string(1000, 'x'));
      ++entries;
    }
    // Finished while the limit still holds, so that text held back until now cannot slip through
    // and make the job look whole.
    job->finish();
  }
  EXPECT_LT(entries, 10000) << "the job stops once the file takes no more";
  EXPECT_EQ(fx.on_c("CATALOG.TXT"), "old");
  EXPECT_EQ(fx.files_on_c(), std::vector<std::string>{"CATALOG.TXT"});
  ASSERT_EQ(fx.con.seen.size(), 1u);
  EXPECT_TRUE(fx.shown("Error Writing File C:CATALOG.TXT"));
  EXPECT_TRUE(fx.shown("{File Too Large}"));
  EXPECT_TRUE(fx.out.console());
}

}  // namespace
}  // namespace print_test
