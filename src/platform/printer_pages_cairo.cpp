#include "platform/printer_pages_cairo.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include "platform/cairo_library.h"
#include "platform/cp437.h"

// fontconfig loses a little memory of its own while it reads its
// configuration files, once per program; under the leak checker of the
// sanitizer build that is not ours to report.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace platform {

namespace {

constexpr const char* kFamily = "DejaVu Sans Mono";

// The libraries' calls (loaded at the first drawing; DrawError when they
// cannot be).
const CairoCalls& lib() { return cairo_calls(); }

// Every cairo and fontconfig object is held by one of these and freed with
// it, whichever way the code leaves.
template <typename T, auto Free>
struct Deleter {
  void operator()(T* p) const { (lib().*Free)(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, &CairoCalls::cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_t, &CairoCalls::cairo_destroy>>;
using FontFace = std::unique_ptr<cairo_font_face_t, Deleter<cairo_font_face_t, &CairoCalls::cairo_font_face_destroy>>;
using ScaledFont =
    std::unique_ptr<cairo_scaled_font_t, Deleter<cairo_scaled_font_t, &CairoCalls::cairo_scaled_font_destroy>>;
using FontOptions =
    std::unique_ptr<cairo_font_options_t, Deleter<cairo_font_options_t, &CairoCalls::cairo_font_options_destroy>>;
using Glyphs = std::unique_ptr<cairo_glyph_t, Deleter<cairo_glyph_t, &CairoCalls::cairo_glyph_free>>;
using Clusters = std::unique_ptr<cairo_text_cluster_t, Deleter<cairo_text_cluster_t, &CairoCalls::cairo_text_cluster_free>>;
using Pattern = std::unique_ptr<FcPattern, Deleter<FcPattern, &CairoCalls::FcPatternDestroy>>;
constexpr double kPointsPerUnit = 72.0 / kLayoutUnitsPerInch;

// One face of the family, with the advance of its characters per unit of
// font size (every character of a monospace font has the same one): as the
// font has it, and in whole thousandths as a PDF holds it.
struct Face {
  FontFace face;
  double advance_per_em = 0, pdf_advance_per_em = 0;
  std::string file;
};

// The four faces, found once and kept for the life of the program (fonts
// do not change under a running program, and cairo keeps its own caches).
class Faces {
 public:
  static const Faces& get() {
    static std::once_flag once;
    static Faces* faces = nullptr;
    static std::string failure;
    std::call_once(once, [] {
      try {
        faces = new Faces();
      } catch (const DrawError& e) {
        failure = e.what();
      }
    });
    if (!faces) throw DrawError(failure);
    return *faces;
  }
  const Face& face(bool bold, bool italic) const { return faces_[(bold ? 1 : 0) + (italic ? 2 : 0)]; }

 private:
  Faces() {
    for (int i = 0; i < 4; ++i) faces_[i] = find(i & 1, i & 2);
  }

  static Face find(bool bold, bool italic) {
    Pattern wanted(lib().FcPatternCreate());
    lib().FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
    lib().FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    lib().FcPatternAddInteger(wanted.get(), FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    lib().FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    lib().FcDefaultSubstitute(wanted.get());
    FcResult result;
    Pattern match(lib().FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    // fontconfig always offers some font; only the family itself will do,
    // as another font would not have the glyphs and widths we count on.
    if (!match || lib().FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        std::string(reinterpret_cast<const char*>(family)) != kFamily ||
        lib().FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
      throw DrawError(std::string("the font ") + kFamily + " is not installed (Debian: fonts-dejavu-core)");
    Face f;
    f.file = reinterpret_cast<const char*>(file);
    f.face.reset(lib().cairo_ft_font_face_create_for_pattern(match.get()));
    if (lib().cairo_font_face_status(f.face.get()) != CAIRO_STATUS_SUCCESS)
      throw DrawError("cannot load the font " + f.file + ": " +
                      lib().cairo_status_to_string(lib().cairo_font_face_status(f.face.get())));

    // Advance measured unhinted at a large size, so it is exact.
    cairo_matrix_t size, identity;
    lib().cairo_matrix_init_scale(&size, 1000, 1000);
    lib().cairo_matrix_init_identity(&identity);
    FontOptions options = unhinted();
    ScaledFont scaled(lib().cairo_scaled_font_create(f.face.get(), &size, &identity, options.get()));
    cairo_text_extents_t extents;
    lib().cairo_scaled_font_text_extents(scaled.get(), "M", &extents);
    f.advance_per_em = extents.x_advance / 1000;
    f.pdf_advance_per_em = std::round(extents.x_advance) / 1000;
    if (!(f.pdf_advance_per_em > 0)) throw DrawError("the font " + f.file + " gives characters no width");
    return f;
  }

 public:
  // Glyph positions and widths exactly as the font designed them: hinting
  // would round them to pixels and break the pitch.
  static FontOptions unhinted() {
    FontOptions options(lib().cairo_font_options_create());
    lib().cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    lib().cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    return options;
  }

 private:
  std::array<Face, 4> faces_;
};

void check(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS) throw DrawError(std::string(what) + ": " + lib().cairo_status_to_string(status));
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One run: the font stretched to the pitch across and to the height up.
// An image gets each character on its own column, so that no rounding adds
// up. A PDF holds the widths in thousandths of an em and its readers (and
// printers) place the characters by them, while cairo, writing it, counts
// with the font's own widths and adds a correction wherever our places part
// from its count: so the PDF's font is scaled by the width the PDF holds,
// and the characters are left where cairo's count puts them, which the
// PDF then shows exactly at the pitch.
void draw_run(cairo_t* cr, const TextRun& run, const cairo_font_options_t* options, bool pdf) {
  const Face& face = Faces::get().face(run.bold, run.italic);
  const double pitch = run.pitch * kPointsPerUnit, height = run.height * kPointsPerUnit;
  const double x = run.x * kPointsPerUnit, baseline = run.baseline * kPointsPerUnit;
  cairo_matrix_t font_matrix, ctm;
  lib().cairo_matrix_init_scale(&font_matrix, pitch / (pdf ? face.pdf_advance_per_em : face.advance_per_em), height);
  lib().cairo_get_matrix(cr, &ctm);
  ScaledFont scaled(lib().cairo_scaled_font_create(face.face.get(), &font_matrix, &ctm, options));
  check(lib().cairo_scaled_font_status(scaled.get()), "font");

  const std::string text = utf8_of_cp437(run.text);
  cairo_glyph_t* glyph_array = nullptr;
  int glyph_count = 0;
  cairo_text_cluster_t* cluster_array = nullptr;
  int cluster_count = 0;
  cairo_text_cluster_flags_t flags;
  cairo_status_t status =
      lib().cairo_scaled_font_text_to_glyphs(scaled.get(), x, baseline, text.data(), static_cast<int>(text.size()),
                                       &glyph_array, &glyph_count, &cluster_array, &cluster_count, &flags);
  Glyphs glyphs(glyph_array);
  Clusters clusters(cluster_array);
  check(status, "text");
  if (!pdf)
    for (int i = 0; i < glyph_count; ++i) glyphs.get()[i].x = x + i * pitch;
  lib().cairo_set_scaled_font(cr, scaled.get());
  lib().cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.get(), glyph_count, clusters.get(),
                         cluster_count, flags);
  if (run.underline) {
    lib().cairo_rectangle(cr, x, baseline + height * 0.12, pitch * static_cast<double>(run.text.size()), height * 0.06);
    lib().cairo_fill(cr);
  }
}

void draw_page(cairo_t* cr, const PrintedPage& page, bool pdf) {
  const FontOptions options = Faces::unhinted();
  lib().cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TextRun& run : page.runs) draw_run(cr, run, options.get(), pdf);
  check(lib().cairo_status(cr), "drawing");
}

}  // namespace

std::string draw_pdf(const std::vector<PrintedPage>& pages, const PageSetup& paper) {
  Faces::get();  // a missing font fails before anything is made
  std::string pdf;
  const double width = paper.width * 72, length = paper.length * 72;
  Surface surface(lib().cairo_pdf_surface_create_for_stream(append_to_string, &pdf, width, length));
  check(lib().cairo_surface_status(surface.get()), "PDF");
  Context cr(lib().cairo_create(surface.get()));
  if (pages.empty()) lib().cairo_show_page(cr.get());
  for (const PrintedPage& page : pages) {
    draw_page(cr.get(), page, true);
    lib().cairo_show_page(cr.get());
  }
  check(lib().cairo_status(cr.get()), "PDF");
  cr.reset();
  lib().cairo_surface_finish(surface.get());
  check(lib().cairo_surface_status(surface.get()), "PDF");
  return pdf;
}

std::vector<std::string> draw_png(const std::vector<PrintedPage>& pages, const PageSetup& paper, int dpi) {
  Faces::get();
  const int width = static_cast<int>(std::lround(paper.width * dpi));
  const int length = static_cast<int>(std::lround(paper.length * dpi));
  std::vector<std::string> out;
  for (const PrintedPage& page : pages) {
    Surface surface(lib().cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, length));
    check(lib().cairo_surface_status(surface.get()), "image");
    Context cr(lib().cairo_create(surface.get()));
    lib().cairo_set_source_rgb(cr.get(), 1, 1, 1);
    lib().cairo_paint(cr.get());
    lib().cairo_scale(cr.get(), dpi / 72.0, dpi / 72.0);
    draw_page(cr.get(), page, false);
    cr.reset();
    std::string png;
    check(lib().cairo_surface_write_to_png_stream(surface.get(), append_to_string, &png), "PNG");
    out.push_back(std::move(png));
  }
  return out;
}

}  // namespace platform
