// The Listing, label and sleeve runs printed through the Lists&Labels menu
// to a `pdf:` printer and measured with poppler's tools: the page size,
// where the lines fall on the paper, how long a condensed rule is, and that
// every printed line reads as the stream sent it.
#include <gtest/gtest.h>

#include <cmath>

#include "label_catalogue.h"
#include "base/utf8.h"
#include "platform/cp437.h"
#include "platform/page_setup.h"
#include "platform/platform_config.h"
#include "print/print.h"
#include "support/pdf_text.h"

namespace print_test {
namespace {

using testing_support::pdf_info;
using testing_support::pdf_lines;
using testing_support::pdf_words;
using testing_support::PdfLine;

constexpr double kLeft = 18;  // the default offset, a quarter inch, in points

// The catalogue of the label runs with its printer drawing PDFs on the
// paper `cfg` gives (platform.cfg lines).
struct PdfRun : RunFixture {
  platform::Printer pdf;
  explicit PdfRun(const std::string& cfg)
      : pdf("pdf:print.pdf", home.path(), platform::paper_settings(platform::PlatformConfig::parse(cfg))) {
    out.set_printer_device(&pdf);
  }
  fs::path file() const { return home / "print.pdf"; }
};

using platform::key::Esc;

// The keys typed at the Lists&Labels menu (after the main menu's choice):
// All disks, a report or run, and Esc to leave.
using Keys = std::vector<int>;

void through_menus(RunFixture& fx, const Keys& keys) {
  for (int k : keys) fx.con.key(k);
  fx.con.key(Esc);
  EXPECT_TRUE(fx.run(print::LNL));
}

// The same keys with the raw printer: the stream itself.
std::string stream_of(const Keys& keys) {
  RunFixture fx;
  through_menus(fx, keys);
  return fx.printed();
}

std::vector<PdfLine> printed_lines(PdfRun& fx, const Keys& keys) {
  through_menus(fx, keys);
  return pdf_lines(pdf_words(fx.file()));
}

// A line of the stream as it prints: the codes of the factory PRINT.SET
// taken out, UTF-8, without the blanks at its end.
std::string printed_text(std::string line) {
  static const std::string codes[] = {std::string("\x1bW\x00", 3), "\x1bW\x01", "\x1b@", "\x1b" "A\x06", "\x1b\x0f",
                                      "\x1bP", "\x1bS1\x01", "\x1bM", "\x0e", "\x12", "\f"};
  for (const std::string& code : codes)
    for (size_t at = line.find(code); at != std::string::npos; at = line.find(code, at)) line.erase(at, code.size());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  std::string out;
  for (unsigned char c : line) base::append_utf8(out, platform::cp437_to_unicode(c));
  return out;
}

// What the stream prints, line by line, the lines without a character left out.
std::vector<std::string> texts_of(const std::string& stream) {
  std::vector<std::string> out;
  for (const std::string& l : lines_of(stream))
    if (std::string t = printed_text(l); t.find_first_not_of(' ') != std::string::npos) out.push_back(t);
  return out;
}

// The PDF's lines with the blanks before their first word put back.
std::vector<std::string> texts_of(const std::vector<PdfLine>& lines) {
  std::vector<std::string> out;
  for (const PdfLine& l : lines) {
    long columns = std::lround((l.x_min - kLeft) / l.pitch);
    out.push_back(std::string(static_cast<size_t>(std::max(0L, columns)), ' ') + l.text);
  }
  return out;
}

double top_of(const std::vector<PdfLine>& lines, const std::string& start) {
  for (const PdfLine& l : lines)
    if (l.text.starts_with(start)) return l.y_min;
  ADD_FAILURE() << "no line begins with " << start;
  return 0;
}

TEST(PrintedPdf, ListingPageAndEveryLineAsSent) {
  for (const char* paper : {"paper = letter\n", "paper = a4\n"}) {
    PdfRun fx(paper);
    auto lines = printed_lines(fx, {'A', 'L', 'P'});
    auto info = pdf_info(fx.file());
    EXPECT_EQ(info.pages, 1) << paper;  // nothing after the final form feed
    EXPECT_NEAR(info.width, std::string(paper).find("a4") != std::string::npos ? 595.276 : 612, 0.01) << paper;
    EXPECT_EQ(texts_of(lines), texts_of(stream_of({'A', 'L', 'P'}))) << paper;
    // The Listing's lines are a sixth of an inch apart at 12 cpi.
    EXPECT_NEAR(top_of(lines, "As Of:") - top_of(lines, "Page"), 12, 0.001);
    for (const PdfLine& l : lines) {
      if (l.text.starts_with("Vosk")) {
        EXPECT_NEAR(l.pitch, 6, 0.001);
      }
    }
  }
}

TEST(PrintedPdf, LabelHeadersOneLabelApartAndEveryLineAsSent) {
  struct Case {
    Keys keys;
    const char* paper;
    double apart;
  } cases[] = {
      {{'A', 'N', 'L', 'N'}, "form = 10.5\n", 108},  // large: 1.5 inch, seven to the page
      {{'A', 'N', 'M', 'N'}, "form = 10\n", 144},    // medium: 2 inches
      {{'A', 'N', 'S', 'N'}, "form = 10\n", 72},     // small: 1 inch
      {{'A', 'D', 'L', 'N'}, "form = 10.5\n", 108},
      {{'A', 'D', 'M', 'N'}, "paper = a4\nform = 10\n", 144},
      {{'A', 'D', 'S', 'N'}, "form = 10\n", 72},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(1, static_cast<char>(c.keys[1])) + static_cast<char>(c.keys[2]);
    PdfRun fx(c.paper);
    auto lines = printed_lines(fx, c.keys);
    EXPECT_NEAR(top_of(lines, "2 MANY FILES") - top_of(lines, "1 ONE FILE"), c.apart, 0.001) << what;
    EXPECT_EQ(texts_of(lines), texts_of(stream_of(c.keys))) << what;
    EXPECT_EQ(pdf_info(fx.file()).pages, 1) << what;
  }
}

TEST(PrintedPdf, LargeLabelRuleIsSixtyFiveCharactersAtSeventeenCpi) {
  PdfRun fx("form = 10.5\n");
  printed_lines(fx, {'A', 'N', 'L', 'N'});
  int rules = 0;
  for (const auto& w : pdf_words(fx.file())) {
    if (w.text != n('_', 65) && w.text != n('-', 65)) continue;
    ++rules;
    EXPECT_NEAR(w.x_max - w.x_min, 65 * 72 / (120.0 / 7), 0.001) << w.text;  // 273 points
    EXPECT_NEAR(w.x_min, kLeft, 0.001);
  }
  EXPECT_EQ(rules, 6);  // each disk: the rule of underscores and the two of dashes
}

TEST(PrintedPdf, SleeveFoldAndPagesAndEveryLineAsSent) {
  for (const char* paper : {"paper = letter\n", "paper = a4\n"}) {
    PdfRun fx(paper);
    auto lines = printed_lines(fx, {'A', 'K'});
    auto info = pdf_info(fx.file());
    EXPECT_EQ(info.pages, 2) << paper;  // one sleeve a page; nothing after the last form feed
    EXPECT_EQ(texts_of(lines), texts_of(stream_of({'A', 'K'}))) << paper;
    for (int page = 1; page <= 2; ++page) {
      std::vector<PdfLine> on_page;
      for (const PdfLine& l : lines)
        if (l.page == page) on_page.push_back(l);
      ASSERT_GT(on_page.size(), 4u);
      // The top edge is the third line, the first content line the fourth.
      const double fold = top_of(on_page, "|___________....");
      EXPECT_NEAR(fold - on_page[2].y_min, 43 * 6, 0.001) << paper << page;
      EXPECT_NEAR(fold - on_page[3].y_min, 42 * 6, 0.001) << paper << page;
      // The title 1/6 inch below the cut line on every sleeve, clear of its
      // dashes, and the top edge 6/72 inch below the title.
      EXPECT_NEAR(on_page[1].y_min - on_page[0].y_min, 6.6592, 0.001) << paper << page;
      EXPECT_NEAR(on_page[2].y_min - on_page[1].y_min, 11.3408, 0.001) << paper << page;
      // The 119 condensed characters of the cut line: 6.94 inches.
      EXPECT_EQ(on_page[0].text, n('-', 119));
      EXPECT_NEAR(on_page[0].pitch * 119, 119 * 72 / (120.0 / 7), 0.001);
    }
  }
}

}  // namespace
}  // namespace print_test
