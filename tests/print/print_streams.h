// Expected printer streams for labels and sleeves, written out from the
// layouts as they are described to the user (codes, line shapes, widths),
// independently of the builders under test.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "print/printed_lines.h"

namespace print_test {

// Codes of a common dot-matrix command set: 10 cpi P, double high/wide W,
// condensed SI (15), subscript S, n/72 line spacing A.
inline const print::LabelCodes kCodes{'P', 'W', '\x0f', 'S', 'A'};

inline std::string n(char c, size_t count) { return std::string(count, c); }
inline std::string blanks(size_t count) { return std::string(count, ' '); }
inline std::string padded(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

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

// A file line as the catalogue stores it: name 1-12, size ending in 21,
// date in 24-31, description 33-72.
inline std::string file_line(const std::string& name, const std::string& size = "1,024",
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
    lines.push_back(file_line(name, std::to_string(i * 100), "01-05-97", about));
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
