#include "platform/printer_layout.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr char kEsc = 27;

// Layout units of the printer's own measures.
constexpr int kPerInch = kLayoutUnitsPerInch;
constexpr int kPer216 = kPerInch / 216;  // ESC 3, ESC J
constexpr int kPer72 = kPerInch / 72;    // ESC A
constexpr int kPer360 = kPerInch / 360;  // ESC +
constexpr int kPer60 = kPerInch / 60;    // ESC $
constexpr int kPer120 = kPerInch / 120;  // ESC backslash
constexpr int kSixthInch = kPerInch / 6;

enum class Typeface { Pica, Elite, Fifteen };
enum class Script { Normal, Sub, Super };

// What ESC @ sets; the paper position is not part of it.
struct Mode {
  Typeface typeface = Typeface::Pica;
  bool condensed = false;
  bool enlarged = false;       // ESC W, until switched off
  bool enlarged_line = false;  // SO, until the line ends
  bool double_height = false;
  Script script = Script::Normal;
  bool emphasized = false, double_strike = false, italic = false, underline = false;
  int spacing = kSixthInch;
  int left_margin = 0;
  std::vector<int> tabs;  // set by ESC D; empty = every 8 columns
};

bool on(uint8_t parameter) { return (parameter & 1) != 0; }

class Layout {
 public:
  explicit Layout(const PaperGeometry& paper) : paper_(paper), form_(std::max(paper.form, 1)) { pages_.emplace_back(); }

  void run(std::string_view s) {
    stream_ = s;
    pos_ = 0;
    while (pos_ < stream_.size()) {
      uint8_t c = static_cast<uint8_t>(stream_[pos_++]);
      if (c >= 32 && c != 127) {
        print(c);
      } else if (c == kEsc) {
        if (!escape()) return;  // the stream ends inside a code
      } else {
        control(c);
      }
    }
  }

  LaidOutJob finish() {
    if (pages_.back().runs.empty()) pages_.pop_back();
    bool printed = std::any_of(pages_.begin(), pages_.end(), [](const PrintedPage& p) { return !p.runs.empty(); });
    if (!printed) pages_.clear();
    return {std::move(pages_), overflow_};
  }

 private:
  // The advance of one character without enlargement: the unit ESC l and
  // ESC D count their columns in.
  int column_width() const {
    switch (mode_.typeface) {
      case Typeface::Pica: return mode_.condensed ? 63 : 108;  // 17.14 or 10 cpi
      case Typeface::Elite: return mode_.condensed ? 54 : 90;  // 20 or 12 cpi
      case Typeface::Fifteen: return 72;                        // 15 cpi
    }
    return 108;
  }
  int pitch() const { return column_width() * (mode_.enlarged || mode_.enlarged_line ? 2 : 1); }

  void print(uint8_t c) {
    const int width = pitch();
    if (c != ' ') place(c, width);
    x_ += width;
  }

  void place(uint8_t c, int width) {
    const int scale = mode_.double_height ? 2 : 1;
    TextRun run;
    run.x = paper_.left + x_;
    run.pitch = width;
    switch (mode_.script) {
      case Script::Normal:
        run.height = kNormalHeight * scale;
        run.baseline = kNormalBaseline * scale;
        break;
      case Script::Sub:
        run.height = kScriptHeight * scale;
        run.baseline = kSubscriptBaseline * scale;
        break;
      case Script::Super:
        run.height = kScriptHeight * scale;
        run.baseline = kSuperscriptBaseline * scale;
        break;
    }
    run.baseline += paper_.top + line_y_;
    count_overflow(run.x + width > paper_.width, run.baseline > paper_.length);
    run.bold = mode_.emphasized || mode_.double_strike;
    run.italic = mode_.italic;
    run.underline = mode_.underline;

    std::vector<TextRun>& runs = pages_.back().runs;
    if (!runs.empty()) {
      // The same kind of print further along the same line, with only
      // blanks in between, carries on the last run.
      TextRun& last = runs.back();
      int end = last.x + last.pitch * static_cast<int>(last.text.size());
      if (last.baseline == run.baseline && last.pitch == run.pitch && last.height == run.height &&
          last.bold == run.bold && last.italic == run.italic && last.underline == run.underline &&
          run.x >= end && (run.x - end) % run.pitch == 0) {
        last.text.append(static_cast<size_t>((run.x - end) / run.pitch), ' ');
        last.text.push_back(static_cast<char>(c));
        return;
      }
    }
    run.text.assign(1, static_cast<char>(c));
    runs.push_back(std::move(run));
  }

