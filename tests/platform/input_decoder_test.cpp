/*
 * Feeds terminal bytes to InputDecoder and checks the key and mouse events that come out. feed()
 * appends the finished events and holds an incomplete sequence; deadline() tells until when, and
 * tick() gives out or drops what is still held by then. Times are plain arguments, so no test has
 * to sleep. The main rule is that the way a terminal's bytes are cut into reads must not change
 * the result, as long as the parts arrive within the wait.
 */
#include "platform/input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace platform;
using Time = InputDecoder::Time;

namespace {

// INKEY codes of the keys in events (mouse reports as 1000 + kind).
std::vector<int> codes(const std::vector<InputEvent>& ev) {
  std::vector<int> out;
  for (const auto& e : ev) out.push_back(e.is_mouse ? 1000 + e.mouse.kind : inkey_code(e.key));
  return out;
}

// One read, then a tick far beyond the wait, so that an Esc held at the end is given out too.
// Without the tick the second key of "double Esc" would be lost.
std::vector<int> decode_all(std::string_view bytes) {
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.feed(bytes, Time{0}, ev);
  d.tick(Time{1000}, ev);
  return codes(ev);
}

// The name is what a failure prints, since the bytes are mostly control characters.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// Modifiers on cursor keys are dropped, so Ctrl-Up is plain Up. An unknown sequence is consumed up
// to its final byte, leaving only the q typed after it. Characters without a CP437 form vanish
// without a placeholder.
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
      {"double Esc", "\x1b\x1b", {key::Esc, key::Esc}},
      {"Esc then Enter is two keys", "\x1b\r", {key::Esc, key::Enter}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.keys) << c.name;
}

// Events carry key words, which codes() turns into INKEY codes; this test looks at the words
// before that step.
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
  // Takes each pair with cut1 <= cut2, so parts may be empty and every sequence gets broken at
  // every byte, the two bytes of the UTF-8 character included. The stream ends with a complete
  // report, so no tick is needed.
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
  // The wait counts from the time of the read that brought the Esc. It ends exactly at the
  // deadline: one unit earlier gives nothing, the deadline itself gives the key.
  EXPECT_EQ(*d.deadline(), Time{100} + InputDecoder::kEscWait);
  d.tick(Time{100} + InputDecoder::kEscWait - Time{1}, ev);
  EXPECT_TRUE(ev.empty());
  d.tick(Time{100} + InputDecoder::kEscWait, ev);
  EXPECT_EQ(codes(ev), std::vector<int>{key::Esc});
  EXPECT_FALSE(d.deadline().has_value());

  // An unfinished sequence after the wait: Alt and its first character
  // (no key), then the characters typed after it.
  ev.clear();
  d.feed("\x1b[1;", Time{0}, ev);
  d.tick(Time{200}, ev);
  EXPECT_EQ(codes(ev), (std::vector<int>{'1', ';'}));
  ev.clear();
  d.feed("\x1bO", Time{0}, ev);
  d.tick(Time{200}, ev);
  EXPECT_EQ(ev, (std::vector<InputEvent>{{false, 0x1800, {}}}));  // Alt-O

  // A late byte after a held Esc (no tick in between) is not glued to it.
  ev.clear();
  d.feed("\x1b", Time{0}, ev);
  // feed() has to settle the overdue Esc before it looks at the new bytes; otherwise these three
  // would make an Up key.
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

// Terminals count columns and rows from 1, reports from 0, so 80;25 becomes 79,24. The low two
// bits name the button, 32 is added for motion and 16 for Ctrl: 35 is 32 + 3, motion with no
// button. A final m instead of M means release. The old encoding adds 32 to each value, so "#%&"
// is 3, 5, 6: a release at 4,5.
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
    // Stops here if there is no event, because the next lines read ev[0]. substr(1) leaves the Esc
    // out of the message, which would otherwise act on the terminal showing it.
    ASSERT_EQ(ev.size(), 1u) << c.bytes.substr(1);
    EXPECT_TRUE(ev[0].is_mouse);
    EXPECT_EQ(ev[0].mouse, c.want) << c.bytes.substr(1);
  }
  // Malformed reports, the sideways wheel and the wheel's "release" give
  // nothing, and do not swallow the next key.
  EXPECT_EQ(decode_all("\x1b[<0;1M\x1b[<0;0;0M\x1b[<66;1;1M\x1b[<67;1;1M\x1b[<64;1;1m\x1b[<128;1;1Mz"),
            std::vector<int>{'z'});
}

