// Printer pages drawn as PDF and PNG, measured with poppler's tools.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "platform/cairo_library.h"
#include "platform/cp437.h"
#include "platform/page_setup.h"
#include "platform/platform_config.h"
#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "platform/printer_pages_cairo.h"
#include "platform/printer_render.h"
#include "support/pdf_text.h"
#include "support/printer_font.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::font_has_every_cp437_glyph;
using testing_support::pdf_info;
using testing_support::pdf_lines;
using testing_support::pdf_words;
using testing_support::PdfLine;
using testing_support::read_file;
using testing_support::regular_font_file;
using testing_support::TempDir;
using testing_support::write_file;

namespace {

// The program's printer sequences with the factory codes (12 cpi M, 10 cpi
// P, enlarged SO, double W, condensed SI, subscript S, line spacing A).
const std::string NL = "\r\n";
const std::string ESC = "\x1b";
// Strings at namespace scope are built in the order they stand in the file, so ESC has to come
// before this line and this one before kCondensedSubscript.
const std::string kSubscript = ESC + "S1\x01";
const std::string kCondensedSubscript = ESC + "P" + kSubscript + ESC + "\x0f";

// ESC @ first clears the subscript and condensed print that the line before may have left on.
// Double width is on for the title alone, and the codes after it set the print for the lines that
// follow. The zero that ends it is added as std::string(1, '\0'), because a string made from a
// literal would stop at that byte.
std::string label_header(const std::string& text) {
  return ESC + "@" + ESC + "A\x06" + ESC + "\x0f" + ESC + "W\x01" + text + ESC + "W" + std::string(1, '\0') +
         kCondensedSubscript;
}

// A name label run: each label `lines` long, its header, a rule of
// `rule` underscores, rows of names and the two blank lines at its foot.
std::string label_run(int labels, int lines, int rule) {
  // Every line starts with its line feed, so a label takes exactly `lines` feeds: one for the
  // header, one for the rule, lines - 4 for the names and two at the foot. For 18 lines that is 1
  // + 1 + 14 + 2, and at 6/72 inch each the labels lie 108 points apart.
  std::string s;
  for (int k = 0; k < labels; ++k) {
    s += NL + label_header("123" + std::to_string(k) + " DISK TITLE " + std::to_string(k));
    s += NL + std::string(static_cast<size_t>(rule), '_');
    for (int row = 3; row <= lines - 2; ++row) s += NL + "FILE" + std::to_string(row) + ".EXT";
    s += NL + NL;
  }
  return s + NL + "\x12" + ESC + "@";
}

// The callers choose p and q so that blanks and text fill 94 columns; with the fixed 25 around
// them the line is 119 wide, like the cut line. A file row is 16 + 61 + 17 = 94.
std::string front(const std::string& t, int p, int q) {
  return "|" + std::string(11, ' ') + "." + std::string(p, ' ') + t + std::string(q, ' ') + "." + std::string(10, ' ') + "|";
}
std::string back(const std::string& t, int p, int r) { return std::string(12, ' ') + "|" + std::string(p, ' ') + t + std::string(r, ' ') + "|"; }

// One sleeve of a disk with two files, as the program sends it; `lines`
// gets the text of every printed line in order.
std::string sleeve(std::vector<std::string>* lines) {
  std::string s;
  // Sends a line and records its text without the codes, so the list holds what should be seen on
  // the page. The title goes round this helper because codes follow its text as well as precede
  // it.
  auto line = [&](const std::string& codes, const std::string& text) {
    s += NL + codes + text;
    lines->push_back(text);
  };
  line(kCondensedSubscript, std::string(119, '-'));
  s += NL + ESC + "@" + ESC + "A\x06" + ESC + "\x0f" + ESC + "W\x01" + std::string(15, ' ') + "  12 SLEEVE TITLE" +
       ESC + "W" + std::string(1, '\0') + kCondensedSubscript;
  lines->push_back(std::string(15, ' ') + "  12 SLEEVE TITLE");
  line("", "|" + std::string(11, ' ') + "." + std::string(15, ' ') + std::string(63, '_') + std::string(16, ' ') + "." +
               std::string(10, ' ') + "|");
  const std::string rows[] = {"README.TXT   12-01-93 Read me first" + std::string(26, ' '),
                              "GAME.EXE     01-02-94 A game" + std::string(33, ' ')};
  int n = 1;
  for (const std::string& r : rows) line("", front(r, 16, 17)), ++n;
  line("", front(std::string(63, '-'), 15, 16)), ++n;
  line("", front("Free: 1,200 bytes" + std::string(53, ' '), 15, 9)), ++n;
  for (; n <= 42; ++n) line("", front("", 94, 0));
  line("", "|" + std::string(11, '_') + std::string(96, '.') + std::string(10, '_') + "|");
  for (n = 44; n <= 103; ++n) line("", back("", 94, 0));
  line("", std::string(12, ' ') + "|" + std::string(94, '_') + "|");
  return s + "\f" + NL + "\x12" + ESC + "@";
}

std::string utf8(const std::string& cp437) {
  std::string out;
  for (unsigned char c : cp437) base::append_utf8(out, cp437_to_unicode(c));
  return out;
}

std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The line as printed: blanks for the columns before its first word.
std::string with_indent(const PdfLine& line, double left_pt) {
  // The blanks are worked out from the first word's distance to column 0. A sleeve's back line
  // starts 50.4 points in at a pitch of 4.2, which is 12 columns; the double-width title has a
  // pitch of 8.4, so the line's own pitch must be used.
  long columns = std::lround((line.x_min - left_pt) / line.pitch);
  // A word slightly left of column 0 must not give a negative count, which would be huge as a
  // size_t.
  return std::string(static_cast<size_t>(std::max(0L, columns)), ' ') + line.text;
}

PageSetup setup(double form) {
  PageSetup p;
  p.form = form;
  return p;
}

// The same paper has to go to the layout and to the drawing, since one places the runs and the
// other sizes the sheet. Each call with the same directory writes over out.pdf, so a test must
// read one file before it makes the next.
std::string pdf_of(const std::string& stream, const PageSetup& paper, const TempDir& dir) {
  std::string path = (dir / "out.pdf").string();
  write_file(path, draw_pdf(lay_out_printer_stream(stream, paper.geometry()), paper));
  return path;
}

// The tops of the lines whose text begins with `start`, page by page.
std::vector<double> tops_of(const std::vector<PdfLine>& lines, const std::string& start, int page = 0) {
  std::vector<double> tops;
  for (const PdfLine& l : lines)
    if ((page == 0 || l.page == page) && l.text.starts_with(start)) tops.push_back(l.y_min);
  return tops;
}

}  // namespace

