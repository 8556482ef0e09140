#include "platform/input_decoder.h"

#include <gtest/gtest.h>

using namespace platform;
using Time = InputDecoder::Time;

namespace {

// INKEY codes of the keys in events (mouse reports as 1000 + kind).
std::vector<int> codes(const std::vector<InputEvent>& ev) {
  std::vector<int> out;
  for (const auto& e : ev) out.push_back(e.is_mouse ? 1000 + e.mouse.kind : inkey_code(e.key));
  return out;
}

std::vector<int> decode_all(std::string_view bytes) {
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.feed(bytes, Time{0}, ev);
  d.tick(Time{1000}, ev);
  return codes(ev);
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

TEST(InputDecoder, KeyVariantsOfTheCommonTerminals) {
  const KeyCase cases[] = {
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {key::Up, key::Down, key::Right, key::Left}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {key::Up, key::Down, key::Right, key::Left}},
      {"arrows with modifiers", "\x1b[1;5A\x1b[1;2D", {key::Up, key::Left}},
      {"home/end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {key::Home, key::End, key::Home, key::End}},
      {"home/end vt", "\x1b[1~\x1b[4~", {key::Home, key::End}},
      {"home/end rxvt", "\x1b[7~\x1b[8~", {key::Home, key::End}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {key::Ins, key::Del, key::PgUp, key::PgDn}},
      {"del with modifier", "\x1b[3;5~", {key::Del}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key::F1, key::F2, key::F3, key::F4}},
      {"F1-F4 vt/rxvt", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {key::F1, key::F2, key::F3, key::F4}},
      {"F1-F5 linux console", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {key::F1, key::F2, key::F3, key::F4, key::F5}},
      {"F5-F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {key::F5, key::F6, key::F7, key::F8, key::F9, key::F10}},
      {"enter CR LF keypad", "\r\n\x1bOM", {key::Enter, key::Enter, key::Enter}},
      {"backspace DEL and BS", "\x7f\x08", {key::Backspace, key::Backspace}},
      {"tab and text", "\tYn 1", {key::Tab, 'Y', 'n', ' ', '1'}},
      {"control letters are their codes", "\x03\x12", {3, 18}},
      {"UTF-8 to CP437", "\xc3\xbc\xe2\x94\x80\xc3\x9f", {0x81, 0xC4, 0xE1}},
      {"UTF-8 without CP437 form dropped", "a\xe2\x82\xac" "b", {'a', 'b'}},
      {"stray continuation byte dropped", "\x80x", {'x'}},
      {"unknown sequences ignored", "\x1b[99~\x1b[?1;2c\x1b[Zq", {'q'}},
      {"Esc then a letter is two keys", "\x1bq", {key::Esc, 'q'}},
      {"double Esc", "\x1b\x1b", {key::Esc, key::Esc}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

TEST(InputDecoder, KeysKeepTheirKeyWords) {
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.feed("\x1b[A\r\x7f\ta", Time{0}, ev);
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[0].key, keyword::Up);
  EXPECT_EQ(ev[1].key, keyword::Enter);
  EXPECT_EQ(ev[2].key, keyword::Backspace);
  EXPECT_EQ(ev[3].key, keyword::Tab);
  EXPECT_EQ(ev[4].key, 'a');
}

TEST(InputDecoder, EverySplitOfAReadDecodesTheSame) {
  const std::string stream = "\x1b[A" "x\x1b[15~\xc3\xa9\x1b[<0;10;5M\x1bOP\x1b[<0;10;5m";
  const std::vector<int> want = {key::Up, 'x', key::F5, 0x82, 1000 + MouseReport::Press, key::F1,
                                 1000 + MouseReport::Release};
  for (size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
    for (size_t cut2 = cut1; cut2 <= stream.size(); ++cut2) {
      InputDecoder d;
      std::vector<InputEvent> ev;
      // Parts arrive well within the Esc wait of one another.
      d.feed(std::string_view(stream).substr(0, cut1), Time{0}, ev);
      d.feed(std::string_view(stream).substr(cut1, cut2 - cut1), Time{5}, ev);
      d.feed(std::string_view(stream).substr(cut2), Time{10}, ev);
      ASSERT_EQ(codes(ev), want) << "cuts " << cut1 << "," << cut2;
    }
  }
}

TEST(InputDecoder, EscAloneIsGivenOutWhenTheWaitHasPassed) {
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.feed("\x1b", Time{100}, ev);
  EXPECT_TRUE(ev.empty());
  ASSERT_TRUE(d.deadline().has_value());
  EXPECT_EQ(*d.deadline(), Time{100} + InputDecoder::kEscWait);
  d.tick(Time{100} + InputDecoder::kEscWait - Time{1}, ev);
  EXPECT_TRUE(ev.empty());
  d.tick(Time{100} + InputDecoder::kEscWait, ev);
  EXPECT_EQ(codes(ev), std::vector<int>{key::Esc});
  EXPECT_FALSE(d.deadline().has_value());

  // An unfinished sequence after the wait: Esc and the typed characters.
  ev.clear();
  d.feed("\x1b[", Time{0}, ev);
  d.tick(Time{200}, ev);
  EXPECT_EQ(codes(ev), (std::vector<int>{key::Esc, '['}));

  // A late byte after a held Esc (no tick in between) is not glued to it.
  ev.clear();
  d.feed("\x1b", Time{0}, ev);
  d.feed("[A", Time{500}, ev);
  EXPECT_EQ(codes(ev), (std::vector<int>{key::Esc, '[', 'A'}));

  // A split UTF-8 character is held, then dropped when it never completes.
  ev.clear();
  d.feed("\xc3", Time{0}, ev);
  EXPECT_TRUE(d.deadline().has_value());
  d.tick(Time{100}, ev);
  EXPECT_TRUE(ev.empty());
  EXPECT_FALSE(d.deadline().has_value());
}

TEST(InputDecoder, MouseReports) {
  struct Case {
    std::string bytes;
    MouseReport want;
  } cases[] = {
      {"\x1b[<0;1;1M", {MouseReport::Press, MouseReport::Left, 0, 0}},
      {"\x1b[<2;80;25M", {MouseReport::Press, MouseReport::Right, 79, 24}},
      {"\x1b[<1;5;6M", {MouseReport::Press, MouseReport::Middle, 4, 5}},
      {"\x1b[<0;3;4m", {MouseReport::Release, MouseReport::Left, 2, 3}},
      {"\x1b[<35;120;40M", {MouseReport::Motion, MouseReport::None, 119, 39}},
      {"\x1b[<32;7;8M", {MouseReport::Motion, MouseReport::Left, 6, 7}},
      {"\x1b[<16;2;2M", {MouseReport::Press, MouseReport::Left, 1, 1}},  // with Ctrl
      {"\x1b[M !!", {MouseReport::Press, MouseReport::Left, 0, 0}},     // old encoding
      {"\x1b[M#%&", {MouseReport::Release, MouseReport::None, 4, 5}},
  };
  for (const auto& c : cases) {
    InputDecoder d;
    std::vector<InputEvent> ev;
    d.feed(c.bytes, Time{0}, ev);
    ASSERT_EQ(ev.size(), 1u) << c.bytes.substr(1);
    EXPECT_TRUE(ev[0].is_mouse);
    EXPECT_EQ(ev[0].mouse, c.want) << c.bytes.substr(1);
  }
  // The wheel and malformed reports give nothing, and do not swallow the next key.
  EXPECT_EQ(decode_all("\x1b[<64;1;1M\x1b[<65;1;1M\x1b[<0;1M\x1b[<0;0;0Mz"), std::vector<int>{'z'});
}

}  // namespace
