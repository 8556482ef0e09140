// The font printer pages are drawn in, as fontconfig finds it on this
// machine: the tests check that it is there and covers what the program
// prints.
#pragma once
#include <string>

namespace testing_support {

// The file of the family's regular face; empty when fontconfig offers
// another family instead (the family is not installed).
std::string regular_font_file(const std::string& family);

// Whether that face has a glyph for each CP437 character from 1 to 255
// (the control pictures, letters, box drawing and blocks).
bool font_has_every_cp437_glyph(const std::string& family);

}  // namespace testing_support