// A bad line costs only its own setting and is reported once: "paper = banana" with "form = 10.5"
// falls back to letter and keeps the 10.5. Capitals do not matter, as A4 and 4X1.5 show.
TEST(PaperSettings, FromPlatformConfig) {
  struct Case {
    std::string text;
    double width, length, form, left, top;
    std::string why;  // of the line's problem; empty for none
  } cases[] = {
      {"", 8.5, 11, 11, 0.25, 0, ""},
      {std::string(default_platform_config()), 8.5, 11, 11, 0.25, 0, ""},
      {"paper = A4\n", 210 / 25.4, 297 / 25.4, 11, 0.25, 0, ""},
      {"paper = 8.5 x 14\nform = 10.5\noffset = 0x0.5\n", 8.5, 14, 10.5, 0, 0.5, ""},
      {"paper = 4X1.5\nform=1.5\n", 4, 1.5, 1.5, 0.25, 0, ""},
      // Without a form line the form is never longer than the paper.
      {"paper = 4x1.5\n", 4, 1.5, 1.5, 0.25, 0, ""},
      // The print may move up until its first line is at the sheet's top.
      {"offset = 0.1x-0.16\n", 8.5, 11, 11, 0.1, -0.16, ""},
      {"offset = 0x10.8\n", 8.5, 11, 11, 0, 10.8, ""},
      {"paper = legal\n", 8.5, 11, 11, 0.25, 0, "not letter, a4 or WIDTHxLENGTH in inches: letter is used"},
      {"paper = 8.5x0\n", 8.5, 11, 11, 0.25, 0, "not letter, a4 or WIDTHxLENGTH in inches: letter is used"},
      {"paper = banana\nform = 10.5\n", 8.5, 11, 10.5, 0.25, 0, "not letter, a4 or WIDTHxLENGTH in inches: letter is used"},
      {"form = 11in\n", 8.5, 11, 11, 0.25, 0, "not a length in inches: a form of 11 inches is used"},
      {"form = -2\n", 8.5, 11, 11, 0.25, 0, "not a length in inches: a form of 11 inches is used"},
      {"form = 0.01\n", 8.5, 11, 11, 0.25, 0, "shorter than one line (1/6 inch): a form of 11 inches is used"},
      {"form = 30\n", 8.5, 11, 11, 0.25, 0, "longer than the paper (11 inches): a form of 11 inches is used"},
      {"paper = a4\nform = 12\n", 210 / 25.4, 297 / 25.4, 11, 0.25, 0,
       "longer than the paper (11.69 inches): a form of 11 inches is used"},
      {"offset = 0.25\n", 8.5, 11, 11, 0.25, 0, "not LEFTxTOP in inches: 0.25x0 is used"},
      {"offset = 9x0\n", 8.5, 11, 11, 0.25, 0, "puts column 0 off the sheet (8.5 inches wide): 0.25x0 is used"},
      {"offset = -0.1x0\n", 8.5, 11, 11, 0.25, 0, "puts column 0 off the sheet (8.5 inches wide): 0.25x0 is used"},
      {"offset = 0x-0.17\n", 8.5, 11, 11, 0.25, 0,
       "puts the first line above the sheet (the top goes up to -0.16): 0.25x0 is used"},
      {"offset = 0x10.9\n", 8.5, 11, 11, 0.25, 0, "puts the first line below the sheet (11 inches long): 0.25x0 is used"},
  };
  for (const Case& c : cases) {
    PaperSettings s = paper_settings(PlatformConfig::parse(c.text));
    if (c.why.empty()) {
      // The message is built only when the check fails, and then there is at least one problem, so
      // problems[0] exists.
      EXPECT_TRUE(s.problems.empty()) << c.text << s.problems[0].why;
    } else {
      ASSERT_EQ(s.problems.size(), 1u) << c.text;
      EXPECT_EQ(s.problems[0].why, c.why) << c.text;
    }
    EXPECT_DOUBLE_EQ(s.setup.width, c.width) << c.text;
    EXPECT_DOUBLE_EQ(s.setup.length, c.length) << c.text;
    EXPECT_DOUBLE_EQ(s.setup.form, c.form) << c.text;
    EXPECT_DOUBLE_EQ(s.setup.left, c.left) << c.text;
    EXPECT_DOUBLE_EQ(s.setup.top, c.top) << c.text;
  }
  EXPECT_EQ(PageSetup{}.geometry(), (PaperGeometry{9180, 11880, 11880, 270, 0}));
  PageSetup a4;
  a4.width = 210 / 25.4;
  a4.length = 297 / 25.4;
  EXPECT_EQ(a4.geometry(), (PaperGeometry{8929, 12628, 11880, 270, 0}));
}