// Wheel buttons start at 64: 64 is up, 65 is down, and Shift adds 4, so 69 is down again. Notches
// are not merged, so three reports give three events. In the old encoding the backquote is 96 - 32
// = 64 and "a" is 65.
TEST(InputDecoder, WheelNotchesAreReportsOfTheirOwn) {
  struct Case {
    std::string bytes;
    std::vector<MouseReport> want;
  } cases[] = {
      {"\x1b[<64;5;6M", {{MouseReport::WheelUp, MouseReport::None, 4, 5}}},
      {"\x1b[<65;80;25M", {{MouseReport::WheelDown, MouseReport::None, 79, 24}}},
      {"\x1b[<69;3;3M", {{MouseReport::WheelDown, MouseReport::None, 2, 2}}},  // with Shift
      {"\x1b[<64;1;1M\x1b[<64;1;1M\x1b[<65;1;1M",
       {{MouseReport::WheelUp, MouseReport::None, 0, 0}, {MouseReport::WheelUp, MouseReport::None, 0, 0},
        {MouseReport::WheelDown, MouseReport::None, 0, 0}}},
      {"\x1b[M`!!\x1b[Ma#$", {{MouseReport::WheelUp, MouseReport::None, 0, 0},
                              {MouseReport::WheelDown, MouseReport::None, 2, 3}}},  // old encoding
  };
  for (const auto& c : cases) {
    InputDecoder d;
    std::vector<InputEvent> ev;
    d.feed(c.bytes, Time{0}, ev);
    std::vector<MouseReport> got;
    for (const auto& e : ev) {
      EXPECT_TRUE(e.is_mouse) << c.bytes.substr(1);
      got.push_back(e.mouse);
    }
    EXPECT_EQ(got, c.want) << c.bytes.substr(1);
  }
}

// Key words (Alt keys have no INKEY code of their own, so the words show them).
std::vector<KeyWord> words(const std::vector<InputEvent>& ev) {
  std::vector<KeyWord> out;
  // 0xFFFF marks a mouse report, so one that turns up among the keys fails the comparison.
  for (const auto& e : ev) out.push_back(e.is_mouse ? 0xFFFF : e.key);
  return out;
}

// Within one read, Esc and a printable character are a single Alt key. If that combination has no
// key word, both bytes are swallowed, so Alt with a sign gives nothing at all. A control key or a
// broken character does not combine, and the Esc then stands as a key of its own.
TEST(InputDecoder, EscAndACharacterInOneReadAreAltAndThatCharacter) {
  struct Case {
    const char* name;
    // Literals are split before letters and digits such as c or 1 because \x takes in all hex
    // digits that follow it.
    std::string bytes;
    std::vector<KeyWord> want;
  } cases[] = {
      {"Alt-c", "\x1b" "c", {0x2E00}},
      {"Alt-C is the same key", "\x1b" "C", {0x2E00}},
      {"Alt-q, Alt-a, Alt-z, Alt-m", "\x1bq\x1b" "a\x1bz\x1bm", {0x1000, 0x1E00, 0x2C00, 0x3200}},
      {"Alt-1 and Alt-0", "\x1b" "1\x1b" "0", {0x7800, 0x8100}},
      {"Alt and a sign: no key", "\x1b-\x1b \x1b~", {}},
      {"Alt and a character beyond ASCII: no key", "\x1b\xc3\xa9x", {'x'}},
      {"Alt-c, then c", "\x1b" "cc", {0x2E00, 'c'}},
      {"Esc, then Alt-c", "\x1b\x1b" "c", {keyword::Esc, 0x2E00}},
      {"Esc then a control key stays two keys", "\x1b\t\x1b\x7f", {keyword::Esc, keyword::Tab, keyword::Esc,
                                                                    keyword::Backspace}},
      {"Esc before a broken character", "\x1b\xc3x", {keyword::Esc, 'x'}},
      {"SS3 with no key letter: Alt-O, then the letter", "\x1bOx", {0x1800, 'x'}},
      {"CSI broken off: Alt-[ (no key), then what followed", "\x1b[1\x01", {'1', 0x0001}},
  };
  for (const auto& c : cases) {
    InputDecoder d;
    std::vector<InputEvent> ev;
    d.feed(c.bytes, Time{0}, ev);
    d.tick(Time{1000}, ev);
    EXPECT_EQ(words(ev), c.want) << c.name;
  }
  // Esc, and the letter after the wait: two keys, as typed.
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.feed("\x1b", Time{0}, ev);
  // The letter comes exactly at the end of the wait, which is already too late to make Alt-c.
  d.feed("c", InputDecoder::kEscWait, ev);
  EXPECT_EQ(words(ev), (std::vector<KeyWord>{keyword::Esc, 'c'}));
  // An Alt key is no key to the program.
  EXPECT_EQ(inkey_code(0x2E00), 0);
}

