// The paper a rendered print job is drawn on, from platform.cfg:
//
//   paper = letter        letter (8.5 x 11), a4, or WIDTHxLENGTH in inches
//   form = 11             inches from one top of form to the next; label
//                         users make it a whole number of labels
//   offset = 0.25x0       where the printer's column 0 and top of form lie,
//                         in inches from the sheet's left and top edges
//
// Each form is one page of the sheet's size. Absent settings take the
// values shown (a form never longer than the paper). A value that cannot
// be read, or that cannot fit the sheet, is a problem of its line and takes
// its default instead: a form shorter than one line (1/6 inch) or longer
// than the paper; an offset that puts column 0 off the sheet, or the first
// line (one line, 1/6 inch, below the top of form: every printout starts
// with a line break) above or below it. The top may be negative, down to
// -1/6 inch: the print moves up until its first line stands at the sheet's
// top edge.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_config.h"
#include "platform/printer_layout.h"

namespace platform {

struct PageSetup {
  double width = 8.5, length = 11;  // the sheet, inches
  double form = 11;
  double left = 0.25, top = 0;
  PaperGeometry geometry() const;  // the same in layout units
};

struct PaperSettings {
  PageSetup setup;                      // what can be used, defaults for the rest
  std::vector<ConfigProblem> problems;  // the lines that could not be used, in order
};

PaperSettings paper_settings(const PlatformConfig& config);

// "11", "11.69", "0.25": inches as the settings write them, to 1/100.
std::string inches_text(double inches);

}  // namespace platform
