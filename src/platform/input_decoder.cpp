#include "platform/input_decoder.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf8.h"
#include "platform/cp437.h"

namespace platform {

namespace {

constexpr char kEsc = '\x1b';

InputEvent key_event(KeyWord w) { return InputEvent{false, w, {}}; }
InputEvent inkey_event(int code) { return key_event(key_word(code)); }

// "CSI n ~" keys: the VT220 numbers, with rxvt's Home and End.
int tilde_key(int n) {
  switch (n) {
    case 1: case 7: return key::Home;
    case 2: return key::Ins;
    case 3: return key::Del;
    case 4: case 8: return key::End;
    case 5: return key::PgUp;
    case 6: return key::PgDn;
    case 11: return key::F1;
    case 12: return key::F2;
    case 13: return key::F3;
    case 14: return key::F4;
    case 15: return key::F5;
    case 17: return key::F6;
    case 18: return key::F7;
    case 19: return key::F8;
    case 20: return key::F9;
    case 21: return key::F10;
    default: return 0;
  }
}

// Final letters of "CSI x", "CSI 1;m x" and "SS3 x".
int letter_key(char final_byte) {
  switch (final_byte) {
    case 'A': return key::Up;
    case 'B': return key::Down;
    case 'C': return key::Right;
    case 'D': return key::Left;
    case 'H': return key::Home;
    case 'F': return key::End;
    case 'P': return key::F1;
    case 'Q': return key::F2;
    case 'R': return key::F3;
    case 'S': return key::F4;
    case 'M': return key::Enter;  // keypad Enter (SS3 M)
    default: return 0;
  }
}

// Numbers of a parameter string "a;b;c" (an empty one is 0); false when it
// holds anything else.
bool parse_params(std::string_view params, std::vector<int>& numbers) {
  numbers.clear();
  int value = 0;
  bool has_digits = false;
  for (char ch : params) {
    if (ch >= '0' && ch <= '9') {
      value = value * 10 + (ch - '0');
      if (value > 100000) return false;
      has_digits = true;
    } else if (ch == ';') {
      numbers.push_back(has_digits ? value : 0);
      value = 0;
      has_digits = false;
    } else {
      return false;
    }
  }
  numbers.push_back(has_digits ? value : 0);
  return true;
}

// A report from the button bits and the one-based column and row the
// terminal sent; nullopt for the sideways wheel, extra buttons and a place
// off the terminal.
std::optional<MouseReport> mouse_report(int button_bits, int col, int row, bool release) {
  MouseReport report;
  int button = button_bits & 3;
  if (button_bits & 128) return std::nullopt;  // buttons 8 and up
  if (button_bits & 64) {
    // The wheel: a notch up or down (a press, never released); 66 and 67
    // are the sideways wheel.
    if (release || button > 1) return std::nullopt;
    report.kind = button == 0 ? MouseReport::WheelUp : MouseReport::WheelDown;
  } else if (release) {
    report.kind = MouseReport::Release;
    report.button = static_cast<MouseReport::Button>(button);
  } else {
    report.button = static_cast<MouseReport::Button>(button);
    if (button_bits & 32)
      report.kind = MouseReport::Motion;
    else
      report.kind = button == 3 ? MouseReport::Release : MouseReport::Press;
  }
  report.col = col - 1;
  report.row = row - 1;
  if (report.col < 0 || report.row < 0) return std::nullopt;
  return report;
}

// True when `s` is the start of a UTF-8 sequence of `length` bytes that
// has not fully arrived: fewer bytes, each after the lead a continuation.
bool utf8_still_arriving(std::string_view s, int length) {
  if (s.size() >= static_cast<size_t>(length)) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!base::is_utf8_continuation(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// The key word of Alt and a letter or digit, as the keyboard gives it (the
// key's scan code, no character); 0 for other characters, which make no key.
KeyWord alt_key_word(unsigned char ch) {
  static constexpr char kLetterRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr uint8_t kRowScan[] = {0x10, 0x1E, 0x2C};
  ch = static_cast<unsigned char>(base::lower_char(static_cast<char>(ch)));
  for (size_t row = 0; row < 3; ++row)
    for (size_t i = 0; kLetterRows[row][i]; ++i)
      if (kLetterRows[row][i] == ch) return static_cast<KeyWord>((kRowScan[row] + i) << 8);
  if (ch >= '1' && ch <= '9') return static_cast<KeyWord>((0x78 + (ch - '1')) << 8);
  if (ch == '0') return static_cast<KeyWord>(0x81 << 8);
  return 0;
}

bool csi_parameter(char ch) { return ch >= 0x30 && ch <= 0x3F; }
bool csi_intermediate(char ch) { return ch >= 0x20 && ch <= 0x2F; }
bool csi_final(char ch) { return ch >= 0x40 && ch <= 0x7E; }

// A character that is not Esc at the start of `s`: a key, a UTF-8
// character, or a byte that means nothing. NeedMore only for a character
// whose rest may still come.
bool decode_character(std::string_view s, bool more_may_come, size_t& used, std::vector<InputEvent>& out) {
  unsigned char lead = static_cast<unsigned char>(s[0]);
  used = 1;
  switch (lead) {
    case '\r': case '\n': out.push_back(key_event(keyword::Enter)); return true;
    case 0x7F: case 0x08: out.push_back(key_event(keyword::Backspace)); return true;
    case '\t': out.push_back(key_event(keyword::Tab)); return true;
    case 0: return true;  // Ctrl-Space: no key
    default: break;
  }
  if (lead < 0x80) {
    out.push_back(key_event(lead));
    return true;
  }
  int length = base::utf8_length(lead);
  if (length == 0) return true;  // a stray byte: dropped
  if (utf8_still_arriving(s, length)) return !more_may_come;  // cut short for good: dropped
  char32_t cp = 0;
  size_t decoded = base::decode_utf8(s, 0, &cp);
  if (decoded == 0) return true;  // broken: drop the lead byte
  used = decoded;
  if (auto ch = unicode_to_cp437(cp)) out.push_back(key_event(*ch));
  return true;
}

}  // namespace

// A sequence that starts "Esc [". Invalid: a byte no such sequence has
// there; Overlong: `kLongestSequence` bytes and no final byte yet.
InputDecoder::Match InputDecoder::decode_csi(std::string_view s, size_t& used, std::vector<InputEvent>& out) {
  if (s.size() < 3) return Match::NeedMore;
  if (s[2] == '[') {
    // The Linux console's F1-F5: "CSI [ A" .. "CSI [ E".
    if (s.size() < 4) return Match::NeedMore;
    static constexpr int kLinuxConsoleF[] = {key::F1, key::F2, key::F3, key::F4, key::F5};
    if (s[3] < 'A' || s[3] > 'E') return Match::Invalid;
    used = 4;
    out.push_back(inkey_event(kLinuxConsoleF[s[3] - 'A']));
    return Match::Done;
  }
  if (s[2] == 'M') {
    // A mouse report of the old kind (when the terminal knows no SGR mode).
    if (s.size() < 6) return Match::NeedMore;
    used = 6;
    int button_bits = static_cast<unsigned char>(s[3]) - 32;
    auto report = mouse_report(button_bits, static_cast<unsigned char>(s[4]) - 32,
                               static_cast<unsigned char>(s[5]) - 32, false);
    if (report) out.push_back(InputEvent{true, 0, *report});
    return Match::Done;
  }
  // Parameter bytes, intermediate bytes, one final byte. The length is
  // judged before the end of the read is, so that a cut cannot change it.
  size_t i = 2;
  while (i < s.size() && i < kLongestSequence && csi_parameter(s[i])) ++i;
  size_t params_end = i;
  while (i < s.size() && i < kLongestSequence && csi_intermediate(s[i])) ++i;
  if (i >= kLongestSequence) {
    used = i;
    return Match::Overlong;
  }
  if (i >= s.size()) return Match::NeedMore;
  char final = s[i];
  if (!csi_final(final)) return Match::Invalid;
  used = i + 1;
  std::string_view params = s.substr(2, params_end - 2);
  std::vector<int> numbers;
  if (!params.empty() && params[0] == '<') {
    if ((final == 'M' || final == 'm') && parse_params(params.substr(1), numbers) && numbers.size() == 3) {
      if (auto report = mouse_report(numbers[0], numbers[1], numbers[2], final == 'm'))
        out.push_back(InputEvent{true, 0, *report});
    }
    return Match::Done;
  }
  if (params_end != i || !parse_params(params, numbers)) return Match::Done;  // not a key
  int inkey = 0;
  if (final == '~')
    inkey = tilde_key(numbers[0]);
  else if (numbers.size() <= 2 && (numbers.size() == 1 ? numbers[0] <= 1 : numbers[0] == 1))
    inkey = letter_key(final);  // the modifier of "CSI 1;5 A" does not change the key
  if (inkey == key::Enter && final == 'M') inkey = 0;  // "CSI M" is no key
  if (inkey != 0) out.push_back(inkey_event(inkey));
  return Match::Done;
}

InputDecoder::Match InputDecoder::decode_one(std::string_view s, bool more_may_come, size_t& used,
                                             std::vector<InputEvent>& out) {
  used = 1;
  if (s[0] != kEsc) return decode_character(s, more_may_come, used, out) ? Match::Done : Match::NeedMore;
  if (s.size() < 2) {
    if (more_may_come) return Match::NeedMore;
    out.push_back(key_event(keyword::Esc));
    return Match::Done;
  }
  const unsigned char next = static_cast<unsigned char>(s[1]);
  if (next == static_cast<unsigned char>(kEsc) || next < 0x20 || next == 0x7F) {
    // Esc, then a key of its own (a second Esc, Enter, Backspace, ...).
    out.push_back(key_event(keyword::Esc));
    return Match::Done;
  }
  if (next == 'O') {
    // SS3 and one letter.
    if (s.size() < 3) {
      if (more_may_come) return Match::NeedMore;
    } else if (int inkey = letter_key(s[2])) {
      used = 3;
      out.push_back(inkey_event(inkey));
      return Match::Done;
    }
  } else if (next == '[') {
    Match csi = decode_csi(s, used, out);
    if (csi == Match::Done || csi == Match::Overlong) return csi;
    if (csi == Match::NeedMore && more_may_come) return csi;
  }
  // No sequence: Alt and the character after the Esc make one key.
  if (next < 0x80) {
    used = 2;
    if (KeyWord word = alt_key_word(next)) out.push_back(key_event(word));
    return Match::Done;
  }
  int length = base::utf8_length(next);
  std::string_view character = s.substr(1);
  if (length > 0 && utf8_still_arriving(character, length) && more_may_come) return Match::NeedMore;
  char32_t cp = 0;
  size_t decoded = length > 0 ? base::decode_utf8(character, 0, &cp) : 0;
  if (decoded == 0) {
    // Not a whole character: the Esc key; the bytes are decoded on their own.
    used = 1;
    out.push_back(key_event(keyword::Esc));
    return Match::Done;
  }
  used = 1 + decoded;  // Alt and a character that has no Alt key: no key
  return Match::Done;
}

bool InputDecoder::waited(Time now) const {
  return (!held_.empty() || in_long_sequence_) && now - held_since_ >= kEscWait;
}

void InputDecoder::decode_held(bool more_may_come, Time now, std::vector<InputEvent>& out) {
  size_t pos = 0;
  while (pos < held_.size()) {
    if (in_long_sequence_) {
      // Passed over to its final byte; any other byte begins afresh.
      char ch = held_[pos];
      if (csi_parameter(ch) || csi_intermediate(ch)) {
        ++pos;
        held_since_ = now;
        continue;
      }
      in_long_sequence_ = false;
      if (csi_final(ch)) {
        ++pos;
        held_since_ = now;
        continue;
      }
    }
    std::string_view s(held_.data() + pos, held_.size() - pos);
    size_t used = 1;
    Match match = decode_one(s, more_may_come, used, out);
    if (match == Match::NeedMore) break;
    if (match == Match::Overlong) in_long_sequence_ = true;
    pos += used;
    held_since_ = now;
  }
  held_.erase(0, pos);
  if (!more_may_come) in_long_sequence_ = false;
}

void InputDecoder::feed(std::string_view bytes, Time now, std::vector<InputEvent>& out) {
  // Bytes that waited too long are not the start of a sequence after all.
  if (waited(now)) decode_held(false, now, out);
  if (held_.empty() && !in_long_sequence_) held_since_ = now;
  held_.append(bytes);
  decode_held(true, now, out);
}

void InputDecoder::tick(Time now, std::vector<InputEvent>& out) {
  if (waited(now)) decode_held(false, now, out);
}

std::optional<InputDecoder::Time> InputDecoder::deadline() const {
  if (held_.empty() && !in_long_sequence_) return std::nullopt;
  return held_since_ + kEscWait;
}

std::vector<InputEvent> decode_in_pieces(std::string_view bytes, const std::vector<size_t>& cuts) {
  InputDecoder decoder;
  std::vector<InputEvent> out;
  size_t from = 0;
  for (size_t cut : cuts) {
    cut = std::min(std::max(cut, from), bytes.size());
    decoder.feed(bytes.substr(from, cut - from), InputDecoder::Time{0}, out);
    from = cut;
  }
  decoder.feed(bytes.substr(from), InputDecoder::Time{0}, out);
  decoder.tick(InputDecoder::kEscWait, out);
  return out;
}

bool split_decodes_alike(std::string_view bytes, const std::vector<size_t>& cuts) {
  return decode_in_pieces(bytes, cuts) == decode_in_pieces(bytes, {});
}

}  // namespace platform
