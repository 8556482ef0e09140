// The Listing, to the file and to the printer, compared byte for byte:
// one disk, a full page of 27, 28 disks over two pages, an empty choice,
// Esc before a disk, a blank printer code, and a file that cannot be
// written whole.
#include <gtest/gtest.h>

#include "print/print.h"
#include "report_texts.h"

namespace print_test {
namespace {

using platform::key::Esc;

// Runs the Listing through the menu and builds the headings expected of it, one form for the file
// and one for the printer.
struct ListingFixture : PrintFixture {
  // Taken from the State, so the expected text follows the date the run itself uses.
  std::string as_of() { return "As Of:" + core::today_text(st); }
  // The Listing of All, answered `answer`.
  bool listing(int disks, int answer, std::initializer_list<int> type_ahead = {}) {
    catalogue(numbered_disks(disks), {});
    // A chooses all disks, L the Listing; `answer` goes to the printer or file question.
    con.keys({'A', 'L', answer});
    // Type-ahead is what the run finds when it looks for Esc between disks, apart from the keys
    // that answer a waiting question.
    for (int k : type_ahead) con.type_ahead(k);
    // Leaves the menu, so that run() returns true; without it the script would end there and give
    // false.
    con.key(Esc);
    return run(print::LNL);
  }
  // The title comes with its leading blanks because page two of the file has 7 where page one has
  // 9.
  std::string file_heading(const std::string& title = "         Vellix Listing", int page = 1) {
    return NL + "Page" + right(page, 10) + title + NL + as_of() + NL + " " + NL + kListingHeading;
  }
  // On page one a line end follows the `elite` code; on later pages the page line comes directly
  // after it.
  std::string printer_heading(const std::string& elite, int page = 1) {
    const std::string page_line = "Page" + right(page, 10) + "\x0E" + "         Vellix Listing";
    if (page == 1) return NL + NL + NL + elite + NL + page_line + NL + as_of() + NL + " " + NL + kListingHeading;
    return NL + NL + NL + elite + page_line + NL + as_of() + NL + " " + NL + kListingHeading;
  }
  // Only the file ends this way, with the DOS end-of-file character; printer output ends with a
  // form feed.
  const std::string end_of_file = NL + NL + NL + "\x1a";
};

TEST(Listing, OneDiskFillsItsPageWithSingleBlanks) {
  ListingFixture fx;
  EXPECT_TRUE(fx.listing(1, 'F'));
  // Counter 6, 8 after the disk; blanks while it is at most 59.
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"),
            fx.file_heading() + listing_disk(1) + times(52, NL + " ") + NL + kFooter + fx.end_of_file);
  EXPECT_EQ(fx.printed(), "");
}

// The counter starts at 6 and each disk adds 2: 6 + 54 is 60, already past 59, so no blank lines
// come before the footer.
TEST(Listing, TwentySevenDisksMakeOneFullPage) {
  ListingFixture fx;
  EXPECT_TRUE(fx.listing(27, 'f'));
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), fx.file_heading() + listing_disks(1, 27) + NL + kFooter + fx.end_of_file);
}

TEST(Listing, TwentyEighthDiskStartsPageTwo) {
  ListingFixture fx;
  EXPECT_TRUE(fx.listing(28, 'x')) << "any answer but P writes the file";
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), fx.file_heading() + listing_disks(1, 27) + NL + kFooter +
                                         fx.file_heading("       Vellix Listing", 2) + listing_disk(28) +
                                         times(52, NL + " ") + NL + kFooter + fx.end_of_file);
}

TEST(Listing, PrinterPagesCarryTheCodes) {
  ListingFixture fx;
  EXPECT_TRUE(fx.listing(28, 'p'));
  EXPECT_EQ(fx.printed(), fx.printer_heading("\x1bM") + listing_disks(1, 27) + NL + kFooter + "\f" +
                              fx.printer_heading("\x1bM", 2) + listing_disk(28) + times(52, NL + " ") + NL +
                              kFooter + "\f");
  EXPECT_EQ(fx.files_on_c(), (std::vector<std::string>{"FOSKS.NTX", "FOSKS.dat", "FOSKS.ent.NTX", "FOSKS.ent.dat", "VOSKS.NTX", "VOSKS.dat"}));
}

