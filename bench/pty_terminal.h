// The built vellix on a pseudo-terminal of its own (80 x 25,
// TERM=xterm-256color), driven by keys as a user drives it: what the
// terminal benchmarks share. Each figure is timed from the key written to
// the last byte of the screen's answer (the answer's own text seen, then
// 50 ms without a byte more).
#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "fair_inputs.h"

namespace bench {

using TerminalClock = std::chrono::steady_clock;

inline double ms_between(TerminalClock::time_point a, TerminalClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

class Terminal {
 public:
  // vellix with VELLIX_HOME=home, on `cpu` alone when it is not -1.
  Terminal(const std::filesystem::path& vellix, const std::filesystem::path& home, int cpu);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Waits until `text` has appeared in what was written since `mark`
  // (then 50 ms without a byte more): the time of the last byte read.
  TerminalClock::time_point answer(const std::string& text, size_t mark);
  // Waits for a byte written since `mark`, then 50 ms without a byte
  // more: the time of the last byte read.
  TerminalClock::time_point answer_any(size_t mark, const char* after = "a key");
  // Reads until nothing more has come for `ms`.
  void settle(int ms);
  // Writes `keys`; returns when they were written and where the output stood.
  std::pair<TerminalClock::time_point, size_t> type(const std::string& keys);
  size_t mark() const { return out_.size(); }
  // Whether `text` was written since `mark`, as it shows: the screen is
  // written by its changes, so a text may come in pieces, its blanks that
  // were blank before left out and the cursor moved past them instead.
  bool seen(const std::string& text, size_t mark) const;
  // The screen's text as it was last written, its escapes left out.
  std::string tail() const;

 private:
  static std::string shown(const std::string& bytes, size_t from);
  // Reads what comes within `ms`; false when nothing came.
  bool read_for(int ms);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string out_;
  TerminalClock::time_point last_byte_;
};

// What the screens say, and the keys as the terminal sends them.
inline constexpr const char* kSplash = "THE Vosk Catalog";
inline constexpr const char* kMainMenu = "Read In New Vosk";
inline constexpr const char* kEnterKey = "\r";
inline constexpr const char* kEndKey = "\x1b[F";
inline constexpr const char* kPageUpKey = "\x1b[5~";

// The settings record in `dir` pointed at the catalogue: data drive C,
// base name DISKS, its disks counted; the main menu then opens it at the
// start.
void point_settings(const std::filesystem::path& dir, uint32_t disks);

// From a first start: the splash, the main menu, VellixFind!, the
// criterion's letter, `typed`, then Enter: ms from the Enter to the screen
// that says `answer`.
double find_ms(const std::filesystem::path& vellix, const std::filesystem::path& home, char letter,
               const std::string& typed, const std::string& answer, int cpu);

// One figure's line: its median and range in ms, and beside it its peer's,
// their ratio and the target when there are.
void print_figure(const std::string& figure, const Spread& ours, const Spread* peer = nullptr,
                  const Spread* ratio = nullptr, const char* target = nullptr, bool met = false);

}  // namespace bench
