/*
 * Looks up the regular upright face of a family through fontconfig, then reads from the match
 * either the path of its file or its character set. Both queries share one lookup that gives null
 * when the family is not the one found, so a missing font shows as an empty path or as false.
 */
#include "support/printer_font.h"

#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/cp437.h"

namespace testing_support {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// fontconfig's match for the family's regular face, when it is that family.
Pattern regular_face(const std::string& family) {
  Pattern wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  FcChar8* found = nullptr;
  // FcFontMatch offers the nearest face it has, so only the name tells a hit from a substitute.
  // The comparison is exact, letter case included, with the first family name.
  if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &found) != FcResultMatch ||
      family != reinterpret_cast<const char*>(found))
    return nullptr;
  return match;
}

}  // namespace

std::string regular_font_file(const std::string& family) {
  Pattern face = regular_face(family);
  FcChar8* file = nullptr;
  if (!face || FcPatternGetString(face.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
  // The string belongs to the pattern, so it is copied out before `face` is destroyed.
  return reinterpret_cast<const char*>(file);
}

bool font_has_every_cp437_glyph(const std::string& family) {
  Pattern face = regular_face(family);
  FcCharSet* set = nullptr;
  if (!face || FcPatternGetCharSet(face.get(), FC_CHARSET, 0, &set) != FcResultMatch) return false;
  for (int c = 1; c < 256; ++c)
    if (!FcCharSetHasChar(set, platform::cp437_to_unicode(static_cast<uint8_t>(c)))) return false;
  return true;
}

}  // namespace testing_support
