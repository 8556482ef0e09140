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
int letter_key(char f) {
  switch (f) {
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

// Numbers of a parameter string "a;b;c"; false when it holds anything else.
bool parse_params(std::string_view p, std::vector<int>& out) {
  out.clear();
  int v = 0;
  bool any = false;
  for (char ch : p) {
    if (ch >= '0' && ch <= '9') {
      v = v * 10 + (ch - '0');
      if (v > 100000) return false;
      any = true;
    } else if (ch == ';') {
      out.push_back(any ? v : 0);
      v = 0;
      any = false;
    } else {
      return false;
    }
  }
  out.push_back(any ? v : 0);
  return true;
}

std::optional<MouseReport> mouse_report(int b, int x, int y, bool release) {
  if (b & 64) return std::nullopt;  // wheel and extra buttons: not a mouse key
  MouseReport m;
  int button = b & 3;
  m.button = static_cast<MouseReport::Button>(button);
  if (release)
    m.kind = MouseReport::Release;
  else if (b & 32)
    m.kind = MouseReport::Motion;
  else
    m.kind = button == 3 ? MouseReport::Release : MouseReport::Press;
  m.col = x - 1;
  m.row = y - 1;
  if (m.col < 0 || m.row < 0) return std::nullopt;
  return m;
}

// True when `s` is the start of a UTF-8 sequence of `length` bytes that
// has not fully arrived: fewer bytes, each after the lead a continuation.
bool utf8_still_arriving(std::string_view s, int length) {
  if (s.size() >= static_cast<size_t>(length)) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
  return true;
}

}  // namespace

InputDecoder::Match InputDecoder::decode_one(std::string_view s, size_t& used,
                                             std::vector<InputEvent>& out) const {
  unsigned char b = static_cast<unsigned char>(s[0]);
  used = 1;
  if (b != static_cast<unsigned char>(kEsc)) {
    switch (b) {
      case '\r': case '\n': out.push_back(key_event(keyword::Enter)); return Match::Done;
      case 0x7F: case 0x08: out.push_back(key_event(keyword::Backspace)); return Match::Done;
      case '\t': out.push_back(key_event(keyword::Tab)); return Match::Done;
      case 0: return Match::Done;  // Ctrl-Space: no key
      default: break;
    }
    if (b < 0x80) {
      out.push_back(key_event(b));
      return Match::Done;
    }
    int length = base::utf8_length(b);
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
    int k = letter_key(s[2]);
    if (k == 0) return Match::Invalid;
    used = 3;
    out.push_back(inkey_event(k));
    return Match::Done;
  }
  if (intro != '[') return Match::Invalid;
  if (s.size() < 3) return Match::NeedMore;
  if (s[2] == '[') {
    // The Linux console's F1-F5: "CSI [ A" .. "CSI [ E".
    if (s.size() < 4) return Match::NeedMore;
    static constexpr int kLinuxF[] = {key::F1, key::F2, key::F3, key::F4, key::F5};
    if (s[3] < 'A' || s[3] > 'E') return Match::Invalid;
    used = 4;
    out.push_back(inkey_event(kLinuxF[s[3] - 'A']));
    return Match::Done;
  }
  if (s[2] == 'M') {
    // A mouse report of the old kind (when the terminal knows no SGR mode).
    if (s.size() < 6) return Match::NeedMore;
    used = 6;
    int bb = static_cast<unsigned char>(s[3]) - 32;
    auto m = mouse_report(bb, static_cast<unsigned char>(s[4]) - 32,
                          static_cast<unsigned char>(s[5]) - 32, false);
    if (m) out.push_back(InputEvent{true, 0, *m});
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
  std::vector<int> nums;
  if (!params.empty() && params[0] == '<') {
    if ((final == 'M' || final == 'm') && parse_params(params.substr(1), nums) && nums.size() == 3) {
      if (auto m = mouse_report(nums[0], nums[1], nums[2], final == 'm'))
        out.push_back(InputEvent{true, 0, *m});
    }
    return Match::Done;
  }
  if (params_end != i || !parse_params(params, nums)) return Match::Done;  // not a key
  int k = 0;
  if (final == '~')
    k = tilde_key(nums[0]);
  else if (nums.size() <= 2 && (nums.size() == 1 ? nums[0] <= 1 : nums[0] == 1))
    k = letter_key(final);  // the modifier of "CSI 1;5 A" does not change the key
  if (k == key::Enter && final == 'M') k = 0;  // "CSI M" is no key
  if (k != 0) out.push_back(inkey_event(k));
  return Match::Done;
}

void InputDecoder::give_up(std::vector<InputEvent>& out) {
  // What is held is not the start of a sequence after all: an Esc key
  // followed by typed characters, or a broken character.
  std::string rest;
  rest.swap(pending_);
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
  if (!pending_.empty() && now - since_ >= kEscWait) give_up(out);
  if (pending_.empty()) since_ = now;
  pending_.append(bytes);
  size_t pos = 0;
  while (pos < pending_.size()) {
    std::string_view s(pending_.data() + pos, pending_.size() - pos);
    size_t used = 1;
    Match m = decode_one(s, used, out);
    if (m == Match::NeedMore) break;
    if (m == Match::Invalid) {
      // An Esc followed by something no sequence starts with: the Esc key,
      // and the next byte is decoded on its own.
      out.push_back(key_event(keyword::Esc));
      used = 1;
    }
    pos += used;
    since_ = now;
  }
  pending_.erase(0, pos);
}

void InputDecoder::tick(Time now, std::vector<InputEvent>& out) {
  if (!pending_.empty() && now - since_ >= kEscWait) give_up(out);
}

std::optional<InputDecoder::Time> InputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return since_ + kEscWait;
}

}  // namespace platform