  // Each print line counts once for each edge it runs past.
  void count_overflow(bool right, bool bottom) {
    const std::pair<size_t, int> here{pages_.size(), line_y_};
    if (right && here != last_past_right_) {
      ++overflow_.past_right_edge;
      last_past_right_ = here;
    }
    if (bottom && here != last_past_bottom_) {
      ++overflow_.past_bottom_edge;
      last_past_bottom_ = here;
    }
  }

  void line_feed(int distance) {
    line_y_ += distance;
    while (line_y_ >= form_) {
      pages_.emplace_back();
      line_y_ -= form_;
    }
  }

  void end_line() {
    line_feed(mode_.spacing);
    x_ = mode_.left_margin;
    mode_.enlarged_line = false;
  }

  void control(uint8_t c) {
    switch (c) {
      case '\r': x_ = mode_.left_margin; break;
      case '\n':
      case '\v': end_line(); break;
      case '\f':
        pages_.emplace_back();
        line_y_ = 0;
        x_ = mode_.left_margin;
        mode_.enlarged_line = false;
        break;
      case '\b': x_ = std::max(mode_.left_margin, x_ - pitch()); break;
      case '\t': tab(); break;
      case 14: mode_.enlarged_line = true; break;   // SO
      case 15: mode_.condensed = true; break;       // SI
      case 18: mode_.condensed = false; break;      // DC2
      case 20: mode_.enlarged_line = false; break;  // DC4
      default: break;  // BEL, DC1, DC3, CAN and the rest print nothing
    }
  }

  void tab() {
    const int column = x_ - mode_.left_margin;
    if (mode_.tabs.empty()) {
      const int every = 8 * column_width();
      x_ = mode_.left_margin + (column / every + 1) * every;
      return;
    }
    for (int stop : mode_.tabs) {
      if (stop > column) {
        x_ = mode_.left_margin + stop;
        return;
      }
    }
  }

  // Parameter bytes: false when the stream ends before them.
  bool take(size_t count) {
    if (stream_.size() - pos_ < count) {
      pos_ = stream_.size();
      return false;
    }
    pos_ += count;
    return true;
  }
  uint8_t at(size_t back) const { return static_cast<uint8_t>(stream_[pos_ - back]); }
  // Bytes up to and including a NUL (tab stop lists).
  bool take_to_nul(std::vector<int>* values) {
    while (pos_ < stream_.size()) {
      uint8_t v = static_cast<uint8_t>(stream_[pos_++]);
      if (v == 0) return true;
      if (values) values->push_back(v);
    }
    return false;
  }

  // One ESC code after its ESC; false when the stream ends inside it.
  bool escape() {
    if (!take(1)) return false;
    const uint8_t code = at(1);
    switch (code) {
      case '@':
        mode_ = Mode{};
        form_ = std::max(paper_.form, 1);
        return true;
      case 'P': mode_.typeface = Typeface::Pica; return true;
      case 'M': mode_.typeface = Typeface::Elite; return true;
      case 'g': mode_.typeface = Typeface::Fifteen; return true;
      case 15: mode_.condensed = true; return true;
      case 14: mode_.enlarged_line = true; return true;
      case 'T': mode_.script = Script::Normal; return true;
      case 'E': mode_.emphasized = true; return true;
      case 'F': mode_.emphasized = false; return true;
      case 'G': mode_.double_strike = true; return true;
      case 'H': mode_.double_strike = false; return true;
      case '4': mode_.italic = true; return true;
      case '5': mode_.italic = false; return true;
      case '0': mode_.spacing = kPerInch / 8; return true;
      case '1': mode_.spacing = 7 * kPer72; return true;
      case '2': mode_.spacing = kSixthInch; return true;
      default: break;
    }
    if (std::string_view("WwS-3A+JjlC!").find(static_cast<char>(code)) != std::string_view::npos) {
      if (!take(1)) return false;
      return with_parameter(code, at(1));
    }
    switch (code) {
      case '$':
        if (!take(2)) return false;
        x_ = mode_.left_margin + (at(2) + 256 * at(1)) * kPer60;
        return true;
      case '\\': {
        if (!take(2)) return false;
        int16_t steps = static_cast<int16_t>(at(2) | (at(1) << 8));
        x_ = std::max(0, x_ + steps * kPer120);
        return true;
      }
      case 'D': {
        std::vector<int> columns;
        bool whole = take_to_nul(&columns);
        mode_.tabs.clear();
        for (int c : columns) {
          int stop = c * column_width();
          if (!mode_.tabs.empty() && stop <= mode_.tabs.back()) break;  // a smaller column ends the list
          mode_.tabs.push_back(stop);
        }
        return whole;
      }
      default: return skip(code);
    }
  }

