/*
 * Fills one table of function pointers from two shared libraries and hands out that same table
 * each time. cairo_calls runs load_calls, which opens both libraries and then looks up the names
 * in the header's macro lists through find_call. A failure on the way is kept as text and thrown
 * from cairo_calls.
 */
#include "platform/cairo_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "platform/printer_pages_cairo.h"

namespace platform {

namespace {

template <typename Function>
void find_call(void* library, const char* soname, const char* name, Function& call) {
  // Function is deduced from the table's field, so the untyped address from dlsym gets the type
  // the library's header declares.
  call = reinterpret_cast<Function>(::dlsym(library, name));
  if (!call) throw DrawError(std::string(soname) + " has no function " + name + ": install a newer version of it");
}

CairoCalls load_calls() {
  void* cairo = open_drawing_library("libcairo.so.2", "libcairo2");
  void* fontconfig = open_drawing_library("libfontconfig.so.1", "libfontconfig1");
  CairoCalls calls;
#define VELLIX_FIND_CAIRO(name) find_call(cairo, "libcairo.so.2", #name, calls.name);
#define VELLIX_FIND_FONTCONFIG(name) find_call(fontconfig, "libfontconfig.so.1", #name, calls.name);
  VELLIX_CAIRO_CALLS(VELLIX_FIND_CAIRO)
  VELLIX_FONTCONFIG_CALLS(VELLIX_FIND_FONTCONFIG)
#undef VELLIX_FIND_CAIRO
#undef VELLIX_FIND_FONTCONFIG
  return calls;
}

}  // namespace

void* open_drawing_library(const char* soname, const char* package) {
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    throw DrawError(std::string("the pdf: and png: printers need ") + soname + " (Debian: " + package +
                    "), which cannot be loaded: " + (why ? why : "not found"));
  }
  return library;
}

const CairoCalls& cairo_calls() {
  static std::once_flag once;
  static CairoCalls calls;
  static std::string failure;
  std::call_once(once, [] {
    try {
      calls = load_calls();
    } catch (const DrawError& e) {
      // Caught inside the call_once: an exception leaving it would not set the flag, and the next
      // call would load everything again.
      failure = e.what();
    }
  });
  if (!failure.empty()) throw DrawError(failure);
  return calls;
}

}  // namespace platform
