// What the label and sleeve builders are given in their tests: the disk
// "   7" GAMES DISK with numbered file lines, and the printer sequences of
// fixed codes (golden/README.md).
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print/printed_lines.h"
#include "print_fixture.h"

namespace print_test {

// The sequences of 10 cpi P, double high/wide W, condensed SI (15),
// subscript S and n/72 line spacing A, byte by byte.
inline const print::LabelCodes kCodes{.pica = "\x1bP",
                                      .double_on = "\x1bW\x01",
                                      .double_off = std::string("\x1bW\x00", 3),
                                      .condensed = "\x1b\x0f",
                                      .subscript = "\x1bS1\x01",
                                      .line_spacing_6 = "\x1b" "A\x06"};
// Codes never set: a blank in each code's place.
inline const print::LabelCodes kNoCodes{.pica = "\x1b ",
                                        .double_on = "\x1b \x01",
                                        .double_off = std::string("\x1b \x00", 3),
                                        .condensed = "\x1b ",
                                        .subscript = "\x1b 1\x01",
                                        .line_spacing_6 = "\x1b \x06"};

inline std::string n(char c, size_t count) { return std::string(count, c); }
inline std::string blanks(size_t count) { return std::string(count, ' '); }

// A printed line: CR LF, then the text.
inline std::string line(std::string_view text) { return "\r\n" + std::string(text); }
inline std::string empty_lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "\r\n";
  return s;
}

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
