/*
 * Turns the paper, form and offset settings into a page setup in inches, starting from defaults
 * and replacing only what parses and fits. The paper is settled first, because form and offset are
 * checked against its size. A refused value leaves the setup unchanged and adds a problem naming
 * what is used instead.
 */
#include "platform/page_setup.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/text.h"

namespace platform {

namespace {

constexpr double kLargest = 100;  // inches; anything longer is a typing slip
constexpr double kLine = 1.0 / 6;  // the line spacing after a printer reset

// A length in inches: a finite number no larger than kLargest.
std::optional<double> inches(std::string_view text) {
  text = base::trim(text);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "11in" stops the parse at "in" and is refused.
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // from_chars also reads "inf" and "nan". Negative lengths pass here, so callers check the sign
  // where it matters.
  if (!std::isfinite(value) || std::fabs(value) > kLargest) return std::nullopt;
  return value;
}

// "AxB" as two lengths.
std::optional<std::pair<double, double>> pair_of_inches(std::string_view text) {
  // Either case splits: "8.5X11" gives 8.5 and 11. A second x stays in the second part and makes
  // it fail.
  size_t x = base::lower(text).find('x');
  if (x == std::string::npos) return std::nullopt;
  auto first = inches(text.substr(0, x)), second = inches(text.substr(x + 1));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

int units(double in) { return static_cast<int>(std::lround(in * kLayoutUnitsPerInch)); }

void read_paper(const ConfigSetting& paper, PaperSettings& out) {
  PageSetup& s = out.setup;
  // The defaults already are letter size, so nothing needs setting.
  if (base::iequals(paper.value, "letter")) return;
  if (base::iequals(paper.value, "a4")) {
    s.width = 210 / 25.4;
    s.length = 297 / 25.4;
    return;
  }
  auto size = pair_of_inches(paper.value);
  if (size && size->first > 0 && size->second > 0) {
    s.width = size->first;
    s.length = size->second;
    return;
  }
  out.problems.push_back(paper.problem("not letter, a4 or WIDTHxLENGTH in inches: letter is used"));
}

void read_form(const ConfigSetting& form, PaperSettings& out) {
  PageSetup& s = out.setup;
  // Worded before any change, so it names the default form, already cut to the paper's length.
  const std::string instead = ": a form of " + inches_text(s.form) + " inches is used";
  std::optional<double> length = inches(form.value);
  if (!length || *length <= 0) {
    // Sizes are compared in whole layout units, as the geometry will hold them, so differences
    // lost in rounding don't refuse a form.
    out.problems.push_back(form.problem("not a length in inches" + instead));
  } else if (units(*length) < units(kLine)) {
    out.problems.push_back(form.problem("shorter than one line (1/6 inch)" + instead));
  } else if (units(*length) > units(s.length)) {
    out.problems.push_back(form.problem("longer than the paper (" + inches_text(s.length) + " inches)" + instead));
  } else {
    s.form = *length;
  }
}

void read_offset(const ConfigSetting& offset, PaperSettings& out) {
  PageSetup& s = out.setup;
  const std::string instead = ": " + inches_text(s.left) + "x" + inches_text(s.top) + " is used";
  auto place = pair_of_inches(offset.value);
  if (!place) {
    out.problems.push_back(offset.problem("not LEFTxTOP in inches" + instead));
    return;
  }
  const auto [left, top] = *place;
  // A top of -0.1 still fits: the first line, 1/6 inch lower, lands about 0.07 inch down the
  // sheet.
  const int first_line = units(top) + units(kLine);
  if (units(left) < 0 || units(left) >= units(s.width)) {
    out.problems.push_back(offset.problem("puts column 0 off the sheet (" + inches_text(s.width) + " inches wide)" + instead));
  } else if (first_line < 0) {
    out.problems.push_back(offset.problem("puts the first line above the sheet (the top goes up to -0.16)" + instead));
  } else if (first_line >= units(s.length)) {
    out.problems.push_back(offset.problem("puts the first line below the sheet (" + inches_text(s.length) + " inches long)" + instead));
  } else {
    // Both parts are taken or neither: a bad left also discards a good top.
    s.left = left;
    s.top = top;
  }
}

}  // namespace

std::string inches_text(double in) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", in);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  // The point stops the loop above, so "10.00" becomes "10." and then "10", keeping its own zero.
  if (out.back() == '.') out.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  return out == "-0" ? "0" : out;
}

PaperGeometry PageSetup::geometry() const {
  return PaperGeometry{units(width), units(length), units(form), units(left), units(top)};
}

PaperSettings paper_settings(const PlatformConfig& config) {
  PaperSettings out;
  if (auto paper = config.setting("paper"); paper && !paper->value.empty()) read_paper(*paper, out);
  // An absent form is as long as the paper when the paper is shorter.
  out.setup.form = std::min(out.setup.form, out.setup.length);
  if (auto form = config.setting("form"); form && !form->value.empty()) read_form(*form, out);
  if (auto offset = config.setting("offset"); offset && !offset->value.empty()) read_offset(*offset, out);
  return out;
}

}  // namespace platform