TEST(Listing, BlankPrinterCodesAreSentAsBlanks) {
  ListingFixture fx;
  xbase::DbfTable codes(fx.home / "PRINT.SET");
  // Copies the whole record by its length, so that the fields other than ELITE and DW go back
  // unchanged.
  std::string rec(codes.record(1), codes.record_length());
  xbase::store_value(rec.data(), *codes.field("ELITE"), xbase::Value::text(""));
  xbase::store_value(rec.data(), *codes.field("DW"), xbase::Value::text(""));
  codes.write_record(1, rec.data());
  EXPECT_TRUE(fx.listing(1, 'P'));
  // A blank ELITE still sends its ESC, followed by a blank; a blank DW leaves one blank between
  // page number and title.
  EXPECT_EQ(fx.printed(), NL + NL + NL + "\x1b " + NL + "Page         1 " + "         Vellix Listing" + NL +
                              fx.as_of() + NL + " " + NL + kListingHeading + listing_disk(1) +
                              times(52, NL + " ") + NL + kFooter + "\f");
}

// With no disk there is neither blank filling nor footer, but the file still gets its ending and
// the printer its form feed.
TEST(Listing, EmptyChoicePrintsTheFirstHeadingOnly) {
  ListingFixture fx;
  EXPECT_TRUE(fx.listing(0, 'F'));
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), fx.file_heading() + fx.end_of_file);
  ListingFixture printer;
  EXPECT_TRUE(printer.listing(0, 'P'));
  EXPECT_EQ(printer.printed(), printer.printer_heading("\x1bM") + "\f");
}

TEST(Listing, EscBeforeADiskEndsThePageWithoutFooter) {
  ListingFixture fx;
  // The look before disk 1 takes the x, the look before disk 2 finds Esc, so one disk is listed.
  EXPECT_TRUE(fx.listing(3, 'F', {'x', Esc}));
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), fx.file_heading() + listing_disk(1) + fx.end_of_file);
  ListingFixture printer;
  EXPECT_TRUE(printer.listing(3, 'P', {'x', Esc}));
  EXPECT_EQ(printer.printed(), printer.printer_heading("\x1bM") + listing_disk(1) + "\f");
}

TEST(Listing, QuestionAndNotices) {
  ListingFixture fx;
  fx.catalogue(numbered_disks(1), {});
  // No key is left for the question, so the run stops there and the screen can be read as it
  // stands.
  fx.con.keys({'A', 'L'});
  EXPECT_FALSE(fx.run(print::LNL));
  EXPECT_EQ(fx.row(11, 29, 22), "{P}rinter Or {F}ile? P");
  // The prompt is 22 characters from column 29, which puts the pre-set P at column 50.
  EXPECT_EQ(fx.attr(11, 50), fx.st.colours.input);
  EXPECT_EQ(fx.row(12, 36, 8), "{P or F}");
  ListingFixture esc;
  // The first Esc answers the question, the one listing() adds leaves the menu.
  EXPECT_TRUE(esc.listing(1, Esc));
  EXPECT_EQ(esc.files_on_c(), (std::vector<std::string>{"FOSKS.NTX", "FOSKS.dat", "FOSKS.ent.NTX", "FOSKS.ent.dat", "VOSKS.NTX", "VOSKS.dat"}));
  EXPECT_EQ(esc.printed(), "");
  EXPECT_EQ(esc.row(5, 13, 14), "}Lists&Labels{") << "Esc at the question: back to the menu";
}

TEST(Listing, AFileThatCannotBeWrittenWholeLeavesTheOldOne) {
  ListingFixture fx;
  testing_support::write_file(fx.drive_c / "VOSKLIST.TXT", "old listing");
  // Forty disks make well over the 3000 bytes allowed below, so the write fails partway.
  fx.catalogue(numbered_disks(40), {});
  // The x answers the error notice; the script then ends at the menu, which is why run() gives
  // false.
  fx.con.keys({'A', 'L', 'F', 'x'});
  {
    testing_support::FileSizeLimit full(3000);
    EXPECT_FALSE(fx.run(print::LNL));
  }
  EXPECT_EQ(fx.on_c("VOSKLIST.TXT"), "old listing");
  // Nothing but the old listing stands beside the catalogue's files: the failed write leaves no
  // partial file behind.
  EXPECT_EQ(fx.files_on_c(),
            (std::vector<std::string>{"FOSKS.NTX", "FOSKS.dat", "FOSKS.ent.NTX", "FOSKS.ent.dat", "VOSKLIST.TXT", "VOSKS.NTX", "VOSKS.dat"}));
  EXPECT_TRUE(fx.shown_at(11, 23, "Error Writing File C:VOSKLIST.TXT"));
  EXPECT_TRUE(fx.shown_at(12, 32, "{File Too Large}"));
  EXPECT_EQ(fx.row(5, 13, 14), "}Lists&Labels{") << "the program goes on";
}

}  // namespace
}  // namespace print_test
