// Expected printer streams for labels and sleeves, written out from the
// layouts as they are described to the user (codes, line shapes, widths),
// independently of the builders under test.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "print/printed_lines.h"
#include "print_fixture.h"
#include "support/script_console.h"

namespace print_test {

// The sequences for the code variables given (CPII, DDH, CCPI, SUB, LFED).
inline print::LabelCodes codes_for(std::string CPII, std::string DDH, std::string CCPI, std::string SUB,
                                   std::string LFED) {
  testing_support::ScriptConsole con;
  core::State st{con};
  st.CPII = CPII;
  st.DDH = DDH;
  st.CCPI = CCPI;
  st.SUB = SUB;
  st.LFED = LFED;
  return print::label_codes(st);
}
// Codes of a common dot-matrix command set, as PRINT.SET holds them (a
// character and blanks): 10 cpi P, double high/wide W, condensed SI (15),
// subscript S, n/72 line spacing A.
inline const print::LabelCodes kCodes = codes_for("P  ", "W  ", "\x0f  ", "S  ", "A  ");
// Codes never set.
inline const print::LabelCodes kNoCodes = codes_for("", "", "", "", "");

inline std::string n(char c, size_t count) { return std::string(count, c); }
inline std::string blanks(size_t count) { return std::string(count, ' '); }

// A printed line: CR LF, then the text.
inline std::string line(std::string_view text) { return "\r\n" + std::string(text); }
inline std::string empty_lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\r\n";
  return s;
}

// Name and description label header: ESC @; ESC A 6; ESC SI; ESC W 1;
// text; ESC W 0; ESC P; ESC S "1" 1; ESC SI.
inline std::string label_header(std::string_view text) {
  return std::string("\x1b@\x1b" "A\x06\x1b\x0f\x1bW\x01") + std::string(text) +
         std::string("\x1bW\x00\x1bP\x1bS1\x01\x1b\x0f", 11);
}
// Quik label header: ESC @; ESC SI; ESC W 1; text; ESC W 0; ESC P; ESC SI.
inline std::string quik_header(std::string_view text) {
  return std::string("\x1b@\x1b\x0f\x1bW\x01") + std::string(text) + std::string("\x1bW\x00\x1bP\x1b\x0f", 7);
}
inline const std::string kEndOfRun = "\r\n\x12\x1b@";

// Sleeve line shapes, column by column: a front line around a text with
// p blanks before and q after, a back line with p before and r after.
inline std::string front(const std::string& t, int p, int q) {
  return "|" + blanks(11) + "." + blanks(p) + t + blanks(q) + "." + blanks(10) + "|";
}
inline std::string back(const std::string& t, int p, int r) {
  return blanks(12) + "|" + blanks(p) + t + blanks(r) + "|";
}
inline const std::string kFold = "|" + n('_', 11) + n('.', 96) + n('_', 10) + "|";
inline const std::string kBottom = blanks(12) + "|" + n('_', 94) + "|";
inline const std::string kFrontFiller = "|" + blanks(11) + "." + blanks(94) + "." + blanks(10) + "|";
inline const std::string kBackFiller = blanks(12) + "|" + blanks(94) + "|";
// The cut line with its prefix (ESC P, ESC S "1" 1, ESC SI), the title
// line around 15 blanks and the heading text, the top edge.
inline std::string sleeve_heading(const std::string& heading_text) {
  return line(std::string("\x1bP\x1bS1\x01\x1b\x0f", 8) + n('-', 119)) + line(label_header(blanks(15) + heading_text)) +
         line("|" + blanks(11) + "." + blanks(15) + n('_', 63) + blanks(16) + "." + blanks(10) + "|");
}
// The bottom edge and the form feed.
inline const std::string kSleeveEnd = line(kBottom) + "\f";

// A file line as the catalogue stores it: name 1-12, size ending in 21,
// date in 24-31, description 33-72.
inline std::string dated_file_line(const std::string& name, const std::string& size = "1,024",
                             const std::string& date = "01-05-97", const std::string& description = "") {
  std::string l = padded(name, 12) + blanks(9 - size.size()) + size + blanks(2) + date + " " + description;
  return padded(l, 72);
}

// Lines named F0001.TXT, F0002.TXT, ..., each with a description naming
// its number.
inline std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char name[16], about[40];
    std::snprintf(name, sizeof name, "F%04d.TXT", i);
    std::snprintf(about, sizeof about, "about file %04d", i);
    lines.push_back(dated_file_line(name, std::to_string(i * 100), "01-05-97", about));
  }
  return lines;
}

inline print::DiskText sample_disk() {
  return {"   7", padded("GAMES DISK", 21),
          padded("123,456 BYTES IN 70 FILES WITH 1,234,567 BYTES FREE ON THIS DISK XY", 70),
          padded("first remark line, about the games on this disk and what they need", 65),
          padded("second remark line", 65)};
}

// The stream split into its lines (what stands between line breaks; a
// stream begins with a line break, so the first piece is dropped).
inline std::vector<std::string> lines_of(const std::string& stream) {
  std::vector<std::string> out;
  size_t at = stream.find("\r\n");
  while (at != std::string::npos) {
    size_t next = stream.find("\r\n", at + 2);
    out.push_back(stream.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
    at = next;
  }
  return out;
}

}  // namespace print_test
