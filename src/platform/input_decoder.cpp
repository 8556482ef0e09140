#include "platform/input_decoder.h"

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
// terminal sent; nullopt for the wheel, extra buttons and a place off the
// terminal.
std::optional<MouseReport> mouse_report(int button_bits, int col, int row, bool release) {
  if (button_bits & 64) return std::nullopt;  // wheel and extra buttons: not a mouse key
  MouseReport report;
  int button = button_bits & 3;
  report.button = static_cast<MouseReport::Button>(button);
  if (release)
    report.kind = MouseReport::Release;
  else if (button_bits & 32)
    report.kind = MouseReport::Motion;
  else
    report.kind = button == 3 ? MouseReport::Release : MouseReport::Press;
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

}  // namespace

InputDecoder::Match InputDecoder::decode_one(std::string_view s, size_t& used,
                                             std::vector<InputEvent>& out) const {
  unsigned char lead = static_cast<unsigned char>(s[0]);
  used = 1;
  if (lead != static_cast<unsigned char>(kEsc)) {
    switch (lead) {
      case '\r': case '\n': out.push_back(key_event(keyword::Enter)); return Match::Done;
      case 0x7F: case 0x08: out.push_back(key_event(keyword::Backspace)); return Match::Done;
      case '\t': out.push_back(key_event(keyword::Tab)); return Match::Done;
      case 0: return Match::Done;  // Ctrl-Space: no key
      default: break;
    }
    if (lead < 0x80) {
      out.push_back(key_event(lead));
      return Match::Done;
    }
    int length = base::utf8_length(lead);
    if (length == 0) return Match::Done;  // a stray byte: dropped
    if (utf8_still_arriving(s, length)) return Match::NeedMore;
    char32_t cp = 0;
    size_t decoded = base::decode_utf8(s, 0, &cp);
    if (decoded == 0) return Match::Done;  // broken: drop the lead byte
    used = decoded;
    if (auto ch = unicode_to_cp437(cp)) out.push_back(key_event(*ch));
    return Match::Done;
  }

  // Escape sequences.
  if (s.size() < 2) return Match::NeedMore;
  char intro = s[1];
  if (intro == 'O') {
    if (s.size() < 3) return Match::NeedMore;
    int inkey = letter_key(s[2]);
    if (inkey == 0) return Match::Invalid;
    used = 3;
    out.push_back(inkey_event(inkey));
    return Match::Done;
  }
  if (intro != '[') return Match::Invalid;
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
  // CSI: parameter bytes, intermediate bytes, one final byte.
  size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  size_t params_end = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return i > 40 ? Match::Invalid : Match::NeedMore;
  char final = s[i];
  if (final < 0x40 || final > 0x7E) return Match::Invalid;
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

void InputDecoder::give_out_held(std::vector<InputEvent>& out) {
  // What is held is not the start of a sequence after all: an Esc key
  // followed by typed characters, or a broken character.
  std::string rest;
  rest.swap(held_);
  if (rest.empty()) return;
  size_t start = 0;
  if (rest[0] == kEsc) {
    out.push_back(key_event(keyword::Esc));
    start = 1;
  } else {
    return;  // an unfinished UTF-8 character: dropped
  }
  while (start < rest.size()) {
    std::string_view s(rest.data() + start, rest.size() - start);
    size_t used = 1;
    if (s[0] == kEsc) {
      out.push_back(key_event(keyword::Esc));
    } else if (decode_one(s, used, out) == Match::NeedMore) {
      break;  // an unfinished character at the very end
    }
    start += used;
  }
}

void InputDecoder::feed(std::string_view bytes, Time now, std::vector<InputEvent>& out) {
  if (!held_.empty() && now - held_since_ >= kEscWait) give_out_held(out);
  if (held_.empty()) held_since_ = now;
  held_.append(bytes);
  size_t pos = 0;
  while (pos < held_.size()) {
    std::string_view s(held_.data() + pos, held_.size() - pos);
    size_t used = 1;
    Match match = decode_one(s, used, out);
    if (match == Match::NeedMore) break;
    if (match == Match::Invalid) {
      // An Esc followed by something no sequence starts with: the Esc key,
      // and the next byte is decoded on its own.
      out.push_back(key_event(keyword::Esc));
      used = 1;
    }
    pos += used;
    held_since_ = now;
  }
  held_.erase(0, pos);
}

void InputDecoder::tick(Time now, std::vector<InputEvent>& out) {
  if (!held_.empty() && now - held_since_ >= kEscWait) give_out_held(out);
}

std::optional<InputDecoder::Time> InputDecoder::deadline() const {
  if (held_.empty()) return std::nullopt;
  return held_since_ + kEscWait;
}

}  // namespace platform
