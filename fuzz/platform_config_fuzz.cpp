// platform.cfg: any text parses, and what it says survives being written
// back: the text the configuration writes reads as the same drives,
// printer, paper, form, offset and folders, with the same problems, and
// is written back unchanged after that. A drive set as `mount` sets it
// (a value without control characters) reads back as that value, every
// other setting as before. The paper settings are lengths a sheet can
// have, the form no longer than the paper, and turn into layout units
// without overflow.
//
// The input: split by fuzz::split_input; its first piece is the drive
// letter (its first byte) and the value set, the rest the file's text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/config_problems.h"
#include "platform/page_setup.h"
#include "platform/platform_config.h"

namespace {

using platform::PlatformConfig;

const char* const kKeys[] = {"printer", "paper", "form", "offset", "folders"};

// The drives a configuration maps, but `except`.
std::string drives_of(const PlatformConfig& config, char except = 0) {
  std::string out;
  for (char letter : config.drive_letters())
    if (letter != except) out += std::string(1, letter) + "=" + *config.drive(letter) + "\n";
  return out;
}

// What the program reads from a configuration.
std::string settings_of(const PlatformConfig& config) {
  std::string out = drives_of(config);
  for (const char* key : kKeys) out += std::string(key) + "=" + config.value(key) + "\n";
  const platform::PaperSettings paper = platform::paper_settings(config);
  const platform::PageSetup& s = paper.setup;
  out += std::to_string(s.width) + "x" + std::to_string(s.length) + " " + std::to_string(s.form) + " " +
         std::to_string(s.left) + "x" + std::to_string(s.top) + "\n";
  // A line is compared without the carriage returns it ends in.
  for (const platform::ConfigProblem& problem : platform::platform_config_problems(config)) {
    std::string_view line = problem.text;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out += std::to_string(problem.line) + ":" + std::string(line) + ":" + problem.why + "\n";
  }
  return out;
}

// The carriage returns at the ends of lines: the reader takes one before
// each line end as part of it, so a line that ends in one more loses one
// each time it is written; the parser reads them as blanks.
std::string without_carriage_returns(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      while (!out.empty() && out.back() == '\r') out.pop_back();
    out += c;
  }
  return out;
}

void expect_paper(const PlatformConfig& config) {
  const platform::PageSetup s = platform::paper_settings(config).setup;
  for (double inches : {s.width, s.length, s.form, s.left, s.top})
    fuzz::expect(std::isfinite(inches) && std::fabs(inches) <= 100, "a paper setting is no length of a sheet");
  fuzz::expect(s.width > 0 && s.length > 0 && s.form > 0 && s.form <= s.length, "the form does not fit the paper");
  fuzz::expect(s.left >= 0, "column 0 lies left of the sheet");
  (void)s.geometry();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text;
  const std::vector<std::string_view> pieces = fuzz::split_input({reinterpret_cast<const char*>(data), size}, text);
  const PlatformConfig config = PlatformConfig::parse(pieces.back());
  expect_paper(config);
  const std::string written = config.text();
  const PlatformConfig again = PlatformConfig::parse(written);
  fuzz::expect(settings_of(again) == settings_of(config), "the text written reads as other settings");
  fuzz::expect(without_carriage_returns(PlatformConfig::parse(again.text()).text()) == without_carriage_returns(written),
               "the text written changes when written again");
  if (pieces.back().find('\r') == std::string_view::npos &&
      (pieces.back().empty() || pieces.back().back() == '\n'))
    fuzz::expect(written == pieces.back(), "a file of plain lines is not written back as it was");

  if (pieces.size() < 2 || pieces.front().empty()) return 0;
  const char letter = static_cast<char>('A' + static_cast<uint8_t>(pieces.front()[0]) % 26);
  std::string value;
  for (char c : pieces.front().substr(1))
    if (static_cast<unsigned char>(c) >= 32 && c != 127) value += c;  // what mount takes
  PlatformConfig mounted = config;
  mounted.set_drive(letter, value);
  const PlatformConfig read_back = PlatformConfig::parse(mounted.text());
  fuzz::expect(read_back.drive(letter) == value, "a drive set does not read back as set");
  fuzz::expect(drives_of(read_back, letter) == drives_of(config, letter), "setting a drive changes another");
  for (const char* key : kKeys)
    fuzz::expect(read_back.value(key) == config.value(key), "setting a drive changes another setting");
  return 0;
}
