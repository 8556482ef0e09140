// Laid-out printer pages drawn with cairo: a PDF at true size, or one PNG
// per page. The characters are DejaVu Sans Mono (found through fontconfig),
// stretched across so that every character takes exactly its run's pitch
// and drawn at the run's height, whatever the font's own proportions.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/page_setup.h"
#include "platform/printer_layout.h"

namespace platform {

// Drawing failed: the font is not installed, or cairo could not make the
// output. The text says which in plain words.
class DrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One PDF holding every page, each of the sheet's size. No pages give one
// blank page, so a PDF always shows the job it was made from.
std::string draw_pdf(const std::vector<PrintedPage>& pages, const PageSetup& paper);

// Each page as a PNG, `dpi` pixels to the inch, on white.
std::vector<std::string> draw_png(const std::vector<PrintedPage>& pages, const PageSetup& paper, int dpi);

}  // namespace platform
