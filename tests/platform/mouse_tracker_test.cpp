#include "platform/mouse_tracker.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Seen {
  int moves = 0, h = 0, v = 0;
  std::vector<unsigned> buttons;
};

TEST(MouseTracker, ReportsBecomeCellMovesAndPresses) {
  using K = MouseReport;
  struct Case {
    const char* name;
    CanvasPlace place;
    std::vector<MouseReport> reports;
    int moves, h, v;
    std::vector<unsigned> buttons;
  } cases[] = {
      {"first report only places the pointer", {true, 0, 0}, {{K::Motion, K::None, 10, 10}}, 0, 0, 0, {}},
      {"one cell right", {true, 0, 0}, {{K::Motion, K::None, 10, 10}, {K::Motion, K::None, 11, 10}}, 8, 400, 0, {}},
      {"two rows up", {true, 0, 0}, {{K::Motion, K::None, 3, 5}, {K::Motion, K::None, 3, 3}}, 16, 0, -1600, {}},
      {"same cell again is no move", {true, 0, 0}, {{K::Motion, K::None, 3, 5}, {K::Motion, K::None, 3, 5}}, 0, 0, 0, {}},
      {"buttons", {true, 0, 0},
       {{K::Press, K::Left, 1, 1}, {K::Release, K::Left, 1, 1}, {K::Press, K::Right, 1, 1},
        {K::Press, K::Middle, 1, 1}, {K::Release, K::None, 1, 1}},
       0, 0, 0, {mouse_event::LeftPressed, mouse_event::RightPressed, mouse_event::MiddlePressed}},
      {"a press elsewhere moves first", {true, 0, 0}, {{K::Motion, K::None, 0, 0}, {K::Press, K::Left, 1, 0}},
       8, 400, 0, {mouse_event::Moved, mouse_event::LeftPressed}},
      // Offsets of a centred canvas cancel out in moves; they only shift positions.
      {"centred canvas", {true, 2, 10}, {{K::Motion, K::None, 10, 2}, {K::Motion, K::None, 9, 3}}, 8, -400, 800, {}},
  };
  for (const auto& c : cases) {
    MouseDriver driver;
    driver.set_ratio(400, 800);
    Seen seen;
    driver.install(0x2B, [&](unsigned ev) {
      if (ev == mouse_event::Moved) {
        ++seen.moves;
      } else {
        if (seen.buttons.empty() && seen.moves) seen.buttons.push_back(mouse_event::Moved);
        seen.buttons.push_back(ev);
      }
    });
    MouseTracker t;
    for (const auto& r : c.reports) t.report(r, c.place, driver);
    driver.read_motion(seen.h, seen.v);
    EXPECT_EQ(seen.moves, c.moves) << c.name;
    EXPECT_EQ(seen.h, c.h) << c.name;
    EXPECT_EQ(seen.v, c.v) << c.name;
    EXPECT_EQ(seen.buttons, c.buttons) << c.name;
  }
}

TEST(MouseTracker, ForgetStartsFromTheNextReport) {
  MouseDriver driver;
  int moves = 0;
  driver.install(mouse_event::Moved, [&](unsigned) { ++moves; });
  MouseTracker t;
  t.report({MouseReport::Motion, MouseReport::None, 0, 0}, {true, 0, 0}, driver);
  t.forget();
  t.report({MouseReport::Motion, MouseReport::None, 40, 12}, {true, 0, 0}, driver);
  EXPECT_EQ(moves, 0);
}

}  // namespace
