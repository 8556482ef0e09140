// The paper a rendered print job is drawn on, from platform.cfg:
//
//   paper = letter        letter (8.5 x 11), a4, or WIDTHxLENGTH in inches
//   form = 11             inches from one top of form to the next; label
//                         users make it a whole number of labels
//   offset = 0.25x0       where the printer's column 0 and top of form lie,
//                         in inches from the sheet's left and top edges
//
// Each form is one page of the sheet's size. Absent settings take the
// values shown; a setting that cannot be read is an error, so that labels
// are never drawn on a size nobody asked for.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/printer_layout.h"

namespace platform {

class PlatformConfig;

struct PageSetup {
  double width = 8.5, length = 11;  // the sheet, inches
  double form = 11;
  double left = 0.25, top = 0;
  PaperGeometry geometry() const;  // the same in layout units
};

struct PaperSettings {
  PageSetup setup;
  std::string error;  // empty when every setting could be read
};

PaperSettings paper_settings(const PlatformConfig& config);
// The settings of platform.cfg in the program directory.
PaperSettings configured_paper(const std::filesystem::path& program_dir);

}  // namespace platform