TEST(PrinterFont, DejaVuSansMonoWithEveryCp437Glyph) {
  const std::string file = regular_font_file("DejaVu Sans Mono");
  EXPECT_TRUE(file.ends_with("/DejaVuSansMono.ttf")) << file;
  EXPECT_TRUE(font_has_every_cp437_glyph("DejaVu Sans Mono"));
}

// cairo and fontconfig are loaded at the first drawing; a library that is
// not there is named with its package and the loader's reason.
TEST(PrinterLibraries, LoadedWhenDrawingOrNamedWhenMissing) {
  EXPECT_NE(open_drawing_library("libcairo.so.2", "libcairo2"), nullptr);
  try {
    open_drawing_library("libvellix-absent.so.7", "vellix-absent");
    ADD_FAILURE() << "a missing library was loaded";
  } catch (const DrawError& e) {
    // The text after "cannot be loaded:" is the dynamic loader's own, here in glibc's wording, so
    // another C library could make this comparison fail.
    EXPECT_STREQ(e.what(),
                 "the pdf: and png: printers need libvellix-absent.so.7 (Debian: vellix-absent), which cannot be "
                 "loaded: libvellix-absent.so.7: cannot open shared object file: No such file or directory");
  }
}

// PDF sizes are in points, 72 to the inch: 8.5 by 11 is 612 by 792 and 4 by 1.5 is 288 by 108. The
// form feed at the end must not add a third page.
TEST(PrinterPdf, PageSizeAsConfigured) {
  TempDir dir;
  struct Case {
    PageSetup paper;
    double width, height;
  } cases[] = {{PageSetup{}, 612, 792}, {PageSetup{210 / 25.4, 297 / 25.4, 11, 0.25, 0}, 595.276, 841.89},
               {PageSetup{4, 1.5, 1.5, 0, 0}, 288, 108}};
  for (const Case& c : cases) {
    auto info = pdf_info(pdf_of("one" + NL + "two\fthree\f", c.paper, dir));
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.width, c.width, 0.01);
    EXPECT_NEAR(info.height, c.height, 0.01);
  }
  // Nothing printed: one blank page all the same.
  auto info = pdf_info(pdf_of(NL + "\x12" + ESC + "@", PageSetup{}, dir));
  // draw_pdf still makes a file here, while a Printer given the same stream does not run its
  // command, as PdfPipedIntoTheCommand checks.
  EXPECT_EQ(info.pages, 1);
  EXPECT_TRUE(pdf_words(dir / "out.pdf").empty());
}

