/*
 * Runs the poppler command-line tools on a PDF and parses their text output into plain structs.
 * Words come from the XHTML of pdftotext, tagged with a page number counted while parsing; lines
 * are then rebuilt purely from the word boxes, without another look at the file. A tool that fails
 * yields an empty or zero result, not an exception, so callers see the failure in their own
 * comparisons.
 */
#include "support/pdf_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>

#include "support/test_support.h"

namespace testing_support {

namespace {

std::string quoted(const std::filesystem::path& p) {
  std::string s = "'";
  for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return s + "'";
}

// Turns the XHTML entities back into characters. &amp; comes last in the table: done first,
// "&amp;lt;" would become "&lt;" and then wrongly "<".
std::string unescaped(const std::string& s) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  std::string out = s;
  for (auto [from, to] : entities) {
    // The search resumes behind the replacement, so a character just put in is not examined again.
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + std::strlen(to)))
      out.replace(at, std::strlen(from), to);
  }
  return out;
}

// Counts characters by skipping UTF-8 continuation bytes (binary 10xxxxxx): "é" has two bytes and
// counts as one.
size_t utf8_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::vector<PdfWord> pdf_words(const std::filesystem::path& pdf) {
  int status = 0;
  std::string xhtml = run_command("pdftotext -bbox " + quoted(pdf) + " - 2>/dev/null", &status);
  std::vector<PdfWord> words;
  if (status != 0) return words;
  static const std::regex page_or_word(
      "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
  int page = 0;
  for (std::sregex_iterator it(xhtml.begin(), xhtml.end(), page_or_word), end; it != end; ++it) {
    const std::smatch& m = *it;
    // The page alternative of the pattern has no groups, so an unmatched first group means a new
    // page has begun.
    if (!m[1].matched) {
      ++page;
      continue;
    }
    words.push_back(PdfWord{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), unescaped(m[5])});
  }
  return words;
}

std::vector<PdfLine> pdf_lines(const std::vector<PdfWord>& words) {
  std::vector<PdfLine> lines;
  // Words of one line share their top to well within a hundredth of a point.
  std::map<std::pair<int, long>, std::vector<const PdfWord*>> by_line;
  // Rounding to hundredths gives a key that tiny differences do not split: 72.001 and 72.004 both
  // become 7200. The map's order then yields the lines by page and from the top down.
  for (const PdfWord& w : words) by_line[{w.page, std::lround(w.y_min * 100)}].push_back(&w);
  for (auto& [key, line_words] : by_line) {
    std::sort(line_words.begin(), line_words.end(), [](auto* a, auto* b) { return a->x_min < b->x_min; });
    PdfLine line;
    line.page = key.first;
    line.y_min = line_words.front()->y_min;
    line.x_min = line_words.front()->x_min;
    const PdfWord& first = *line_words.front();
    // A word of five characters 36 points wide has a pitch of 7.2.
    line.pitch = (first.x_max - first.x_min) / static_cast<double>(utf8_length(first.text));
    const PdfWord* before = nullptr;
    for (const PdfWord* w : line_words) {
      if (before) {
        // The blanks between two words are as wide as the characters of the
        // word after them (enlarged print starts before its blanks).
        double pitch = (w->x_max - w->x_min) / static_cast<double>(utf8_length(w->text));
        // A gap of 14.4 points at pitch 7.2 becomes two blanks. At least one is put in, so
        // touching words stay apart.
        line.text.append(static_cast<size_t>(std::max(1L, std::lround((w->x_min - before->x_max) / pitch))), ' ');
      }
      line.text += w->text;
      before = w;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

PdfInfo pdf_info(const std::filesystem::path& pdf) {
  std::string text = run_command("pdfinfo " + quoted(pdf) + " 2>/dev/null");
  PdfInfo info;
  std::smatch m;
  // Without a match, the zeros of PdfInfo remain.
  if (std::regex_search(text, m, std::regex("Pages: +([0-9]+)"))) info.pages = std::stoi(m[1]);
  if (std::regex_search(text, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) {
    info.width = std::stod(m[1]);
    info.height = std::stod(m[2]);
  }
  return info;
}

}  // namespace testing_support