  // The codes with one parameter byte `n` that change the page.
  bool with_parameter(uint8_t code, uint8_t n) {
    switch (code) {
      case 'W': mode_.enlarged = on(n); break;
      case 'w': mode_.double_height = on(n); break;
      case 'S': mode_.script = on(n) ? Script::Sub : Script::Super; break;
      case '-': mode_.underline = on(n); break;
      case '3': mode_.spacing = n * kPer216; break;
      case 'A': mode_.spacing = n * kPer72; break;
      case '+': mode_.spacing = n * kPer360; break;
      case 'J': line_feed(n * kPer216); break;
      case 'j': line_y_ = std::max(0, line_y_ - n * kPer216); break;
      case 'l':
        mode_.left_margin = n * column_width();
        x_ = std::max(x_, mode_.left_margin);
        break;
      case 'C':  // in lines, or after a 0 in inches
        if (n != 0) {
          form_ = n * std::max(mode_.spacing, 1);
          break;
        }
        if (!take(1)) return false;
        if (at(1) != 0) form_ = at(1) * kPerInch;
        break;
      case '!':  // everything at once
        mode_.typeface = (n & 1) ? Typeface::Elite : Typeface::Pica;
        mode_.condensed = n & 4;
        mode_.emphasized = n & 8;
        mode_.double_strike = n & 16;
        mode_.enlarged = n & 32;
        mode_.italic = n & 64;
        mode_.underline = n & 128;
        break;
    }
    return true;
  }

  // The codes that change nothing on the page, skipped with their
  // parameters (and their data, for graphics and downloaded characters).
  bool skip(uint8_t code) {
    switch (code) {
      // Right margin, perforation skip, quality, typeface, proportional,
      // character spacing, character sets, direction, speed, immediate
      // print, justification, colour, vertical tab channel, control-code
      // printing, enlargement and style of later models, sheet feeder.
      case 'Q': case 'N': case 'x': case 'k': case 'p': case ' ': case 'R': case 't':
      case 'U': case 's': case 'i': case '%': case 'a': case 'r': case '/': case 'I':
      case 'h': case 'q': case 'm': case 25:
        return take(1);
      case '?': case 'e': case 'f': case 'c':
        return take(2);
      case ':': case 'X':
        return take(3);
      case 'K': case 'L': case 'Y': case 'Z':  // bit image: n1 n2, then n columns of one byte
        if (!take(2)) return false;
        return take(at(2) + 256 * at(1));
      case '*': {  // m n1 n2, then n columns of 1, 3 or 6 bytes by density m
        if (!take(3)) return false;
        const uint8_t m = at(3);
        const size_t columns = at(2) + 256 * at(1);
        return take(columns * (m < 32 ? 1 : m < 64 ? 3 : 6));
      }
      case '^': {  // m n1 n2, then n columns of two bytes
        if (!take(3)) return false;
        return take(2 * (at(2) + 256 * at(1)));
      }
      case '(': {  // extended command: a letter, nL nH, then n bytes
        if (!take(3)) return false;
        return take(at(2) + 256 * at(1));
      }
      case '&': {  // downloaded characters n to m: an attribute and 11 columns each
        if (!take(3)) return false;
        const int first = at(2), last = at(1);
        return take(last >= first ? static_cast<size_t>(last - first + 1) * 12 : 0);
      }
      case 'B': return take_to_nul(nullptr);  // vertical tab stops
      case 'b':                               // vertical tab stops of a channel
        if (!take(1)) return false;
        return take_to_nul(nullptr);
      default: return true;  // O, 8, 9, <, #, =, >, 6, 7, and codes no printer knows
    }
  }

  const PaperGeometry paper_;
  int form_;
  Mode mode_;
  int x_ = 0, line_y_ = 0;  // from column 0 and from the top of the form
  std::vector<PrintedPage> pages_;
  SheetOverflow overflow_;
  std::pair<size_t, int> last_past_right_{0, -1}, last_past_bottom_{0, -1};  // (page count, line) counted last
  std::string_view stream_;
  size_t pos_ = 0;
};

}  // namespace

LaidOutJob lay_out_job(std::string_view stream, const PaperGeometry& paper) {
  Layout layout(paper);
  layout.run(stream);
  return layout.finish();
}

std::vector<PrintedPage> lay_out_printer_stream(std::string_view stream, const PaperGeometry& paper) {
  return lay_out_job(stream, paper).pages;
}

}  // namespace platform
