// What poppler's own tools (pdftotext -bbox, pdfinfo) read back from a PDF:
// the words with their boxes in points, and each page's size. The tests
// measure our printed pages with these, not with our own layout.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct PdfWord {
  int page = 0;  // from 1
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;  // UTF-8
};

// Every word of the PDF in reading order; empty when pdftotext fails.
std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf);

// A line of print put back together from its words: words on one page
// whose boxes share their top form a line, and the blanks between two
// words are as many as the gap holds characters of the second word.
struct PdfLine {
  int page = 0;
  double y_min = 0;
  double x_min = 0;    // the left edge of the first word
  double pitch = 0;    // points per character of the first word
  std::string text;    // UTF-8, blanks where the words leave columns
};
std::vector<PdfLine> pdf_lines(const std::vector<PdfWord>& words);

// "Pages:" and "Page size:" of pdfinfo: the count, and the first page's
// width and height in points (for pdfinfo every page of ours has that size).
struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;
};
PdfInfo pdf_info(const std::filesystem::path& pdf);

}  // namespace testing_support
