/*
 * Turns text files of expected printer output into the bytes they stand for, and compares such
 * bytes with what a report printed. Each line of a file is one printed line, with control bytes
 * written as escapes and a $ at its end. The expected stream is rebuilt with a CR LF before every
 * line, the form same_stream splits again. Only when two streams differ are they split, and the
 * first differing line is shown in the files' own notation.
 */
#include "golden.h"

#include <stdexcept>
#include <vector>

#include "support/test_support.h"

namespace print_test {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::runtime_error(std::string("golden file: not a hex digit: ") + c);
}

// One line of a golden file as the bytes it stands for.
std::string unescaped(std::string_view line) {
  // The $ makes blanks at the end of a line visible; a carriage return left after it is refused
  // here too.
  if (line.empty() || line.back() != '$') throw std::runtime_error("golden file: a line without its $");
  line.remove_suffix(1);
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    if (++i == line.size()) throw std::runtime_error("golden file: a lone \\ at a line's end");
    switch (line[i]) {
      case 'e': out += '\x1b'; break;
      case 'f': out += '\f'; break;
      case '\\': out += '\\'; break;
      case 'x':
        // i stands on the x, so both digits at i + 1 and i + 2 must lie within the line.
        if (i + 2 >= line.size()) throw std::runtime_error("golden file: a cut \\x");
        // \xe1 gives 14 * 16 + 1 = 225.
        out += static_cast<char>(hex_digit(line[i + 1]) * 16 + hex_digit(line[i + 2]));
        i += 2;
        break;
      default: throw std::runtime_error(std::string("golden file: unknown escape \\") + line[i]);
    }
  }
  return out;
}

// A printed line in the golden files' form.
std::string escaped(std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (char ch : text) {
    // Where char is signed, a byte from 128 up would be negative and index kHex outside its
    // bounds.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\\') out += "\\\\";
    else if (c == 27) out += "\\e";
    else if (c == 12) out += "\\f";
    else if (c < 32 || c >= 127) out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    else out += ch;
  }
  return out + "$";
}

std::vector<std::string> golden_texts(std::string_view name) {
  const auto path = testing_support::source_dir() / "tests/print/golden" / (std::string(name) + ".txt");
  const std::string file = testing_support::read_file(path);
  // An empty file counts as a missing one, so a test cannot pass against nothing.
  if (file.empty()) throw std::runtime_error("no golden file " + path.string());
  std::vector<std::string> lines;
  for (size_t at = 0; at < file.size();) {
    const size_t end = file.find('\n', at);
    if (end == std::string::npos) throw std::runtime_error("golden file: the last line has no line break");
    lines.push_back(unescaped(std::string_view(file).substr(at, end - at)));
    at = end + 1;
  }
  return lines;
}

// The printed lines of a stream that begins with a line break.
std::vector<std::string> printed_texts(const std::string& stream, bool& well_formed) {
  std::vector<std::string> out;
  // Text before the first line break is in none of the returned lines; this flag alone tells of
  // it.
  well_formed = stream.empty() || stream.starts_with("\r\n");
  for (size_t at = stream.find("\r\n"); at != std::string::npos;) {
    const size_t next = stream.find("\r\n", at + 2);
    // "\r\nA\r\nB" gives A and B; a line break at the very end gives one more, empty line.
    out.push_back(stream.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
    at = next;
  }
  return out;
}

}  // namespace

std::string golden(std::string_view name) {
  std::string out;
  for (const std::string& line : golden_texts(name)) out += "\r\n" + line;
  return out;
}

std::string golden_lines(std::string_view name, size_t first, size_t count) {
  const std::vector<std::string> lines = golden_texts(name);
  // first counts from 0.
  if (first + count > lines.size()) throw std::runtime_error("golden file " + std::string(name) + " is shorter");
  std::string out;
  for (size_t i = first; i < first + count; ++i) out += "\r\n" + lines[i];
  return out;
}

std::string golden_line(std::string_view name, size_t index) {
  // An index past the last line throws std::out_of_range.
  std::string line = golden_texts(name).at(index);
  if (line.ends_with('\f')) line.pop_back();
  return line;
}

::testing::AssertionResult same_stream(const std::string& bytes, const std::string& expected) {
  if (bytes == expected) return ::testing::AssertionSuccess();
  bool got_formed = false, want_formed = false;
  const std::vector<std::string> got = printed_texts(bytes, got_formed), want = printed_texts(expected, want_formed);
  if (got_formed != want_formed) return ::testing::AssertionFailure() << "one stream does not begin with a line break";
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string g = i < got.size() ? escaped(got[i]) : "(no line)";
    const std::string w = i < want.size() ? escaped(want[i]) : "(no line)";
    // An escaped line ends in $, so "(no line)" never equals a printed one.
    if (g != w)
      return ::testing::AssertionFailure() << "line " << i + 1 << " of " << want.size() << " expected, " << got.size()
                                           << " printed\n  expected: " << w << "\n  printed:  " << g;
  }
  // Reached when both streams have text before their first line break and differ only there.
  return ::testing::AssertionFailure() << "the streams differ";
}

}  // namespace print_test
