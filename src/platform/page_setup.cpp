#include "platform/page_setup.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "base/text.h"
#include "platform/platform_config.h"

namespace platform {

namespace {

constexpr double kLargest = 100;  // inches; anything longer is a typing slip

// A length in inches: a positive number (or zero where `zero_ok`).
std::optional<double> inches(std::string_view text, bool zero_ok) {
  text = base::trim(text);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (!std::isfinite(value) || value > kLargest || value < 0 || (value == 0 && !zero_ok)) return std::nullopt;
  return value;
}

// "AxB" as two lengths.
bool pair_of_inches(std::string_view text, bool zero_ok, double* a, double* b) {
  size_t x = base::lower(text).find('x');
  if (x == std::string::npos) return false;
  auto first = inches(text.substr(0, x), zero_ok), second = inches(text.substr(x + 1), zero_ok);
  if (!first || !second) return false;
  *a = *first;
  *b = *second;
  return true;
}

int units(double in) { return static_cast<int>(std::lround(in * kLayoutUnitsPerInch)); }

}  // namespace

PaperGeometry PageSetup::geometry() const {
  return PaperGeometry{units(width), units(length), units(form), units(left), units(top)};
}

PaperSettings paper_settings(const PlatformConfig& config) {
  PaperSettings out;
  PageSetup& s = out.setup;
  auto fail = [&](const std::string& why) {
    if (out.error.empty()) out.error = std::string(kPlatformConfigName) + ": " + why;
  };
  if (std::string paper = config.value("paper"); !paper.empty()) {
    if (base::iequals(paper, "letter")) {
      s.width = 8.5;
      s.length = 11;
    } else if (base::iequals(paper, "a4")) {
      s.width = 210 / 25.4;
      s.length = 297 / 25.4;
    } else if (!pair_of_inches(paper, false, &s.width, &s.length)) {
      fail("paper = " + paper + ": not letter, a4 or WIDTHxLENGTH in inches");
    }
  }
  if (std::string form = config.value("form"); !form.empty()) {
    if (auto v = inches(form, false)) s.form = *v;
    else fail("form = " + form + ": not a length in inches");
  }
  if (std::string offset = config.value("offset"); !offset.empty()) {
    if (!pair_of_inches(offset, true, &s.left, &s.top)) fail("offset = " + offset + ": not LEFTxTOP in inches");
  }
  return out;
}

PaperSettings configured_paper(const std::filesystem::path& program_dir) {
  return paper_settings(PlatformConfig::load(platform_config_path(program_dir)));
}

}  // namespace platform
