/*
 * Turns a finished print job into a PDF file, a PDF piped to a command, or a directory of PNG
 * previews. A setting is first parsed into a target; delivery then lays out the bytes, draws the
 * pages and hands the result to the branch for that target. File and drawing errors leave delivery
 * as PrinterError, while the overflow found during layout is returned only after delivery
 * succeeds.
 */
#include "platform/printer_render.h"

#include <cstdio>
#include <system_error>

#include "base/files.h"
#include "platform/printer_error.h"
#include "platform/printer_layout.h"
#include "platform/printer_pages_cairo.h"
#include "platform/shell_pipe.h"

namespace platform {

namespace {

std::filesystem::path resolved(const std::string& where, const std::filesystem::path& base) {
  std::filesystem::path p = where;
  return p.is_relative() ? base / p : p;
}

std::string preview_name(size_t page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%03zu.png", page);
  return name;
}

// "page-NNN.png" with the number it holds; 0 for any other name.
size_t preview_number(const std::string& name) {
  size_t n = 0;
  int used = 0;
  // sscanf returns 1 once the number is read, even if ".png" does not follow; then used stays 0.
  // Comparing it with the length also rejects "page-007.png.bak".
  if (std::sscanf(name.c_str(), "page-%zu.png%n", &n, &used) == 1 && static_cast<size_t>(used) == name.size()) return n;
  return 0;
}

void write_previews(const std::vector<PrintedPage>& pages, const PageSetup& paper, const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw base::FileError("cannot make", dir, ec.value());
  // All pages are drawn before the first file is replaced, so a drawing failure leaves the earlier
  // previews alone.
  std::vector<std::string> images = draw_png(pages, paper, kPreviewDpi);
  for (size_t i = 0; i < images.size(); ++i) base::replace_file(dir / preview_name(i + 1), images[i]);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    size_t n = preview_number(entry.path().filename().string());
    // After a three-page job page-004.png goes and page-003.png stays; unrelated names give 0 and
    // are never removed.
    if (n > images.size()) std::filesystem::remove(entry.path(), ec);
  }
}

void pipe_into(const std::string& command, const std::string& bytes) {
  ShellPipe pipe(command);
  pipe.write(bytes);
  pipe.close();
}

}  // namespace

std::optional<RenderTarget> render_target(std::string_view setting) {
  // All three prefixes are four characters long, so "pdf:out.pdf" leaves "out.pdf".
  auto rest = [&](size_t n) { return std::string(setting.substr(n)); };
  if (setting.starts_with("pdf:")) return RenderTarget{RenderTarget::Kind::PdfFile, rest(4)};
  if (setting.starts_with("pdf|")) return RenderTarget{RenderTarget::Kind::PdfCommand, rest(4)};
  if (setting.starts_with("png:")) return RenderTarget{RenderTarget::Kind::PngDirectory, rest(4)};
  return std::nullopt;
}

SheetOverflow deliver_rendered_job(std::string_view job, const RenderTarget& target, const PageSetup& paper,
                                   const std::filesystem::path& base) {
  try {
    LaidOutJob laid_out = lay_out_job(job, paper.geometry());
    const std::vector<PrintedPage>& pages = laid_out.pages;
    switch (target.kind) {
      case RenderTarget::Kind::PdfFile:
        base::replace_file(resolved(target.where, base), draw_pdf(pages, paper));
        break;
      case RenderTarget::Kind::PdfCommand:
        // draw_pdf would make a blank page from an empty job, and the command would receive it.
        if (!pages.empty()) pipe_into(target.where, draw_pdf(pages, paper));
        break;
      case RenderTarget::Kind::PngDirectory:
        write_previews(pages, paper, resolved(target.where, base));
        break;
    }
    return laid_out.overflow;
  } catch (const base::FileError& e) {
    throw PrinterError(e.what());
  } catch (const DrawError& e) {
    throw PrinterError(e.what());
  }
}

}  // namespace platform