TEST(PrinterPdf, LabelHeadersOneLabelApart) {
  TempDir dir;
  struct Case {
    const char* size;
    int lines, rule;
    double apart;  // points
  } cases[] = {{"large", 18, 65, 108}, {"medium", 24, 41, 144}, {"small", 12, 52, 72}};
  for (const Case& c : cases) {
    // Five large labels take 540 points, so the form is 7.5 inches. The first header is one feed
    // of 1/6 inch down, 12 points, because ESC A comes after that feed; the sixth, at 12 + 540,
    // passes the form's end by 12 and lands equally far down page two.
    const double form = 5 * c.apart / 72;  // five labels a page
    auto lines = pdf_lines(pdf_words(pdf_of(label_run(7, c.lines, c.rule), setup(form), dir)));
    std::vector<double> first = tops_of(lines, "1230", 1), headers = tops_of(lines, "123", 1);
    ASSERT_EQ(headers.size(), 5u) << c.size;
    for (size_t i = 1; i < headers.size(); ++i) EXPECT_NEAR(headers[i] - headers[i - 1], c.apart, 0.001) << c.size;
    // The sixth label starts the second page where the first started the first.
    std::vector<double> second = tops_of(lines, "1235", 2);
    ASSERT_EQ(second.size(), 1u) << c.size;
    EXPECT_NEAR(second[0], first[0], 0.001) << c.size;
    EXPECT_EQ(tops_of(lines, "123", 2).size(), 2u) << c.size;
  }
}

TEST(PrinterPdf, CondensedRuleIsItsLengthAtSeventeenCpi) {
  TempDir dir;
  auto words = pdf_words(pdf_of(label_run(1, 18, 65), setup(11), dir));
  int rules = 0;
  for (const auto& w : words) {
    if (w.text != std::string(65, '_')) continue;
    ++rules;
    EXPECT_NEAR(w.x_max - w.x_min, 65 / (120.0 / 7) * 72, 0.001);  // 273 points
    EXPECT_NEAR(w.x_min, 18, 0.001);                                // a quarter inch in
  }
  // Without this count the test would pass unnoticed if no word matched the rule.
  EXPECT_EQ(rules, 1);
}

