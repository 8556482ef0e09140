// A console for headless tests: keys come from a script (after any key a
// test or the mouse put in the type-ahead queue); when the script is used
// up the wait throws platform::ScriptEnded. Each wait keeps a copy of the
// screen as the user would have seen it.
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/boxes.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/keys.h"

namespace core_test {

class ScriptedConsole : public platform::Console {
 public:
  void script(std::initializer_list<int> keys) { keys_.insert(keys_.end(), keys); }
  void type(const std::string& text) {
    for (unsigned char c : text) keys_.push_back(c);
  }
  int wait_key() override {
    seen.push_back(screen_.save());
    if (auto w = queue_.take()) return platform::inkey_code(*w);
    if (keys_.empty()) throw platform::ScriptEnded{};
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  int poll_key() override {
    if (auto w = queue_.take()) return platform::inkey_code(*w);
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void flush() override {}
  size_t keys_left() const { return keys_.size(); }

  std::vector<platform::Screen::Saved> seen;

 private:
  std::deque<int> keys_;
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
