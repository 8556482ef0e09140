// Key words and INKEY codes. A key word has the scan code in its high byte
// and the character in its low byte, as the type-ahead queue holds it; the
// program reads INKEY codes made from it.
#pragma once
#include <cstdint>

namespace platform {

using KeyWord = uint16_t;

namespace key {
constexpr int Enter = 13, Esc = 27, Up = 5, Down = 24, Left = 19, Right = 4,
              Home = 1, End = 6, PgUp = 18, PgDn = 3, Ins = 22, Del = 7,
              Backspace = 8, Tab = 9, F1 = 28;
// F2..F10 are -1..-9 as the xBase tradition has it.
constexpr int F2 = -1, F3 = -2, F4 = -3, F5 = -4, F6 = -5, F7 = -6, F8 = -7, F9 = -8, F10 = -9;
}  // namespace key

namespace keyword {
constexpr KeyWord Enter = 0x1C0D, Esc = 0x011B, F1 = 0x3B00,
                  Right = 0x4D00, Left = 0x4B00, Down = 0x5000, Up = 0x4800,
                  Home = 0x4700, End = 0x4F00, PgUp = 0x4900, PgDn = 0x5100,
                  Ins = 0x5200, Del = 0x5300, Backspace = 0x0E08, Tab = 0x0F09;
}  // namespace keyword

// The INKEY code of a key word: the character when there is one, else the
// code of the extended key (0 for a word that means nothing).
int inkey_code(KeyWord word);
// A key word for an INKEY code (for key scripts and the decoder).
KeyWord key_word(int inkey);

}  // namespace platform
