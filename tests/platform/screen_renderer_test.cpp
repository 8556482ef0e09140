#include "platform/screen_renderer.h"

#include <gtest/gtest.h>

#include "base/utf8.h"
#include "platform/cp437.h"

using namespace platform;

namespace {

std::string utf8(char32_t cp) {
  std::string s;
  base::append_utf8(s, cp);
  return s;
}

TEST(Cp437, BoxShadeAndLowGlyphs) {
  struct Case {
    uint8_t ch;
    const char* utf8;
  } cases[] = {
      {0xC9, "╔"}, {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xCD, "═"}, {0xBA, "║"},
      {0xDA, "┌"}, {0xC4, "─"}, {0xB3, "│"}, {0xD9, "┘"}, {0xB0, "░"}, {0xB1, "▒"},
      {0xB2, "▓"}, {0xDB, "█"}, {0x18, "↑"}, {0x19, "↓"}, {0x11, "◄"}, {0x10, "►"},
      {0x01, "☺"}, {0x7F, "⌂"}, {0x00, " "}, {'A', "A"}, {0x81, "ü"}, {0xE1, "ß"},
      {0xFF, "\u00a0"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(cp437_to_unicode(c.ch)), c.utf8) << int(c.ch);
  // Every byte of the upper half and the printable ASCII comes back from its code point.
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    auto back = unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
  EXPECT_FALSE(unicode_to_cp437(0x20AC).has_value());
  EXPECT_EQ(utf8(0x2591), "\xe2\x96\x91");
  EXPECT_EQ(utf8(0x1F600), "\xf0\x9f\x98\x80");
}

TEST(CanvasPlace, CentredOrNotShown) {
  struct Case {
    int rows, cols;
    CanvasPlace want;
  } cases[] = {
      {25, 80, {true, 0, 0}},  {30, 100, {true, 2, 10}}, {26, 81, {true, 0, 0}},
      {50, 200, {true, 12, 60}}, {24, 80, {false, 0, 0}}, {25, 79, {false, 0, 0}},
      {0, 0, {false, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(place_canvas(c.rows, c.cols), c.want) << c.rows << "x" << c.cols;
}

TEST(CanvasPlace, SmallTerminalNotice) {
  std::string n = small_terminal_notice(20, 60);
  EXPECT_NE(n.find("\x1b[2J"), std::string::npos);
  // Centred on the middle row: the text is 48 characters in 60 columns.
  EXPECT_NE(n.find("\x1b[11;7HVellix needs 80 x 25; this terminal is 60 x 20."), std::string::npos) << n;
  EXPECT_NE(small_terminal_notice(5, 20).find("needs 80 x 25"), std::string::npos);
  std::string tiny = small_terminal_notice(3, 6);
  EXPECT_NE(tiny.find("H" "needs "), std::string::npos) << tiny;
}

TEST(Sgr, DosColoursInAnsiOrder) {
  struct Case {
    Attr attr;
    const char* sgr;
  } cases[] = {
      {make_attr(7, 0), "0;37;40"},       {make_attr(15, 1), "0;97;44"},
      {make_attr(1, 7), "0;34;47"},       {make_attr(4, 3), "0;31;46"},
      {make_attr(6, 5), "0;33;45"},       {make_attr(8, 2), "0;90;42"},
      {make_attr(14, 6), "0;93;43"},      {make_attr(11, 4, true), "0;5;96;41"},
      {make_attr(0, 0, true), "0;5;30;40"},
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_for(c.attr), c.sgr) << int(c.attr);
}

TEST(ScreenRenderer, FirstFrameDrawsAllThenOnlyChanges) {
  Screen s;
  s.clear(make_attr(7, 0));
  s.show_cursor(false);
  ScreenRenderer r;
  std::string first = r.render(s, 25, 80);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[1;1H\x1b[0;37;40m", 0), 0u);
  EXPECT_EQ(r.render(s, 25, 80), "");  // nothing changed

  // A box corner and a word in another colour: one move, one colour, the text.
  s.put_char(3, 10, 0xC9, make_attr(15, 1));
  s.put(3, 11, "Hi", make_attr(15, 1));
  EXPECT_EQ(r.render(s, 25, 80), "\x1b[4;11H\x1b[0;97;44m╔Hi");
  // Two separate cells: a move for each, the colour kept.
  s.put_char(0, 0, 0xB0, make_attr(15, 1));
  s.put_char(24, 79, 0xDB, make_attr(15, 1));
  EXPECT_EQ(r.render(s, 25, 80), "\x1b[1;1H░\x1b[25;80H█");
  // The cursor shown at its place; then only moved.
  s.show_cursor(true);
  s.set_cursor(23, 0);
  EXPECT_EQ(r.render(s, 25, 80), "\x1b[24;1H\x1b[?25h");
  s.set_cursor(23, 5);
  EXPECT_EQ(r.render(s, 25, 80), "\x1b[24;6H");
  EXPECT_EQ(r.render(s, 25, 80), "");
  // Changed cells hide the cursor while they are written, then show it again.
  s.put(5, 0, "x", make_attr(7, 0));
  EXPECT_EQ(r.render(s, 25, 80), "\x1b[?25l\x1b[6;1H\x1b[0;37;40mx\x1b[24;6H\x1b[?25h");
}

TEST(Sgr, WithoutColourOnlyReverseVideoAndBlink) {
  struct Case {
    Attr attr;
    int plain_background;
    const char* sgr;
  } cases[] = {
      {make_attr(15, 1), 1, "0"},          {make_attr(14, 1), 1, "0"},
      {make_attr(0, 7), 1, "0;7"},         {make_attr(15, 0), 1, "0;7"},
      {make_attr(15, 1, true), 1, "0;5"},  {make_attr(0, 7, true), 1, "0;5;7"},
      {make_attr(15, 0), 0, "0"},          {make_attr(15, 1), 0, "0;7"},
  };
  for (const auto& c : cases) EXPECT_EQ(sgr_without_colour(c.attr, c.plain_background), c.sgr) << int(c.attr);
}

TEST(ScreenRenderer, WithoutColourTheHighlightIsReverseVideoAgainstTheScreensOwnBackground) {
  Screen s;
  s.clear(make_attr(15, 1));  // the factory colours: white on blue,
  s.put(2, 2, "Add", make_attr(0, 7));  // the choice black on white
  s.show_cursor(false);
  ScreenRenderer r(TerminalCharset(), {}, true);
  std::string first = r.render(s, 25, 80);
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[1;1H\x1b[0m", 0), 0u);
  EXPECT_NE(first.find("\x1b[3;1H  \x1b[0;7mAdd\x1b[0m "), std::string::npos);
  for (const char* colour : {"\x1b[0;3", "\x1b[0;9", ";4", ";10"}) EXPECT_EQ(first.find(colour), std::string::npos) << colour;
  // A popup of the swapped colours that covers most of the screen: it is
  // now the plain part, the rest reversed, all drawn again.
  for (int row = 0; row < 20; ++row) s.put(row, 0, std::string(80, ' '), make_attr(0, 7));
  std::string popup = r.render(s, 25, 80);
  EXPECT_EQ(popup.rfind("\x1b[0m\x1b[?25l\x1b[H\x1b[2J\x1b[1;1H\x1b[0m", 0), 0u);
  EXPECT_NE(popup.find("\x1b[21;1H\x1b[0;7m"), std::string::npos);
}

TEST(ScreenRenderer, CentredCanvasAndResize) {
  Screen s;
  s.show_cursor(false);
  s.put(0, 0, "A", 0x07);
  ScreenRenderer r;
  std::string first = r.render(s, 30, 100);
  EXPECT_NE(first.find("\x1b[3;11H"), std::string::npos);  // cell (0, 0) at row 3, column 11
  s.put(1, 2, "B", 0x07);
  EXPECT_EQ(r.render(s, 30, 100), "\x1b[4;13HB");
  // Too small: the notice, and nothing of the canvas until it fits again.
  std::string small = r.render(s, 24, 80);
  EXPECT_NE(small.find("needs 80 x 25"), std::string::npos);
  s.put(2, 2, "C", 0x07);
  EXPECT_EQ(r.render(s, 24, 80), "");
  std::string back = r.render(s, 25, 80);
  EXPECT_NE(back.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(back.find("C"), std::string::npos);
  // After invalidate the whole screen is written again.
  r.invalidate();
  std::string again = r.render(s, 25, 80);
  EXPECT_NE(again.find("\x1b[2J"), std::string::npos);
  EXPECT_GT(again.size(), 2000u);
}

}  // namespace

namespace {

// What a terminal shows after the bytes: each cell's bytes, as the
// renderer wrote them, stripped of the escape sequences.
std::string text_of(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b') {
      while (i < bytes.size() && !((bytes[i] >= 'A' && bytes[i] <= 'Z') || (bytes[i] >= 'a' && bytes[i] <= 'z'))) ++i;
      continue;
    }
    out += bytes[i];
  }
  return out;
}

TEST(TerminalCharset, AnAsciiTerminalGetsLegibleBoxesAndNothingAbove127) {
  TerminalCharset ascii("ANSI_X3.4-1968");
  EXPECT_FALSE(ascii.is_utf8());
  struct Case {
    uint8_t ch;
    const char* shown;
  } cases[] = {
      {0xC9, "+"}, {0xCD, "-"}, {0xBA, "|"}, {0xDA, "+"}, {0xC4, "-"}, {0xB3, "|"}, {0xCA, "+"},
      {0xB0, "."}, {0xB1, ":"}, {0xB2, "#"}, {0xDB, "#"}, {0x10, ">"}, {0x11, "<"}, {0x18, "^"},
      {0x19, "v"}, {0x00, " "}, {'A', "A"}, {'~', "~"}, {0x82, "e"}, {0x81, "u"}, {0xEC, "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(ascii.glyph(c.ch), c.shown) << int(c.ch);
  for (int c = 0; c < 256; ++c)
    for (char b : ascii.glyph(static_cast<uint8_t>(c))) EXPECT_LT(static_cast<unsigned char>(b), 128) << c;

  // Latin-1 has the letters and the degree sign, not the lines.
  TerminalCharset latin1("ISO-8859-1");
  EXPECT_EQ(latin1.glyph(0x82), "\xE9");
  EXPECT_EQ(latin1.glyph(0xF8), "\xB0");
  EXPECT_EQ(latin1.glyph(0xCD), "-");
  EXPECT_TRUE(TerminalCharset("UTF-8").is_utf8());
  EXPECT_EQ(TerminalCharset().glyph(0xCD), "\xE2\x95\x90");
}

TEST(TerminalCharset, TheNoteShowsOnTheFirstFrameUntilRowZeroChanges) {
  Screen screen;
  screen.put(0, 0, std::string(80, '\xB2'), 0x1F);
  screen.put(5, 10, "\xC9\xCD\xBB", 0x1F);
  ScreenRenderer renderer(TerminalCharset("ANSI_X3.4-1968"), "Terminal character set ANSI_X3.4-1968");
  std::string first = renderer.render(screen, 25, 80);
  for (char b : first) ASSERT_LT(static_cast<unsigned char>(b), 128);
  std::string shown = text_of(first);
  EXPECT_NE(shown.find("+-+"), std::string::npos);
  EXPECT_NE(shown.find("Terminal character set ANSI_X3.4-1968"), std::string::npos);
  // Nothing changed: nothing drawn, the note stays.
  EXPECT_EQ(text_of(renderer.render(screen, 25, 80)), "");
  // Row 0 written anew: the program's own cells come back there.
  screen.put(0, 0, "Exit", 0x1F);
  std::string later = text_of(renderer.render(screen, 25, 80));
  EXPECT_EQ(later.substr(0, 4), "Exit");
  EXPECT_EQ(later.find("Terminal"), std::string::npos);
}

}  // namespace
