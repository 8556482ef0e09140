/*
 * Checks how MouseTracker turns terminal mouse reports, given in character cells, into the events
 * and motion counts of a MouseDriver. Each case feeds its reports to a new tracker and driver,
 * while a callback records the events in a Seen. The tracker remembers the last pointer position,
 * so the first report only sets it and later ones are measured from it. Motion counts while a
 * button is held; a free pointer just moves the starting point.
 */
#include "platform/mouse_tracker.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Holds what one case produced: events gathered by the callback, and motion totals read from the
// driver at the end.
struct Seen {
  int moves = 0, h = 0, v = 0;
  std::vector<unsigned> buttons;
  std::vector<int> notches;
};

TEST(MouseTracker, ReportsBecomeCellMovesAndPresses) {
  using K = MouseReport;
  struct Case {
    const char* name;
    CanvasPlace place;
    std::vector<MouseReport> reports;
    // With the ratio of 400 and 800, one cell across makes 8 Moved events and 400 in h, and one
    // row makes 8 events and 800 in v. Left and up are negative, so two rows up give 16 events and
    // -1600. A diagonal step of one cell each way still makes 8 events, not 16.
    int moves, h, v;
    // Lists presses and wheel turns in order; releases are not expected here.
    std::vector<unsigned> buttons;
    std::vector<int> notches = {};  // the wheel counter at each Wheel event
  } cases[] = {
      {"first report only places the pointer", {true, 0, 0}, {{K::Motion, K::Left, 10, 10}}, 0, 0, 0, {}},
      {"one cell dragged right", {true, 0, 0}, {{K::Motion, K::Left, 10, 10}, {K::Motion, K::Left, 11, 10}}, 8, 400, 0, {}},
      {"two rows dragged up", {true, 0, 0}, {{K::Motion, K::Right, 3, 5}, {K::Motion, K::Right, 3, 3}}, 16, 0, -1600, {}},
      {"same cell again is no move", {true, 0, 0}, {{K::Motion, K::Left, 3, 5}, {K::Motion, K::Left, 3, 5}}, 0, 0, 0, {}},
      {"pointer crossing the window with no button", {true, 0, 0},
       {{K::Motion, K::None, 0, 0}, {K::Motion, K::None, 40, 12}, {K::Motion, K::None, 40, 24}, {K::Motion, K::None, 1, 1}},
       0, 0, 0, {}},
      {"buttons", {true, 0, 0},
       {{K::Press, K::Left, 1, 1}, {K::Release, K::Left, 1, 1}, {K::Press, K::Right, 1, 1},
        {K::Press, K::Middle, 1, 1}, {K::Release, K::None, 1, 1}},
       0, 0, 0, {mouse_event::LeftPressed, mouse_event::RightPressed, mouse_event::MiddlePressed}},
      {"a press elsewhere does not move", {true, 0, 0}, {{K::Motion, K::None, 0, 0}, {K::Press, K::Left, 1, 0}},
       0, 0, 0, {mouse_event::LeftPressed}},
      {"a drag counts from where the free pointer went", {true, 0, 0},
       {{K::Motion, K::None, 0, 0}, {K::Motion, K::None, 5, 5}, {K::Press, K::Left, 5, 5}, {K::Motion, K::Left, 6, 5}},
       8, 400, 0, {mouse_event::LeftPressed}},
      {"a release away from the press is a drag", {true, 0, 0},
       {{K::Press, K::Left, 5, 5}, {K::Release, K::None, 5, 6}, {K::Release, K::None, 9, 9}},
       8, 0, 800, {mouse_event::LeftPressed}},
      {"wheel notches", {true, 0, 0},
       {{K::WheelUp, K::None, 1, 1}, {K::WheelUp, K::None, 1, 1}, {K::WheelDown, K::None, 70, 20}},
       0, 0, 0, {mouse_event::Wheel, mouse_event::Wheel, mouse_event::Wheel}, {-1, -1, 1}},
      // Offsets of a centred canvas cancel out in moves; they only shift positions.
      {"centred canvas", {true, 2, 10}, {{K::Motion, K::Left, 10, 2}, {K::Motion, K::Left, 9, 3}}, 8, -400, 800, {}},
  };
  for (const auto& c : cases) {
    MouseDriver driver;
    driver.set_ratio(400, 800);
    Seen seen;
    driver.install(0xAB, [&](unsigned ev) {
      if (ev == mouse_event::Moved) {
        ++seen.moves;
      } else {
        // Marks motion that came before the first press. No case expects the marker, so a tracker
        // that moved the pointer ahead of a press would fail on the list, not just on the count.
        if (seen.buttons.empty() && seen.moves) seen.buttons.push_back(mouse_event::Moved);
        seen.buttons.push_back(ev);
        // Read inside the callback, because each event must carry its own notch: two turns up give
        // -1 and -1, not -1 and -2.
        if (ev == mouse_event::Wheel) seen.notches.push_back(driver.read_wheel());
      }
    });
    MouseTracker t;
    for (const auto& r : c.reports) t.report(r, c.place, driver);
    driver.read_motion(seen.h, seen.v);
    EXPECT_EQ(seen.moves, c.moves) << c.name;
    EXPECT_EQ(seen.h, c.h) << c.name;
    EXPECT_EQ(seen.v, c.v) << c.name;
    EXPECT_EQ(seen.buttons, c.buttons) << c.name;
    EXPECT_EQ(seen.notches, c.notches) << c.name;
  }
}

TEST(MouseTracker, ForgetStartsFromTheNextReport) {
  MouseDriver driver;
  int moves = 0;
  driver.install(mouse_event::Moved, [&](unsigned) { ++moves; });
  MouseTracker t;
  t.report({MouseReport::Motion, MouseReport::Left, 0, 0}, {true, 0, 0}, driver);
  // Without this call the next report would count as a drag of 40 columns and 12 rows.
  t.forget();
  t.report({MouseReport::Motion, MouseReport::Left, 40, 12}, {true, 0, 0}, driver);
  EXPECT_EQ(moves, 0);
}

}  // namespace
