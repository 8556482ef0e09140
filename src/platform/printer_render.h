// The printer settings that draw a print job instead of sending its bytes:
//
//   printer = pdf:FILE      each job as one PDF at true size, replacing the
//                           last one (written beside it and renamed)
//   printer = pdf|COMMAND   each job's PDF piped into a command (pdf|lp)
//   printer = png:DIR       each page of the job as DIR/page-001.png, ... at
//                           150 dpi; pages a longer earlier job left go
//
// FILE and DIR are taken from the program directory when relative. A job is
// the bytes from the first write to the printer's release; it is laid out
// (printer_layout.h) on the paper of platform.cfg (page_setup.h) and drawn
// (printer_pages_cairo.h) only when it is complete.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/page_setup.h"
#include "platform/printer_layout.h"

namespace platform {

struct RenderTarget {
  enum class Kind { PdfFile, PdfCommand, PngDirectory };
  Kind kind;
  std::string where;  // the file, command or directory as written
  bool operator==(const RenderTarget&) const = default;
};

// The target a `printer =` value names; nothing for the raw forms.
std::optional<RenderTarget> render_target(std::string_view setting);

inline constexpr int kPreviewDpi = 150;

// Draws a whole job and delivers it; the answer is what the sheet could not
// hold of it. PrinterError, saying why, when the font is missing, the file
// or directory cannot be written (the previous PDF then stays as it was)
// or the command fails. A job that prints nothing still replaces the PDF
// file (with one blank page) and removes old previews, but sends nothing
// to a command.
SheetOverflow deliver_rendered_job(std::string_view job, const RenderTarget& target, const PageSetup& paper,
                          const std::filesystem::path& base);

}  // namespace platform
