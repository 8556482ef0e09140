#include "print/printed_lines.h"

namespace print {

std::string small_print(const LabelCodes& codes) {
  return {'\x1b', codes.CPII, '\x1b', codes.SUB, '1', '\x01', '\x1b', codes.CCPI};
}

void put_line(std::vector<PrintedLine>& out, std::string_view text, Checks checks) {
  std::string bytes = "\r\n";
  bytes += text;
  out.push_back({std::move(bytes), checks});
}

std::string bytes_of(const PrintedLines& lines) {
  std::string out;
  for (const PrintedLine& l : lines) out += l.bytes;
  return out;
}

}  // namespace print
