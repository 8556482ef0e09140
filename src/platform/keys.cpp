/*
 * Translates key words to INKEY codes and back by searching one table in both directions, by scan
 * code or by INKEY code.
 */
#include "platform/keys.h"

namespace platform {

namespace {
struct ExtendedKey {
  uint8_t scan;
  int inkey;
};
// Extended keys (character byte 0, or E0 on the grey keys) by scan code.
constexpr ExtendedKey kExtendedKeys[] = {
    {0x48, key::Up},   {0x50, key::Down}, {0x4B, key::Left}, {0x4D, key::Right},
    {0x47, key::Home}, {0x4F, key::End},  {0x49, key::PgUp}, {0x51, key::PgDn},
    {0x52, key::Ins},  {0x53, key::Del},  {0x3B, key::F1},   {0x3C, key::F2},
    {0x3D, key::F3},   {0x3E, key::F4},   {0x3F, key::F5},   {0x40, key::F6},
    {0x41, key::F7},   {0x42, key::F8},   {0x43, key::F9},   {0x44, key::F10},
};
}  // namespace

int inkey_code(KeyWord word) {
  uint8_t ch = word & 0xFF;
  uint8_t scan = word >> 8;
  // 0xE0 does not say which key it is, so 0x48E0 and 0x4800 both go on to the scan code and give
  // 5, Up.
  if (ch != 0 && ch != 0xE0) return ch;
  for (const auto& extended : kExtendedKeys)
    if (extended.scan == scan) return extended.inkey;
  return 0;
}

KeyWord key_word(int inkey) {
  switch (inkey) {
    case key::Enter: return keyword::Enter;
    case key::Esc: return keyword::Esc;
    case key::Backspace: return keyword::Backspace;
    case key::Tab: return keyword::Tab;
    default: break;
  }
  // The table is tried before the plain character, so 5 becomes 0x4800 and not 0x0005; 65 matches
  // no row and becomes 0x0041.
  for (const auto& extended : kExtendedKeys)
    if (extended.inkey == inkey) return static_cast<KeyWord>(extended.scan << 8);
  return static_cast<KeyWord>(inkey & 0xFF);
}

}  // namespace platform