TEST(PrinterPdf, SleeveFoldAndEveryLineAsSent) {
  TempDir dir;
  std::vector<std::string> sent;
  std::string stream = sleeve(&sent);
  // The sleeve ends in a form feed, so sending it twice makes one page each, and both are compared
  // with the one list that sleeve filled.
  auto info = pdf_info(pdf_of(stream + stream, PageSetup{}, dir));
  EXPECT_EQ(info.pages, 2);  // the page after the last form feed is not there
  auto lines = pdf_lines(pdf_words(dir / "out.pdf"));

  for (int page = 1; page <= 2; ++page) {
    std::vector<std::string> printed;
    for (const PdfLine& l : lines)
      if (l.page == page) printed.push_back(with_indent(l, 18));
    ASSERT_EQ(printed.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(printed[i], trimmed_right(utf8(sent[i]))) << "line " << i;
  }
  // at(0) throws when no line matches, where [0] would read from an empty vector. The three
  // prefixes pick the upper border, the first file row and the dotted row at the fold.
  double top_edge = tops_of(lines, "|           .", 1).at(0);
  double first_content = tops_of(lines, "|           .                README.TXT", 1).at(0);
  double fold = tops_of(lines, "|___________....", 1).at(0);
  EXPECT_NEAR(fold - top_edge, 43 * 6, 0.001);       // 43 lines of 6/72 inch
  EXPECT_NEAR(fold - first_content, 42 * 6, 0.001);  // content line 1 to content line 43
  // 119 condensed characters end 6.94 inches from column 0, inside the sheet.
  for (const auto& w : pdf_words(dir / "out.pdf"))
    if (w.text == std::string(119, '-')) {
      EXPECT_NEAR(w.x_max, 18 + 119 * 7 / 120.0 * 72, 0.001);
    }
}

TEST(PrinterPng, PagesAtOneHundredFiftyDpi) {
  PageSetup a4{210 / 25.4, 297 / 25.4, 11, 0.25, 0};
  for (const PageSetup& paper : {PageSetup{}, a4}) {
    auto pngs = draw_png(lay_out_printer_stream("a\fb", paper.geometry()), paper, kPreviewDpi);
    ASSERT_EQ(pngs.size(), 2u);
    for (const std::string& png : pngs) {
      // A PNG holds its width and height at bytes 16 and 20, after the 8-byte signature and the
      // header chunk's length and type, so the file must reach past byte 23 before they are read.
      ASSERT_GT(png.size(), 24u);
      EXPECT_EQ(png.substr(1, 3), "PNG");
      // Each char goes through uint8_t first; a byte of 0x80 or more in a signed char would
      // otherwise spread its sign over the higher bits.
      auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
      };
      // Letter gives 1275 by 1650 pixels and A4 1240 by 1754, its length of 1753.9 being rounded
      // up.
      EXPECT_EQ(be32(16), std::lround(paper.width * 150));
      EXPECT_EQ(be32(20), std::lround(paper.length * 150));
    }
  }
}

TEST(RenderTarget, FromThePrinterSetting) {
  using K = RenderTarget::Kind;
  // The prefix decides: pdf: names a file, pdf| a command and png: a directory, and the rest is
  // taken over as it is. Settings without one of these, such as a plain file name or |lp, give
  // nullopt.
  EXPECT_EQ(render_target("pdf:labels.pdf"), (RenderTarget{K::PdfFile, "labels.pdf"}));
  EXPECT_EQ(render_target("pdf|lp -d home"), (RenderTarget{K::PdfCommand, "lp -d home"}));
  EXPECT_EQ(render_target("png:preview"), (RenderTarget{K::PngDirectory, "preview"}));
  EXPECT_EQ(render_target("printer.out"), std::nullopt);
  EXPECT_EQ(render_target("|lp"), std::nullopt);
  EXPECT_EQ(render_target("/dev/usb/lp0"), std::nullopt);
}

