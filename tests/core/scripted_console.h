// Headless screens for the core tests: the script of keys, and a State
// on it with the colours of a typical setting.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "core/boxes.h"
#include "core/state.h"
#include "support/script_console.h"

namespace core_test {

// The tests' script of keys, keeping a copy of the screen at every wait,
// as the user would have seen it then.
class ScriptedConsole : public testing_support::ScriptConsole {
 public:
  void script(std::initializer_list<int> codes) { keys(codes); }
  int wait_key() override {
    seen.push_back(screen_.save());
    return ScriptConsole::wait_key();
  }
  std::vector<platform::Screen::Saved> seen;
};

// A State on a scripted console with the colours of a typical setting:
// white on blue, input black on white.
struct ScreenFixture {
  ScriptedConsole con;
  core::State st{con};
  ScreenFixture() {
    st.FRAME = std::string(core::kDoubleFrame);
    st.S = "W+";
    st.SB = "B";
    st.E = "N";
    st.BAC = "W";
    st.B = "B";
    st.colours.standard = platform::make_attr(15, 1);
    st.colours.input = platform::make_attr(0, 7);
  }
  platform::Screen& screen() { return con.screen(); }
  std::string row(int r, int c = 0, int n = platform::kCols) { return con.screen().text(r, c, n); }
  platform::Attr attr(int r, int c) { return con.screen().at(r, c).attr; }
  unsigned char ch(int r, int c) { return con.screen().at(r, c).ch; }
};

}  // namespace core_test