// A sequence that outgrows the decoder's limit is skipped up to its final byte instead of being
// given out as typed text. A short one broken off leaves its characters behind as keys, but fifty
// 3s broken off by Enter leave only Enter and k. The two lengths next to the limit both give just
// x, since the shorter one is not a known key either.
TEST(InputDecoder, SequencesLongerThanAKeyArePassedOverHoweverTheyAreCut) {
  const std::string long_csi = "\x1b[" + std::string(60, '1') + "~";
  // The semicolons are parameters and the blanks intermediates, so q is the final byte and is
  // swallowed with them; only the z added later is a key.
  const std::string long_mixed = "\x1b[<" + std::string(30, ';') + std::string(20, ' ') + "q";
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<int> want;
  } cases[] = {
      {"61 bytes to the final", "a" + long_csi + "b", {'a', 'b'}},
      {"parameters and intermediates", long_mixed + "z", {'z'}},
      {"exactly the longest is passed over", "\x1b[" + std::string(38, '2') + "~x", {'x'}},
      {"one shorter is a sequence", "\x1b[" + std::string(37, '2') + "~x", {'x'}},
      {"broken off by a control key", "\x1b[" + std::string(50, '3') + "\rk", {key::Enter, 'k'}},
      {"a key after it", long_csi + "\x1b[A", {key::Up}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_all(c.bytes), c.want) << c.name;
    // Cuts at 0 and at the full size give an empty part, which must not change anything. The
    // others show that skipping carries on from one read to the next.
    for (size_t cut = 0; cut <= c.bytes.size(); ++cut)
      EXPECT_EQ(codes(decode_in_pieces(c.bytes, {cut})), c.want) << c.name << ", cut at " << cut;
  }
}

TEST(InputDecoder, RandomCutsOfRandomInputDecodeAsOneRead) {
  // Pieces of what terminals send, and bytes of any value between them.
  const std::vector<std::string> pieces = {
      "\x1b", "\x1b[", "\x1bO", "[", "A", "1;5", "~", "\x1b[<0;10;5M", "\x1b[<64;2;2M", "\x1b[M !!",
      "\xc3\xa9", "\xe2\x94\x80", "\xc3", "\x80", "q", "c", "\r", "\x7f", ";", "<", "\x1b[[A",
      std::string(45, '9'), "\x1b[" + std::string(39, '0'),
  };
  // The fixed seed repeats the same inputs, so the run number in a failure leads back to the same
  // bytes. Another standard library may draw other numbers from the distributions.
  std::mt19937 random(20240611);
  for (int run = 0; run < 20000; ++run) {
    std::string bytes;
    for (int n = std::uniform_int_distribution<int>(1, 12)(random); n > 0; --n) {
      // About one item in four is a byte of any value, NUL included; the rest are fragments that
      // may join into sequences or break each other off.
      if (random() % 4 == 0)
        bytes += static_cast<char>(random() % 256);
      else
        bytes += pieces[random() % pieces.size()];
    }
    std::vector<size_t> cuts;
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; --n)
      cuts.push_back(random() % (bytes.size() + 1));
    // Sorted, so that neighbouring cuts mark the start and end of a part.
    std::sort(cuts.begin(), cuts.end());
    ASSERT_TRUE(split_decodes_alike(bytes, cuts)) << "run " << run << ": " << ::testing::PrintToString(bytes)
                                                   << " cut at " << ::testing::PrintToString(cuts);
  }
}

}  // namespace
