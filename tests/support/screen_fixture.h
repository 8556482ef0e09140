// Headless screens for the tests of the program: the script of keys, and
// a State on it as start-up leaves it (support/program_fixtures.h).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "support/program_fixtures.h"
#include "support/script_console.h"

namespace testing_support {

// The tests' script of keys, keeping a copy of the screen at every wait,
// as the user would have seen it then, and at every flush a screen makes
// without waiting (a message held for a moment).
class ScriptedConsole : public ScriptConsole {
 public:
  void script(std::initializer_list<int> codes) { keys(codes); }
  int wait_key() override {
    seen.push_back(screen_.save());
    return ScriptConsole::wait_key();
  }
  void flush() override {
    flushed.push_back(screen_.save());
    ScriptConsole::flush();
  }
  // Whether a flush showed `text` at `row`, `col`.
  bool was_shown(int row, int col, std::string_view text) const {
    platform::Screen at_flush;
    for (const auto& saved : flushed) {
      at_flush.restore(saved);
      if (at_flush.text(row, col, static_cast<int>(text.size())) == text) return true;
    }
    return false;
  }
  std::vector<platform::Screen::Saved> seen, flushed;
};

// A State on a scripted console, with the frame, the rules and the colours
// of a typical setting.
struct ScreenFixture {
  ScriptedConsole con;
  core::State st{con};
  ScreenFixture() { set_startup_screen(st); }
  platform::Screen& screen() { return con.screen(); }
  std::string row(int r, int c = 0, int n = platform::kCols) { return con.screen().text(r, c, n); }
  platform::Attr attr(int r, int c) { return con.screen().at(r, c).attr; }
  unsigned char ch(int r, int c) { return con.screen().at(r, c).ch; }
};

}  // namespace testing_support