TEST(RenderedPrinter, PdfFileHoldsTheLastJob) {
  TempDir dir;
  Printer p("pdf:labels.pdf", dir.path());
  p.write("first" + NL);
  p.write("page\f");
  p.write("second page\f");
  EXPECT_FALSE(std::filesystem::exists(dir / "labels.pdf"));  // drawn at the release
  EXPECT_TRUE(p.release().ok());
  EXPECT_EQ(pdf_info(dir / "labels.pdf").pages, 2);
  p.write("another job");
  EXPECT_TRUE(p.release().ok());
  EXPECT_EQ(pdf_info(dir / "labels.pdf").pages, 1);
  auto words = pdf_words(dir / "labels.pdf");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text + " " + words[1].text, "another job");
  // Only the finished PDF may remain; a helper file left from the writing would show up here.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"labels.pdf"});
}

TEST(RenderedPrinter, FailuresSayWhyAndEndTheJob) {
  TempDir dir;
  // A directory that is not there: the release fails, and the next job
  // does not carry the failed one's pages.
  Printer p("pdf:out/job.pdf", dir.path());
  p.write("lost");
  const std::string why = p.release().error;
  EXPECT_NE(why.find("out/job.pdf"), std::string::npos) << why;
  // With the directory in place the same Printer can succeed, and the words read below must be the
  // new job's alone.
  std::filesystem::create_directory(dir / "out");
  p.write("next");
  EXPECT_TRUE(p.release().ok());
  auto words = pdf_words(dir / "out/job.pdf");
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0].text, "next");

  // Paper settings that cannot be read: the job is drawn on letter.
  Printer bad("pdf:x.pdf", dir.path(), paper_settings(PlatformConfig::parse("paper = legal\n")));
  bad.write("x");
  EXPECT_TRUE(bad.release().ok());
  EXPECT_NEAR(pdf_info(dir / "x.pdf").width, 612, 0.01);

  // cat reads the whole PDF before the exit, so the write into the pipe does not break off early
  // and status 3 is what gets reported.
  Printer failing("pdf|cat >/dev/null; exit 3", dir.path());
  failing.write("x");
  EXPECT_EQ(failing.release().error, "printer command failed (status 3)");
}

TEST(RenderedPrinter, PdfPipedIntoTheCommand) {
  TempDir dir;
  std::string out = (dir / "piped.pdf").string();
  Printer p("pdf|cat > '" + out + "'", dir.path(), paper_settings(PlatformConfig::parse("paper = a4\n")));
  p.write("to the command");
  EXPECT_TRUE(p.release().ok());
  auto info = pdf_info(out);
  EXPECT_EQ(info.pages, 1);
  EXPECT_NEAR(info.width, 595.276, 0.01);
  // A job that prints nothing sends the command nothing.
  std::filesystem::remove(out);
  p.write(NL + "\x12" + ESC + "@");
  EXPECT_TRUE(p.release().ok());
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(RenderedPrinter, PngPreviewReplacesThePagesOfTheLastJob) {
  TempDir dir;
  std::filesystem::create_directory(dir / "preview");
  write_file(dir / "preview/notes.txt", "mine");
  Printer p("png:preview", dir.path());
  p.write("one\ftwo\fthree\f");
  EXPECT_TRUE(p.release().ok());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  auto names = [&] {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir / "preview")) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"notes.txt", "page-001.png", "page-002.png", "page-003.png"}));
  p.write("only one");
  EXPECT_TRUE(p.release().ok());
  // The second job has one page, so page-002 and page-003 must be gone, or the directory would
  // show two jobs mixed; notes.txt is not a page and stays.
  EXPECT_EQ(names(), (std::vector<std::string>{"notes.txt", "page-001.png"}));
  EXPECT_EQ(read_file(dir / "preview/page-001.png").substr(1, 3), "PNG");
}
