// cairo and fontconfig, loaded when the first page is drawn. Only the
// pdf: and png: printers draw, and the two libraries bring about twenty
// more with them (pixman, freetype, the X client libraries, ...): linked
// into the program they would be mapped and bound at every start of
// vellix, a query from a script as much as the full-screen program. So
// the program is linked without them and takes each call it makes from
// the libraries through dlopen, once, the first time a job is drawn.
//
// The calls keep the libraries' own types: each is declared as the
// headers declare the function, so a call through the table is checked
// as a direct call is.
#pragma once
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace platform {

// Every function of cairo and fontconfig the drawn pages call.
#define VELLIX_CAIRO_CALLS(X)                                                                                  \
  X(cairo_create) X(cairo_destroy) X(cairo_fill) X(cairo_get_matrix) X(cairo_paint) X(cairo_rectangle)         \
  X(cairo_scale) X(cairo_set_scaled_font) X(cairo_set_source_rgb) X(cairo_show_page) X(cairo_show_text_glyphs) \
  X(cairo_status) X(cairo_status_to_string) X(cairo_font_face_destroy) X(cairo_font_face_status)              \
  X(cairo_font_options_create) X(cairo_font_options_destroy) X(cairo_font_options_set_hint_metrics)           \
  X(cairo_font_options_set_hint_style) X(cairo_ft_font_face_create_for_pattern) X(cairo_glyph_free)           \
  X(cairo_text_cluster_free) X(cairo_image_surface_create) X(cairo_matrix_init_identity)                      \
  X(cairo_matrix_init_scale) X(cairo_pdf_surface_create_for_stream) X(cairo_scaled_font_create)               \
  X(cairo_scaled_font_destroy) X(cairo_scaled_font_status) X(cairo_scaled_font_text_extents)                  \
  X(cairo_scaled_font_text_to_glyphs) X(cairo_surface_destroy) X(cairo_surface_finish)                        \
  X(cairo_surface_status) X(cairo_surface_write_to_png_stream)
#define VELLIX_FONTCONFIG_CALLS(X)                                                                       \
  X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternAddInteger) X(FcPatternAddString) \
  X(FcPatternCreate) X(FcPatternDestroy) X(FcPatternGetString)

struct CairoCalls {
#define VELLIX_CALL_POINTER(name) decltype(&::name) name = nullptr;
  VELLIX_CAIRO_CALLS(VELLIX_CALL_POINTER)
  VELLIX_FONTCONFIG_CALLS(VELLIX_CALL_POINTER)
#undef VELLIX_CALL_POINTER
};

// The calls, the libraries loaded at the first call of the program (then
// kept to its end). DrawError when a library or a function cannot be
// found: its message names the library, the Debian package that brings
// it and the loader's reason; every later call fails the same way.
const CairoCalls& cairo_calls();

// Opens the shared library `soname` (dlopen) for the pdf: and png:
// printers; DrawError naming it and `package` when it cannot be loaded.
// The handle stays open to the end of the program.
void* open_drawing_library(const char* soname, const char* package);

}  // namespace platform
